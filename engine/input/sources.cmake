target_sources(engine PRIVATE
  input/haptics.cpp
)
