target_sources(engine PRIVATE
  ui/button.cpp
  ui/canvas.cpp
  ui/canvas_group.cpp
  ui/canvas_scaler.cpp
  ui/font.cpp
  ui/graphic.cpp
  ui/graphic_raycaster.cpp
  ui/image.cpp
  ui/input_field.cpp
  ui/localized_text.cpp
  ui/raw_image.cpp
  ui/rect_transform.cpp
  ui/scroll_rect.cpp
  ui/selectable.cpp
  ui/sprite.cpp
  ui/text.cpp
  ui/text_layout.cpp
  ui/ui_event_system.cpp
  ui/ui_renderer.cpp
  ui/ui_tree.cpp
)
target_link_libraries(engine PRIVATE PkgConfig::FREETYPE)
