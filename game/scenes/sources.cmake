target_sources(game PRIVATE
  scenes/collection_scene.cpp
  scenes/game_hud.cpp
  scenes/game_scene.cpp
  scenes/game_start.cpp
  scenes/journey_parts.cpp
  scenes/map_scene.cpp
  scenes/menu_panels.cpp
  scenes/menu_scene.cpp
  scenes/placeholder_scene.cpp
  scenes/scene_tuning.cpp
  scenes/scene_list.cpp
  scenes/unlock_scene.cpp
)
