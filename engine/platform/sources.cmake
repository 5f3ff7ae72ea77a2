target_sources(engine PRIVATE
  platform/app.cpp
  platform/command_line.cpp
  platform/image_io.cpp
  platform/pref_store.cpp
  platform/resources.cpp
)
