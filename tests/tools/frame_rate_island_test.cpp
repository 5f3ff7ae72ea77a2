// The same seed gives the same island at any frame rate: levels generated in this process with
// the frame steps of a 60 Hz and a 144 Hz display and of a slow device (where hops fire during
// generation) are compared with what `islandgen island` prints (one physics step per frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/config/json_reader.h"
#include "game/generation/challenge.h"
#include "game/generation/island.h"
#include "game/generation/island_color_palette.h"
#include "game/generation/island_factory.h"
#include "game/generation/island_generator.h"
#include "game/generation/progression_manager.h"
#include "game/generation/quest_list.h"
#include "game/generation/settings.h"
#include "game/generation/world_object.h"
#include "game/generation/world_object_manager.h"
#include "tests/game/game_data_fixture.h"
#include "tests/tools/islandgen_run.h"

namespace {

// Read back from JSON, -0 is 0: both sides are written without the sign of zero.
std::string Number(float v) {
    // Adding +0 turns -0 into +0 and leaves other values as they are.
    return twin::FloatText(v + 0.0f);
}
std::string Text(const glm::vec3& v) {
    return Number(v.x) + "," + Number(v.y) + "," + Number(v.z);
}
// Written x, y, z, w, the order of the inspector's "rotation" array; another order would make
// every pose differ.
std::string Text(const glm::quat& q) {
    return Number(q.x) + "," + Number(q.y) + "," + Number(q.z) + "," + Number(q.w);
}
// Each JSON number goes back through float and Number, so both sides are spelled by the same
// formatter and can be compared as text.
std::string NumbersText(const nlohmann::json& a) {
    std::string s;
    for (const auto& v : a)
        s += (s.empty() ? "" : ",") + Number(v.get<float>());
    return s;
}

// One line per placement (kept ones where they came to rest) and per difference.
std::vector<std::string> Summary(const nlohmann::json& island) {
    std::vector<std::string> out;
    for (const auto& p : island["placements"]) {
        out.push_back(p["template"].get<std::string>() +
                      (p["kept"].get<bool>() ? " kept " : " dropped ") +
                      NumbersText(p["position"]) + " / " + NumbersText(p["rotation"]) + " / " +
                      NumbersText(p["scale"]));
    }
    // Differences follow all placements, as in Generate. A null part means the whole object
    // differs and is written as "-".
    for (const auto& d : island["differences"]) {
        out.push_back("diff " + std::to_string(d["placement"].get<int>()) + " " +
                      d["object"].get<std::string>() + " " +
                      (d["part"].is_null() ? "-" : d["part"].get<std::string>()));
    }
    return out;
}

class FrameRate : public twin_test::GameDataTest {
protected:
    // Freeplay comes from the settings, the other ids from the quest list. The caller checks the
    // result for null.
    std::shared_ptr<twin::Challenge> Find(const std::string& id) {
        if (id == "Freeplay") return twin::Settings::Instance()->freeplayChallenge();
        return twin::QuestList::Instance()->Find(id);
    }

