target_sources(engine PRIVATE
  platform/app.cpp
  platform/app_identity.cpp
  platform/command_line.cpp
  platform/image_io.cpp
  platform/localization.cpp
  platform/mesh_assets.cpp
  platform/mesh_loader.cpp
  platform/mesh_pack.cpp
  platform/pref_store.cpp
  platform/process_memory.cpp
  platform/resources.cpp
)

# OBJ meshes with vertex colours (the baked catalog meshes).
if(NOT TARGET tinyobjloader::tinyobjloader)
  find_package(tinyobjloader REQUIRED)
endif()
target_link_libraries(engine PRIVATE tinyobjloader::tinyobjloader)
