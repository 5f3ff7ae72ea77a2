// The command line as the game parses it: the input split at NUL bytes into arguments, then
// the engine's and the game's reading of the values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/app.h"
#include "engine/platform/command_line.h"
#include "fuzz/fuzz_support.h"
#include "game/generation/game_data.h"
#include "game/scenes/game_start.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::TheScratch();
    // Quest ids come from the shipped quests.
    static const bool loaded = [] {
        std::string error;
        return twin::LoadGameData(error);
    }();
    (void)loaded;

    std::vector<std::string> args{"twinisles"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    engine::CommandLine commandLine;
    engine::App::RegisterOptions(commandLine);
    twin::GameStart::RegisterOptions(commandLine);

    std::string error;
    if (!commandLine.Parse(static_cast<int>(args.size()), argv.data(), error)) {
        if (error.empty()) __builtin_trap();  // a failure always says why
        return 0;
    }
    (void)commandLine.HelpText("twinisles");
    engine::AppConfig::FromCommandLine(commandLine, error);
    twin::GameStart start;
    twin::GameStart::FromCommandLine(commandLine, start, error);
    return 0;
}
