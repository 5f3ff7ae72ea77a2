target_sources(engine PRIVATE
  physics/box_collider.cpp
  physics/collider.cpp
  physics/mesh_collider.cpp
  physics/mesh_shape_cache.cpp
  physics/physics_world.cpp
)
target_link_libraries(engine PRIVATE PkgConfig::BULLET)
