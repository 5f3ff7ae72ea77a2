target_sources(engine PRIVATE
  input/haptics.cpp
  input/input.cpp
  input/sdl_haptics.cpp
)
