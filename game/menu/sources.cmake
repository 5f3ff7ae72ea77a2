target_sources(game PRIVATE
  menu/button_feedback.cpp
  menu/button_sound_in_out.cpp
  menu/go_to_scene.cpp
  menu/island_menu.cpp
  menu/menu.cpp
  menu/menu_camera_fit.cpp
  menu/pause_menu.cpp
  menu/quit_app_button.cpp
  menu/settings_buttons.cpp
  menu/settings_menu.cpp
)
