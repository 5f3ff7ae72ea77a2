target_sources(game PRIVATE
  debug/auto_player.cpp
  debug/bot_finger.cpp
  debug/cheat_console.cpp
  debug/cheat_input_trick.cpp
  debug/debug_manager.cpp
  debug/frame_report.cpp
  debug/input_field_cheats.cpp
  debug/journey_player.cpp
  debug/post_proccesing_cheat.cpp
  debug/test_scene.cpp
)
