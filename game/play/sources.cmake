target_sources(game PRIVATE
  play/coroutinator.cpp
  play/input_toggler.cpp
  play/queue_runner.cpp
  play/settings.cpp
  play/vibration.cpp
)
