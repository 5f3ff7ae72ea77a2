// Every JSON data asset through its own loader, as the game reads it at start-up. Which loader
// is set at build time (TWIN_FUZZ_ASSET), one fuzz target per file so each keeps its corpus.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/localization.h"
#include "fuzz/fuzz_support.h"
#include "game/audio/audio_library.h"
#include "game/audio/biome_music_track.h"
#include "game/config/json_reader.h"
#include "game/generation/island_color_palette.h"
#include "game/generation/island_generation_params.h"
#include "game/generation/quest_list.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/world_object_manager.h"

namespace {

// The enumerators' names are the words the build must give in `TWIN_FUZZ_ASSET`. Renaming one
// breaks the target that names it.
enum class Asset {
    Settings,
    Quests,
    WorldObjects,
    IslandGenerationParams,
    Theme,
    IslandPalettes,
    AudioLibrary,
    MusicTracks,
    Localization
};
// The macro is pasted after `Asset::`, so it must be one bare enumerator name; another word does
// not compile.
constexpr Asset kAsset = Asset::TWIN_FUZZ_ASSET;

// The shipped catalog and settings that the quests and themes refer to.
struct Shipped {
    std::shared_ptr<twin::WorldObjectManager> catalog;
    std::shared_ptr<twin::Settings> settings;
    // The catalog comes first because `Settings::Load` takes it by reference. If it fails, the
    // settings stay null too, and the process stops with the report instead of running inputs
    // against nothing.
    Shipped() {
        twin::AssetReport report;
        catalog = twin::WorldObjectManager::Load("world_objects.json", report);
        if (catalog) settings = twin::Settings::Load("settings.json", *catalog, report);
        if (!catalog || !settings) {
            std::fprintf(stderr, "fuzz: the shipped assets do not load:\n%s\n",
                         report.FatalText().c_str());
            std::abort();
        }
    }
};

// Loaded on the first call and kept for the process, so the cost is paid once and only by the
// targets that ask for it.
const Shipped& TheShipped() {
    static Shipped shipped;
    return shipped;
}

}  // namespace

// Runs one input through the one loader that `kAsset` selects. Loader results are dropped: a
// rejected file is a normal outcome, and the report collects the reasons.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Must come before any load, since making the scratch sets the resource roots that the loaders
    // search.
    const fuzz::Scratch& scratch = fuzz::TheScratch();
    twin::AssetReport report;
    switch (kAsset) {
        case Asset::Settings: {
            const Shipped& shipped = TheShipped();
            // The input has a name of its own, so it cannot hide the `settings.json` that
            // `Shipped` reads through the same roots.
            scratch.Write("fuzz_settings.json", data, size);
            twin::Settings::Load("fuzz_settings.json", *shipped.catalog, report);
            break;
        }
        case Asset::Quests: {
            const Shipped& shipped = TheShipped();
            // Written under the shipped file's name: the scratch root is searched first, so the
            // loader finds the input instead.
            scratch.Write("quests.json", data, size);
            twin::QuestList::Load("quests.json", *shipped.catalog, shipped.settings->themes,
                                  report);
            break;
        }
        case Asset::WorldObjects:
            scratch.Write("world_objects.json", data, size);
            twin::WorldObjectManager::Load("world_objects.json", report);
            break;
        case Asset::IslandGenerationParams:
            scratch.Write("island_generation_params.json", data, size);
            twin::IslandGenerationParams::Load("island_generation_params.json", report);
            break;
        case Asset::Theme:
            scratch.Write("themes/fuzz.json", data, size);
            twin::Theme::Load("themes/fuzz.json", *TheShipped().catalog, report);
            break;
        case Asset::IslandPalettes:
            scratch.Write("island_palettes.json", data, size);
            twin::IslandColorPalette::Load("island_palettes.json", report);
            break;
        case Asset::AudioLibrary:
            // Parsed from memory, with no scratch file. Text that does not parse never reaches
            // `FromJson`.
            if (auto json = twin::JsonReader::ParseText(fuzz::Text(data, size),
                                                        "audio_library.json", report)) {
                twin::AudioLibrary::FromJson(*json, "audio_library.json", report);
            }
            break;
        case Asset::MusicTracks:
            scratch.Write("audio/music_tracks.json", data, size);
            twin::BiomeMusicTrack::Load("audio/music_tracks.json", report);
            break;
        case Asset::Localization:
            scratch.Write("localization/en.json", data, size);
            // The file must be in place before the reload, and the lookup comes last so that it
            // runs against this input.
            engine::Localization::Reload();
            engine::Localization::SetLanguage("en");
            engine::Localization::Get("play");
            break;
    }
    // Every message must be printable as it is.
    for (const twin::AssetProblem& p : report.Problems())
        (void)p.Message();
    return 0;
}
