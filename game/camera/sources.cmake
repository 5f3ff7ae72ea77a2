target_sources(game PRIVATE
  camera/camera_control.cpp
  camera/camera_fixer.cpp
  camera/camera_rig_builder.cpp
  camera/camera_side_position.cpp
  camera/inverse_curve.cpp
  camera/limit_camera.cpp
  camera/object_preview.cpp
  camera/object_rotator_touch.cpp
  camera/object_rotator_unlock.cpp
  camera/split_line.cpp
)
