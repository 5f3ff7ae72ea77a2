target_sources(game PRIVATE
  services/ads_settings.cpp
  services/firebase_initer.cpp
  services/screen_shot.cpp
  services/service_journal.cpp
  services/share_ingame.cpp
  services/show_platform_based.cpp
  services/wrap_ads.cpp
  services/wrap_analytics.cpp
  services/wrap_game_services.cpp
  services/zember_log.cpp
)
