// `GameStart`: what the command line asks the first scene to play: the challenge (a quest id or
// free play), a level counter to set first, and the bot. Checked once the game data is loaded,
// applied just before the first scene loads.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class CommandLine;
}

namespace twin {

class Challenge;

struct GameStart {
    std::shared_ptr<Challenge> challenge;  // free play unless --challenge names a quest
    std::optional<int> level;
    bool autoplay = false;
    int islands = -1;      // -1: play on until closed
    std::string shotsDir;  // empty: no pictures
    std::optional<float> timeOfDay;    // hours, 0 to 24: the sky held at that hour
    std::optional<glm::vec2> weather;  // humidity and windiness held, 0 to 1 each
    int strikeFrame = -1;              // a lightning strike at this frame; -1: none

    int quests = -1;  // with --autoplay: completed quests to play, -1 plays on

    // The game's own options, after the engine's: --scene, --challenge, --level, --autoplay,
    // --islands, --quests, --shots, --time-of-day, --weather, --strike, --verbose, --stats.
    static void RegisterOptions(engine::CommandLine& commandLine);
    // --challenge ID, --level N, --autoplay, --islands N, --shots DIR, --time-of-day H,
    // --weather H,W, --strike N. False with `error` set when a value is not usable (unknown
    // quest, a level past the last or an island count below 1, not a number, a shots folder
    // that is missing or cannot be written, an hour outside 0 to 24, a weather value outside 0
    // to 1, a strike frame below 1).
    static bool FromCommandLine(const engine::CommandLine& commandLine, GameStart& start,
                                std::string& error);
    // Makes the challenge current, writes its level counter when one was given and holds the
    // sky and the weather that were asked for.
    void Apply() const;
};

// The challenge the "Game" scene plays when nothing chose one: free play.
std::shared_ptr<Challenge> EnsureCurrentChallenge();

}  // namespace twin
