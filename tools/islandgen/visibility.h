// `islandgen visibility`: how many pixels each difference changes in its own view of the real
// "Game" scene, rendered offscreen, and what else differs between the two views. Each worker
// process owns one GL context and one world; the parent only splits the levels and sums up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace islandgen {

// Runs the command; `args` are what follows "visibility". Returns the exit status.
int Visibility(const std::vector<std::string_view>& args);

extern const char* const kVisibilityUsage;

}  // namespace islandgen
