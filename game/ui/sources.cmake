target_sources(game PRIVATE
  ui/app_version_text.cpp
  ui/canvas_smart_scaler.cpp
  ui/open_close_menu_slide_alpha.cpp
  ui/orientation_anchor.cpp
  ui/raw_image_keep_ratio.cpp
  ui/row_layout.cpp
  ui/soft_disc.cpp
  ui/text_shadow.cpp
  ui/transition.cpp
  ui/ui_graphics_fader.cpp
  ui/ui_kit.cpp
  ui/viewport_anchor.cpp
  ui/world_point_label.cpp
)
# The version text shows the project's own version.
set_source_files_properties(ui/app_version_text.cpp PROPERTIES
  COMPILE_DEFINITIONS "TWIN_APP_VERSION=\"${PROJECT_VERSION}\"")
