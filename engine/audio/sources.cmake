target_sources(engine PRIVATE
  audio/audio_clip.cpp
  audio/audio_device.cpp
  audio/audio_mixer.cpp
  audio/audio_source.cpp
)
target_link_libraries(engine PRIVATE PkgConfig::OPENAL PkgConfig::VORBISFILE)
