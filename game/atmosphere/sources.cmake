target_sources(game PRIVATE
  atmosphere/breeze.cpp
  atmosphere/cloud.cpp
  atmosphere/cloud_controller.cpp
  atmosphere/cloud_manager.cpp
  atmosphere/clouds_wind_builder.cpp
  atmosphere/day_night_cycle.cpp
  atmosphere/looping_animators.cpp
  atmosphere/particle_system_setters.cpp
  atmosphere/shine.cpp
  atmosphere/shine_child.cpp
  atmosphere/thunder.cpp
  atmosphere/thunder_manager.cpp
  atmosphere/weather_beds.cpp
  atmosphere/wind_manager.cpp
)
