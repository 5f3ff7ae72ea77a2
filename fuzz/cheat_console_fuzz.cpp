// The cheat console's input, heard as the console hears it: the text after every typed byte,
// against the command table, with the game's own settings and themes loaded. Commands may run
// (unlocks, the settings command, the free-play level); none may crash, hang or leak.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "fuzz/fuzz_support.h"
#include "game/debug/debug_manager.h"
#include "game/generation/game_data.h"

namespace {

struct Game {
    engine::World world;
    Game() {
        fuzz::TheScratch();
        std::string error;
        if (!twin::LoadGameData(error)) {
            std::fprintf(stderr, "fuzz: the shipped assets do not load:\n%s\n", error.c_str());
            std::abort();
        }
        twin::DebugManager::BuildCheats();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game game;
    const std::string_view input = fuzz::Text(data, size);
    // Past the console's limit every prefix is refused at once; the whole text is tried too.
    const size_t typed = std::min(size, twin::DebugManager::kMaxCheatText + 1);
    for (size_t n = 1; n <= typed; ++n)
        twin::DebugManager::TryRunCheatCode(input.substr(0, n));
    twin::DebugManager::TryRunCheatCode(input);
    (void)twin::DebugManager::GetSettingsPropertiesAndFields(input.substr(0, 16));
    return 0;
}