    // The island as `islandgen island` describes it, generated with frames of `step` seconds.
    std::vector<std::string> Generate(const twin::Challenge& c, int level, float step) {
        // The engine's random state is shared by the whole process, so each run starts it afresh;
        // otherwise one frame step would inherit the state the previous one left.
        engine::Random::SeedForTests(1);
        engine::World world;
        engine::PhysicsWorld::Install(world);
        twin::IslandParts parts = twin::IslandFactory::Build(world);
        // A dropped copy may be gone by the time the lines are written, so its name and pose are
        // saved as text and the copy itself is held by a Ref that can turn null.
        struct Placed {
            engine::Ref<twin::WorldObject> copy;
            std::string name;
            bool kept;
            std::string pose;
        };
        // Filled in the order the placements are decided. A copy's position in this list is the
        // placement number used in the "diff" lines, so entries must not be sorted or removed.
        std::vector<Placed> placed;
        parts.generator->onPlacementDecided.Subscribe([&](twin::WorldObject* copy, bool kept) {
            const engine::Transform& t = copy->transform();
            placed.push_back({copy, copy->gameObject().name(), kept,
                              Text(t.localPosition()) + " / " + Text(t.localRotation()) + " / " +
                                  Text(t.localScale())});
        });
        // The poses as generated: the hops that start once a copy is set down are not the
        // island, and at a slow frame rate one may be under way when the generation ends.
        engine::ScopedConnection done =
            twin::IslandGenerator::OnIslandGenerated.Subscribe([&](const twin::GeneratedIsland&) {
                // Kept copies may have moved since their placement was decided, so their pose is
                // read again here. Dropped ones keep the pose from the moment of the decision.
                for (Placed& p : placed) {
                    if (!p.kept || !p.copy) continue;
                    const engine::Transform& t = p.copy->transform();
                    p.pose = Text(t.localPosition()) + " / " + Text(t.localRotation()) + " / " +
                             Text(t.localScale());
                }
            });
        const twin::IslandProperties ip = twin::ProgressionManager::GenerateLevel(c, level);
        engine::RoutineHandle run =
            parts.generator->StartRoutine(parts.generator->GenerateIsland(ip));
        // The limit turns a generation that never ends into a failed expectation below instead of
        // a hanging test.
        for (int i = 0; i < 100000 && run.Running(); ++i)
            world.Frame(step);
        EXPECT_FALSE(run.Running());

        // Gives -1 for an object that was never announced as placed, which then shows up as a
        // mismatched line.
        auto index = [&](const twin::WorldObject* root) {
            for (size_t i = 0; i < placed.size(); ++i) {
                if (placed[i].copy.Get() == root) return static_cast<int>(i);
            }
            return -1;
        };
        std::vector<std::string> out;
        for (const Placed& p : placed)
            out.push_back(p.name + (p.kept ? " kept " : " dropped ") + p.pose);
        for (const auto& d : parts.island->differences) {
            // A null entry gets a line that Summary cannot produce, since its "diff" lines go on
            // with a number. The comparison therefore fails with a readable text.
            if (!d) {
                out.push_back("diff null");
                continue;
            }
            // A difference is either a whole copy or a part directly below one, and the parent
            // tells which. For copy 2 named "Hut", a differing child "Door" gives "diff 2 Hut
            // Door", while the copy itself gives "diff 2 Hut -". Only the immediate parent is
            // looked at.
            const engine::GameObject* parent = d->gameObject().parent();
            const twin::WorldObject* root =
                parent ? parent->GetComponent<twin::WorldObject>() : nullptr;
            if (root) {
                out.push_back("diff " + std::to_string(index(root)) + " " + parent->name() + " " +
                              d->gameObject().name());
            } else {
                out.push_back("diff " + std::to_string(index(d.Get())) + " " +
                              d->gameObject().name() + " -");
            }
        }
        return out;
    }
};

TEST_F(FrameRate, EveryFrameStepGivesTheIslandOfTheInspector) {
    struct Level {
        const char* id;
        int level;
    };
    for (const Level& l : {Level{"Freeplay", 0}, Level{"Freeplay", 19}, Level{"kings_1", 2},
                           Level{"pharaohs_3", 1}}) {
        const std::string args = std::string("island ") + l.id + " " + std::to_string(l.level);
        const std::string printed = tools_test::RunIslandgen(args).out;
        ASSERT_FALSE(printed.empty()) << args;
        const std::vector<std::string> expected = Summary(nlohmann::json::parse(printed));
        std::shared_ptr<twin::Challenge> c = Find(l.id);
        ASSERT_TRUE(c) << l.id;
        for (float step : {1.0f / 60.0f, 1.0f / 144.0f, 0.2f}) {
            SCOPED_TRACE(args + " at frames of " + std::to_string(step) + " s");
            const std::vector<std::string> got = Generate(*c, l.level, step);
            ASSERT_EQ(got.size(), expected.size());
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_EQ(got[i], expected[i]) << "line " << i;
        }
    }
}

}  // namespace
