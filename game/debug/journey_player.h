// `JourneyPlayer`: the campaign half of the bot. Beside `AutoPlayer` (which plays islands), it
// plays the screens between them through the real input path: on the map it selects the next
// playable quest, opens it with keys when it can and presses Play; on the unlock screen it waits
// for the rise and goes on to the map, or now and then to the collection, where it looks at the
// lands and goes back. It prints one line per completed quest and can quit after a number of
// them; a campaign that cannot go on stops the run loudly.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/debug/bot_finger.h"

namespace engine {
class World;
}  // namespace engine

namespace twin {

class ChallengeMap;
class Menu;
class CollectionScreen;
class UnlockScreen;

class JourneyPlayer : public engine::ComponentOf<JourneyPlayer> {
public:
    struct QuestRecord {
        std::string quest;
        int islands = 0;
        int keysBefore = 0;
        int keysAfter = 0;
    };

    int questsToPlay = -1;      // then quit; -1 plays on
    int collectionEvery = 3;    // every n-th completed quest visits the collection; 0: never
    float tapInterval = 0.45f;  // real seconds between two actions
    bool printQuests = true;

    static JourneyPlayer* Install(engine::World& world, int quests = -1);

    const std::vector<QuestRecord>& Quests() const { return m_quests; }
    int CollectionVisits() const { return m_collectionVisits; }
    bool Failed() const { return m_failed; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleIslandComplete();
    void OnMenu(Menu& menu);
    void OnMap(ChallengeMap& map);
    void OnUnlock(UnlockScreen& unlock);
    void OnCollection(CollectionScreen& collection);
    // Reports the quest in play once its landmark is unlocked.
    void CheckQuestDone();
    void Stop(const std::string& why);
    double Now() const;

    BotFinger m_finger{7002};  // apart from the island bot's
    double m_nextAction = 0;
    double m_sceneSince = -1;                     // real time the current screen was first seen
    engine::Ref<Menu> m_leftMenu;                 // the menu whose map button was pressed
    engine::Ref<engine::Component> m_seenScreen;  // a new screen at a dead one's address is new
    std::string m_questId;                        // the quest being played, until reported
    int m_questKeysBefore = 0;
    int m_questIslands = 0;
    bool m_collectionPending = false;
    int m_collectionThemesSeen = 0;
    int m_collectionVisits = 0;
    bool m_failed = false;
    std::vector<QuestRecord> m_quests;
    engine::ScopedConnection m_complete;
};

}  // namespace twin
