// `AutoPlayer`: a bot that plays the "Game" scene through the real input path, starting from the
// main menu's Play button when the run opens on the menu. It injects
// fingers at the screen position of a remaining difference (projected from the camera that
// shows it), presses the hint button now and then, turns the island when nothing is in reach,
// presses Next on the end-of-level panel and Retry on the time-up panel. It survives scene
// loads, prints one line per won island and can ask the world to quit after a number of them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/debug/bot_finger.h"

namespace engine {
class World;
}  // namespace engine

namespace twin {

class GameManager;
class Menu;
class WorldObject;

class AutoPlayer : public engine::ComponentOf<AutoPlayer> {
public:
    struct IslandRecord {
        std::string challenge;
        int level = 0;        // as the player counts it, from 1
        int differences = 0;  // on the island when it came in
        double seconds = 0;   // game time from the start of its preparation to the win
    };

    int islandsToPlay = -1;     // then quit; -1 plays on
    float tapInterval = 0.45f;  // game seconds between two actions
    int hintEvery = 3;          // one hint on every n-th island; 0: never
    bool printIslands = true;   // one line per won island on stdout
    // Game seconds an island may take, retries included; past it the bot gives up loudly.
    double islandTimeLimit = 600;
    // When set, the first island is photographed into this folder: play.png when play opens,
    // hint.png with a hint running, found.png after the first find and end_level.png with the
    // end-of-level panel in place.
    std::string shotsDir;
    // Off while the campaign bot plays: the menu then leads to the map, not to free play.
    bool playFromMenu = true;

    // A bot on an object kept across scene loads.
    static AutoPlayer* Install(engine::World& world, int islands = -1);

    // A screen point whose tap picks `target` through one of the views now, if there is one
    // (not under a UI element, and the nearest collider under it is the target's).
    static bool ScreenPointFor(WorldObject& target, glm::vec2& point);

    const std::vector<IslandRecord>& Islands() const { return m_islands; }
    int HintsUsed() const { return m_hintsUsed; }
    int Retries() const { return m_retries; }
    // An island ran past islandTimeLimit: the run stopped there (a non-zero exit).
    bool Failed() const { return m_failed; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleIslandIn();
    void HandleIslandComplete();
    bool PlayStep(GameManager& gm);
    // On the main menu: presses Play once the menu takes taps.
    void MenuStep();
    // Names the level and what is left of it, and asks the world to quit.
    void GiveUp(GameManager& gm);
    // Asks the renderer for a picture of the next frame, once per name.
    void Shot(const char* name);
    // The first island's pictures; true while one is due, so the bot holds still for it.
    bool PlanShots(GameManager& gm);

    BotFinger m_finger{7001};  // real fingers get their own ids
    double m_nextAction = 0;
    double m_islandStart = 0;
    double m_islandFirstSeen = -1;  // game time the island came in; a retry keeps it
    bool m_failed = false;
    int m_islandDifferences = 0;
    int m_islandIndex = 0;
    bool m_hintThisIsland = false;
    int m_hintsUsed = 0;
    int m_retries = 0;
    int m_unreachable = 0;  // actions in a row that found nothing to tap
    engine::Ref<Menu> m_seenMenu;            // the menu whose Play was pressed
    engine::Ref<GameManager> m_seenManager;  // a new manager at a dead one's address is still new
    std::vector<std::string> m_shotsTaken;
    double m_shotAt = -1;  // game time of the next planned picture
    const char* m_shotName = nullptr;
    int m_shareStep = 0;  // how far the pictures of the camera view have got
    std::vector<IslandRecord> m_islands;
    engine::ScopedConnection m_in;
    engine::ScopedConnection m_complete;
};

}  // namespace twin
