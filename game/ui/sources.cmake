target_sources(game PRIVATE
  ui/open_close_menu_slide_alpha.cpp
  ui/orientation_anchor.cpp
  ui/transition.cpp
  ui/ui_graphics_fader.cpp
  ui/ui_kit.cpp
  ui/viewport_anchor.cpp
)
