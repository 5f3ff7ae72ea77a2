target_sources(game PRIVATE
  meta/card_canvas.cpp
  meta/challenge_map.cpp
  meta/challenge_map_camera.cpp
  meta/challenge_map_key_counter.cpp
  meta/challenge_map_node.cpp
  meta/challenge_pop_up.cpp
  meta/collection_screen.cpp
  meta/node_price_ui.cpp
  meta/ribons_percentage.cpp
  meta/selection_effect.cpp
  meta/unlock_screen.cpp
)
