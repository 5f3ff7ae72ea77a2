// Twin Isles: parses the command line, opens the window (or runs headless), loads the
// saves and the first scene, and runs the frame loop.
#include <cstdio>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/app.h"
#include "engine/platform/app_identity.h"
#include "engine/platform/command_line.h"
#include "engine/platform/pref_store.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_renderer.h"
#include "game/audio/mute_on_pause.h"
#include "game/config/app_identity.h"
#include "game/debug/auto_player.h"
#include "game/debug/frame_report.h"
#include "game/debug/journey_player.h"
#include "game/generation/game_data.h"
#include "game/scenes/game_start.h"
#include "game/scenes/scene_list.h"

int main(int argc, char** argv) {
    engine::SetAppIdentity(twin::GameIdentity());
    engine::CommandLine commandLine;
    engine::App::RegisterOptions(commandLine);
    twin::GameStart::RegisterOptions(commandLine);

    std::string error;
    if (!commandLine.Parse(argc, argv, error)) {
        std::fprintf(stderr, "twinisles: %s\n%s", error.c_str(),
                     commandLine.HelpText("twinisles").c_str());
        return 2;
    }
    if (commandLine.Has("help")) {
        std::fputs(commandLine.HelpText("twinisles").c_str(), stdout);
        return 0;
    }
    // The game's debug lines are many; a player sees them only when asking.
    engine::Log::SetMinimumLevel(commandLine.Has("verbose") ? engine::LogLevel::Debug
                                                            : engine::LogLevel::Info);
    std::optional<engine::AppConfig> config = engine::AppConfig::FromCommandLine(commandLine, error);
    if (!config) {
        std::fprintf(stderr, "twinisles: %s\n", error.c_str());
        return 2;
    }

    engine::PrefStore::SetCurrent(
        engine::PrefStore::Open(engine::PrefStore::DefaultPath(config->prefDir)));
    // The data assets come before any scene; without them there is no game to run.
    if (!twin::LoadGameData(error)) {
        std::fprintf(stderr, "twinisles: the game data cannot be used:\n%s\n", error.c_str());
        return 2;
    }

    twin::GameStart start;
    if (!twin::GameStart::FromCommandLine(commandLine, start, error)) {
        std::fprintf(stderr, "twinisles: %s\n", error.c_str());
        return 2;
    }

    engine::App app;
    if (!app.Init(*config)) return 1;

    // Headless runs mix on OpenAL Soft's null backend: the same code, no sound card.
    if (config->headless) {
        engine::AudioDevice::InitFollowingGameTime();
    } else {
        engine::AudioDevice::Init(false);
    }

    engine::World world;
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Install(app);
    engine::Input::Install(app, world);
    engine::PhysicsWorld::Install(world);
    twin::RegisterScenes(world);
    std::string scene = commandLine.Value("scene").value_or("Menu");
    int sceneIndex = world.SceneIndex(scene);
    if (sceneIndex < 0) {
        std::string known;
        for (int i = 0; i < world.SceneCount(); ++i) known += (i ? ", " : "") + world.SceneName(i);
        std::fprintf(stderr, "twinisles: no scene called %s (scenes: %s)\n",
                     engine::QuoteForLog(scene).c_str(), known.c_str());
        renderer.reset();
        engine::AudioDevice::Shutdown();
        return 2;
    }
    twin::RunStartupHooks();
    start.Apply();
    world.LoadSceneNow(sceneIndex);
    twin::AutoPlayer* bot = nullptr;
    twin::JourneyPlayer* journey = nullptr;
    if (start.autoplay) {
        bot = twin::AutoPlayer::Install(world, start.islands);
        bot->shotsDir = start.shotsDir;
        bot->playFromMenu = start.quests <= 0;
        journey = twin::JourneyPlayer::Install(world, start.quests);
    }
    engine::ScopedConnection focus = app.AddFocusListener([](bool focused) {
        if (twin::MuteOnPause* mute = twin::MuteOnPause::Instance()) mute->OnApplicationFocus(focused);
    });
    engine::ScopedConnection pause = app.AddPauseListener([](bool paused) {
        if (twin::MuteOnPause* mute = twin::MuteOnPause::Instance()) mute->OnApplicationPause(paused);
        // A phone may kill a paused app without a word: last chance for changes that wait.
        if (paused) engine::PrefStore::Current().SavePending();
    });
    world.SetRenderHook([&app] {
        engine::UiRenderer::Emit();
        app.Render();
    });

    const bool stats = commandLine.Has("stats");
    twin::FrameReport report;
    bool playScreen = false;  // what the last frame showed
    int status = app.Run([&](float realDelta) {
        if (stats && app.FrameIndex() > 1) {
            const engine::Renderer* r = engine::Renderer::Current();
            report.Add(playScreen, app.LastFrameSeconds(), r ? r->lastFrame().drawCalls : 0,
                       r ? r->lastFrame().triangles : 0);
        }
        world.Frame(realDelta);
        engine::AudioDevice::Advance(world.time().unscaledDeltaTime);
        playScreen = twin::FrameReport::OnPlayScreen() || twin::FrameReport::OnJourneyScreen();
        engine::PrefStore::Current().RetryWhenDue();
        if (world.QuitRequested()) app.RequestQuit();
    });
    // A bot stuck on an island fails the run that asked for it.
    if (status == 0 && ((bot && bot->Failed()) || (journey && journey->Failed()))) status = 3;
    if (stats) std::printf("%s\n", report.Text().c_str());
    world.SetPlaying(false);
    world.Clear();
    renderer.reset();
    engine::AudioDevice::Shutdown();
    return status;
}
