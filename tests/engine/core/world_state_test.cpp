/*
 * Checks how long per-type state objects live: WorldState returns one object for each type, owned
 * by the current world or, when there is none, held unowned until the next world takes it over.
 * The fixture points a global at its own journal, and destructors and hooks write lines to it. A
 * test lets a world go out of scope and then compares the journal, which shows both what died and
 * in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

std::vector<std::string>* g_journal = nullptr;

struct Counter {
    int value = 0;
};

// Writes its death to the journal, so that the test sees when and in what order states die.
template <int N>
struct Noted {
    int value = 0;
    // The null check covers a state that dies when no test is running, since TearDown has cleared
    // the pointer by then.
    ~Noted() {
        if (g_journal) g_journal->push_back("state " + std::to_string(N) + " dies");
    }
};

// Reads the state in its last hook, as a facade's instance does when it unregisters.
class Reader : public engine::ComponentOf<Reader> {
public:
    void OnDestroy() override {
        // No null check here: a world that holds a Reader has to die before TearDown.
        g_journal->push_back("OnDestroy reads " +
                             std::to_string(engine::WorldState<Noted<1>>().value));
    }
};

struct WorldStates : ::testing::Test {
    std::vector<std::string> journal;
    void SetUp() override { g_journal = &journal; }
    void TearDown() override { g_journal = nullptr; }
};

TEST_F(WorldStates, OneObjectPerTypeForTheLifeOfTheWorld) {
    engine::World world;
    engine::WorldState<Counter>().value = 3;
    EXPECT_EQ(&engine::WorldState<Counter>(), &engine::WorldState<Counter>());
    EXPECT_EQ(engine::WorldState<Counter>().value, 3);
    EXPECT_EQ(engine::WorldState<Noted<1>>().value, 0) << "another type, another object";
    EXPECT_EQ(&world.states().Get<Counter>(), &engine::WorldState<Counter>());
}

TEST_F(WorldStates, TheWorldsObjectsUseItLastThenItDiesLastMadeFirst) {
    {
        engine::World world;
        world.CreateGameObject("reader")->AddComponent<Reader>();
        engine::WorldState<Noted<1>>().value = 7;
        // The call alone creates the object. It is made second, so it must die first.
        engine::WorldState<Noted<2>>();
    }
    EXPECT_EQ(journal,
              (std::vector<std::string>{"OnDestroy reads 7", "state 2 dies", "state 1 dies"}));
}

TEST_F(WorldStates, ANewWorldStartsFromNothingAndAWorldThatIsNotCurrentLeavesItAlone) {
    {
        engine::World first;
        engine::WorldState<Counter>().value = 5;
        {
            engine::World second;  // not current while the first lives
            EXPECT_EQ(engine::WorldState<Counter>().value, 5);
            // The write to Counter went to the first world, so the second holds no states.
            EXPECT_TRUE(second.states().Empty());
        }
        EXPECT_EQ(engine::WorldState<Counter>().value, 5);
    }
    engine::World next;
    // The 5 died with the first world; a leftover object would show here.
    EXPECT_EQ(engine::WorldState<Counter>().value, 0);
}

TEST_F(WorldStates, StateMadeWithNoWorldJoinsTheNextWorldAndDiesWithIt) {
    engine::WorldState<Noted<3>>().value = 4;
    {
        engine::World world;
        EXPECT_TRUE(engine::World::UnownedStates().Empty());
        EXPECT_EQ(engine::WorldState<Noted<3>>().value, 4);
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, std::vector<std::string>{"state 3 dies"});
    EXPECT_TRUE(engine::World::UnownedStates().Empty());
}

}  // namespace
