target_sources(game PRIVATE
  config/config_data.cpp
  config/json_reader.cpp
)
