target_sources(game PRIVATE
  services/wrap_ads.cpp
  services/wrap_analytics.cpp
  services/wrap_game_services.cpp
)
