target_sources(game PRIVATE
  generation/challenge.cpp
  generation/collision_checker.cpp
  generation/currency.cpp
  generation/game_data.cpp
  generation/island_base.cpp
  generation/island_color_palette.cpp
  generation/island_factory.cpp
  generation/island_generation_params.cpp
  generation/island_generator.cpp
  generation/island_motion_builder.cpp
  generation/island_movement.cpp
  generation/island_position_to_radius.cpp
  generation/island_satellite.cpp
  generation/island_satellite_manager.cpp
  generation/mesh_circle.cpp
  generation/mesh_loader_object.cpp
  generation/pin_to_generated_island.cpp
  generation/progression_manager.cpp
  generation/quest_list.cpp
  generation/quest_map_data.cpp
  generation/random_manager.cpp
  generation/settings.cpp
  generation/subtractive_random.cpp
  generation/theme.cpp
  generation/themed_object.cpp
  generation/world_object.cpp
  generation/world_object_diff.cpp
  generation/world_object_manager.cpp
)
# Level seeds come from an MD5 digest (libmd).
target_link_libraries(game PRIVATE PkgConfig::LIBMD)
