target_sources(game PRIVATE
  audio/audio_library.cpp
  audio/audio_play_array.cpp
  audio/audio_play_array_loop.cpp
  audio/audio_player.cpp
  audio/audio_startup.cpp
  audio/audio_test.cpp
  audio/biome_music_track.cpp
  audio/g_audio_clip.cpp
  audio/music_manager.cpp
  audio/mute_on_pause.cpp
)
