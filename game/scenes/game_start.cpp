/*
 * Turns command line options into a checked `GameStart`, then into the static state that the
 * game's scenes start from. RegisterOptions declares the options, FromCommandLine parses and
 * validates them into a plain struct, and Apply copies that struct into the current challenge and
 * AtmosphereBuilder's launch values. Parsing looks quests up in QuestList and free play in
 * Settings, so both have to be loaded first. The first unusable value ends parsing with a message,
 * and nothing reaches the game until Apply runs. EnsureCurrentChallenge serves a scene that was
 * started with no choice made.
 */
#include "game/scenes/game_start.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "game/atmosphere/atmosphere_builder.h"
#include "game/generation/challenge.h"
#include "game/generation/quest_list.h"
#include "game/generation/settings.h"

namespace twin {

namespace {

// Null while no Settings instance exists, so callers must be ready for an empty pointer.
std::shared_ptr<Challenge> FreePlay() {
    Settings* settings = Settings::Instance();
    return settings ? settings->freeplayChallenge() : nullptr;
}

// A whole decimal number in [lo, hi], nothing before or after it.
std::optional<float> NumberIn(std::string_view text, float lo, float hi) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no leading space and stops at the first foreign character, so " 5" fails on
    // `ec` and "5h" on `end`. It does accept "inf" and "nan"; NaN would slip through both range
    // comparisons, which is why isfinite is tested as well.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void GameStart::RegisterOptions(engine::CommandLine& commandLine) {
    commandLine.AddOption("scene", "NAME", "Start in this scene (default: Menu)");
    commandLine.AddOption("challenge", "ID", "Play this quest, or Freeplay (default: Freeplay)");
    commandLine.AddOption("level", "N", "Set the challenge's level counter to N first");
    commandLine.AddFlag("autoplay", "A bot plays through the real input path");
    commandLine.AddOption("islands", "N", "With --autoplay: quit after N won islands");
    commandLine.AddOption("quests", "N",
                          "With --autoplay: play the campaign from the map; quit after N quests");
    commandLine.AddOption("shots", "DIR", "With --autoplay: pictures of the first island in DIR");
    commandLine.AddOption("time-of-day", "H",
                          "Hold the sky at hour H (0 to 24; 12 noon, 18 dusk, 0 night, 6 dawn)");
    commandLine.AddOption("weather", "H,W",
                          "Hold humidity H and windiness W (0 to 1 each; 0.9,0.8 for a storm)");
    commandLine.AddOption("strike", "N", "A lightning strike at frame N (in a storm: both > 0.6)");
    commandLine.AddFlag("verbose", "Also print the debug lines of the log");
    commandLine.AddFlag("stats", "At exit, print frame times, draw calls, triangles and peak "
                                 "memory over the play screen");
}

bool GameStart::FromCommandLine(const engine::CommandLine& commandLine, GameStart& start,
                                std::string& error) {
    // Starts from the defaults, so nothing survives from an earlier use of `start`. On a false
    // return it may be half filled and should not be applied.
    start = GameStart{};
    std::string id = commandLine.Value("challenge").value_or("Freeplay");
    if (id == "Freeplay") {
        start.challenge = FreePlay();
    } else if (QuestList* quests = QuestList::Instance()) {
        start.challenge = quests->Find(id);
    }
    // Reached with null for an unknown id and also when the Settings or QuestList instance is
    // absent; the message then lists whatever ids can be played.
    if (!start.challenge) {
        error = "--challenge: no quest called " + engine::QuoteForLog(id);
        if (QuestList* quests = QuestList::Instance()) {
            error += " (Freeplay";
            for (const auto& c : quests->challenges)
                error += ", " + c->id;
            error += ")";
        }
        return false;
    }
    // An empty optional alone means the option was not given; a malformed number shows only in
    // `error`. The caller should therefore pass `error` in empty.
    start.level = commandLine.IntValue("level", error);
    if (!error.empty()) return false;
    if (start.level && (*start.level < 0 || *start.level > Challenge::kMaxLevel)) {
        error = "--level: must be 0 to " + std::to_string(Challenge::kMaxLevel);
        return false;
    }
    start.autoplay = commandLine.Has("autoplay");
    std::optional<int> islands = commandLine.IntValue("islands", error);
    if (!error.empty()) return false;
    if (islands) {
        if (*islands < 1) {
            error = "--islands: must be 1 or more";
            return false;
        }
        // Bot options without the bot only earn a warning; the value is still stored and the run
        // goes on.
        if (!start.autoplay)
            engine::Log::Warning("--islands counts the bot's islands; it needs --autoplay");
        start.islands = *islands;
    }
    std::optional<int> quests = commandLine.IntValue("quests", error);
    if (!error.empty()) return false;
    if (quests) {
        if (*quests < 1) {
            error = "--quests: must be 1 or more";
            return false;
        }
        if (!start.autoplay)
            engine::Log::Warning("--quests counts the bot's quests; it needs --autoplay");
        start.quests = *quests;
    }
    // Checked now: the pictures come minutes into a run, and a bot that cannot write them
    // must not end as if it had.
    if (std::optional<std::string> shots = commandLine.Value("shots")) {
        // The error_code overload keeps a failed lookup from throwing; a missing path simply
        // counts as no folder.
        std::error_code ec;
        if (shots->empty() || !std::filesystem::is_directory(*shots, ec)) {
            error = "--shots: no folder " + engine::QuoteForLog(*shots, 256);
            return false;
        }
        // Creating a file in a folder takes both write and search permission, hence the two flags.
        if (access(shots->c_str(), W_OK | X_OK) != 0) {
            error = "--shots: cannot write into " + engine::QuoteForLog(*shots, 256);
            return false;
        }
        if (!start.autoplay)
            engine::Log::Warning("--shots pictures the bot's island; it needs --autoplay");
        start.shotsDir = *shots;
    }
    if (std::optional<std::string> hour = commandLine.Value("time-of-day")) {
        start.timeOfDay = NumberIn(*hour, 0.0f, 24.0f);
        if (!start.timeOfDay) {
            error = "--time-of-day: " + engine::QuoteForLog(*hour) + " is not an hour from 0 to 24";
            return false;
        }
    }
    if (std::optional<std::string> weather = commandLine.Value("weather")) {
        // "0.9,0.8" has its comma at 3, giving "0.9" and "0.8". Without a comma the first substr
        // takes the whole text and `w` stays empty, so the value is refused. A space after the
        // comma or a third number fails too, since NumberIn wants the whole part to be a number.
        const size_t comma = weather->find(',');
        std::optional<float> h = NumberIn(std::string_view(*weather).substr(0, comma), 0.0f, 1.0f);
        std::optional<float> w =
            comma == std::string::npos
                ? std::nullopt
                : NumberIn(std::string_view(*weather).substr(comma + 1), 0.0f, 1.0f);
        if (!h || !w) {
            error = "--weather: " + engine::QuoteForLog(*weather) +
                    " is not humidity,windiness (two numbers from 0 to 1)";
            return false;
        }
        start.weather = glm::vec2(*h, *w);
    }
    std::optional<int> strike = commandLine.IntValue("strike", error);
    if (!error.empty()) return false;
    if (strike) {
        if (*strike < 1) {
            error = "--strike: must be frame 1 or later";
            return false;
        }
        // A strike without held weather is allowed, but the sky may not be stormy at that frame.
        if (!start.weather) engine::Log::Warning("--strike needs a stormy --weather to strike");
        start.strikeFrame = *strike;
    }
    return true;
}

void GameStart::Apply() const {
    // The challenge comes first, then its counter. Unset optionals are copied as they are, so
    // applying a `GameStart` without a held hour or weather also clears an earlier hold.
    Challenge::currentChallenge() = challenge;
    if (challenge && level) challenge->Current_level(*level);
    AtmosphereBuilder::launch.hour = timeOfDay;
    AtmosphereBuilder::launch.weather = weather;
    AtmosphereBuilder::launch.strikeFrame = strikeFrame;
}

std::shared_ptr<Challenge> EnsureCurrentChallenge() {
    // Fills the static only when it is empty, so a challenge chosen earlier stays. The result can
    // still be null if free play is unavailable.
    if (!Challenge::currentChallenge()) Challenge::currentChallenge() = FreePlay();
    return Challenge::currentChallenge();
}

}  // namespace twin
