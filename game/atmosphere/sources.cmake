target_sources(game PRIVATE
  atmosphere/atmosphere_builder.cpp
  atmosphere/aurora.cpp
  atmosphere/day_night_cycle.cpp
  atmosphere/gradient_mesh.cpp
  atmosphere/night_fade.cpp
  atmosphere/particle_system_setters.cpp
  atmosphere/single_camera_light.cpp
  atmosphere/star.cpp
  atmosphere/thunder_manager.cpp
  atmosphere/weather_manager.cpp
  atmosphere/wind_manager.cpp
)
