target_sources(engine PRIVATE
  core/animation_curve.cpp
  core/color.cpp
  core/component.cpp
  core/game_object.cpp
  core/gradient.cpp
  core/log.cpp
  core/math_util.cpp
  core/noise.cpp
  core/object.cpp
  core/random.cpp
  core/routine.cpp
  core/transform.cpp
  core/tween.cpp
  core/world.cpp
)
