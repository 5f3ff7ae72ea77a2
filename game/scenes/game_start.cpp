#include "game/scenes/game_start.h"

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
        error = "--challenge: no quest called '" + id + "'";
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
    if (start.level && *start.level < 0) {
        error = "--level: must be 0 or more";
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
