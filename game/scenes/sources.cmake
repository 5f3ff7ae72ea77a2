target_sources(game PRIVATE
  scenes/game_hud.cpp
  scenes/game_scene.cpp
  scenes/game_start.cpp
  scenes/placeholder_scene.cpp
  scenes/scene_tuning.cpp
  scenes/scene_list.cpp
)
