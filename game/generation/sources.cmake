target_sources(game PRIVATE
  generation/challenge.cpp
  generation/collision_checker.cpp
  generation/game_data.cpp
  generation/island_base.cpp
  generation/island_color_palette.cpp
  generation/island_factory.cpp
  generation/island_generation_params.cpp
  generation/island_generator.cpp
  generation/island_layers.cpp
  generation/mesh_circle.cpp
  generation/mesh_loader_object.cpp
  generation/progression_manager.cpp
  generation/quest_list.cpp
  generation/random_manager.cpp
  generation/subtractive_random.cpp
  generation/theme.cpp
  generation/themed_object.cpp
  generation/world_object.cpp
  generation/world_object_diff.cpp
  generation/world_object_manager.cpp
)
# Level seeds come from an MD5 digest (libmd).
target_link_libraries(game PRIVATE PkgConfig::LIBMD)
