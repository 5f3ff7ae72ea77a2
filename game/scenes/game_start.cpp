#include "game/scenes/game_start.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "game/generation/challenge.h"
#include "game/generation/quest_list.h"
#include "game/play/settings.h"

namespace twin {

namespace {

std::shared_ptr<Challenge> FreePlay() {
    Settings* settings = Settings::Instance();
    return settings ? settings->freeplayChallenge() : nullptr;
}

}  // namespace

void GameStart::RegisterOptions(engine::CommandLine& commandLine) {
    commandLine.AddOption("scene", "NAME", "Start in this scene (default: Game)");
    commandLine.AddOption("challenge", "ID", "Play this quest, or Freeplay (default: Freeplay)");
    commandLine.AddOption("level", "N", "Set the challenge's level counter to N first");
    commandLine.AddFlag("autoplay", "A bot plays through the real input path");
    commandLine.AddOption("islands", "N", "With --autoplay: quit after N won islands");
    commandLine.AddOption("quests", "N",
                          "With --autoplay: play the campaign from the map; quit after N quests");
    commandLine.AddOption("shots", "DIR", "With --autoplay: pictures of the first island in DIR");
    commandLine.AddFlag("verbose", "Also print the debug lines of the log");
    commandLine.AddFlag("stats", "At exit, print frame times, draw calls, triangles and peak "
                                 "memory over the play screen");
}

bool GameStart::FromCommandLine(const engine::CommandLine& commandLine, GameStart& start,
                                std::string& error) {
    start = GameStart{};
    std::string id = commandLine.Value("challenge").value_or("Freeplay");
    if (id == "Freeplay") {
        start.challenge = FreePlay();
    } else if (QuestList* quests = QuestList::Instance()) {
        start.challenge = quests->Find(id);
    }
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
        std::error_code ec;
        if (shots->empty() || !std::filesystem::is_directory(*shots, ec)) {
            error = "--shots: no folder " + engine::QuoteForLog(*shots, 256);
            return false;
        }
        if (access(shots->c_str(), W_OK | X_OK) != 0) {
            error = "--shots: cannot write into " + engine::QuoteForLog(*shots, 256);
            return false;
        }
        if (!start.autoplay)
            engine::Log::Warning("--shots pictures the bot's island; it needs --autoplay");
        start.shotsDir = *shots;
    }
    return true;
}

void GameStart::Apply() const {
    Challenge::currentChallenge = challenge;
    if (challenge && level) challenge->Current_level(*level);
}

std::shared_ptr<Challenge> EnsureCurrentChallenge() {
    if (!Challenge::currentChallenge) Challenge::currentChallenge = FreePlay();
    return Challenge::currentChallenge;
}

}  // namespace twin
