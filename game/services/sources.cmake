target_sources(game PRIVATE
  services/ads_settings.cpp
  services/firebase_initer.cpp
  services/service_journal.cpp
  services/show_platform_based.cpp
  services/wrap_ads.cpp
  services/wrap_analytics.cpp
  services/wrap_game_services.cpp
  services/zember_log.cpp
)
