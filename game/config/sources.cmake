target_sources(game PRIVATE
  config/json_reader.cpp
)
