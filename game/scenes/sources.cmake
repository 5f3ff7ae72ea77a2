target_sources(game PRIVATE
  scenes/scene_list.cpp
)
