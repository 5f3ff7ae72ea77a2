target_sources(game PRIVATE
  meta/unlock_screen.cpp
)
