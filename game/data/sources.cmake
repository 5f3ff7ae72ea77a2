target_sources(game PRIVATE
  data/generated_island.cpp
  data/input_toggler.cpp
  data/island_layers.cpp
  data/part_name.cpp
)
