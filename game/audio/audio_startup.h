// The audio part of the application's start-up: the audio library asset, the audio player and
// the mute object, made once before the first scene loads; all three last for the whole run.
#pragma once

namespace twin {

// Loads and enables the audio library unless one is enabled, then creates the audio player
// and the mute object (both survive scene loads). Safe to call again. False when the library
// could not be loaded: every sound then logs and does nothing.
bool AudioStartup();

}  // namespace twin
