target_sources(game PRIVATE
  atmosphere/day_night_cycle.cpp
  atmosphere/particle_system_setters.cpp
  atmosphere/wind_manager.cpp
)
