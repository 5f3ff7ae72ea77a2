target_sources(game PRIVATE
  data/input_toggler.cpp
  data/island_layers.cpp
  data/part_name.cpp
)
