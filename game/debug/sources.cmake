target_sources(game PRIVATE
  debug/auto_player.cpp
  debug/frame_report.cpp
  debug/journey_player.cpp
)
