/*
 * Checks how a scene's JSON tuning file overrides the defaults held in the caller's variables.
 * Each test writes `scenes/test.json` under a scratch resource root, opens a `SceneTuning` on it,
 * reads fields through a `TuningPart` and then calls `Finish`. A value that cannot be used leaves
 * the variable as it was and logs a warning, so the tests look at both the variables and the
 * captured log.
 */
#include "game/scenes/scene_tuning.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/gradient.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::LogLevel;

// A scene's tuning read from a scratch resource root.
class SceneTuningTest : public ::testing::Test {
protected:
    twin_test::TempDir dir{"twin-tuning"};
    // Taken while the fixture is being constructed, before `SetUp` replaces the roots, so
    // `TearDown` can put the real ones back.
    std::vector<std::filesystem::path> savedRoots = engine::Resources::Roots();
    engine::LogCapture log;

    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "scenes");
        engine::Resources::SetRoots({dir.Path()});
    }
    void TearDown() override { engine::Resources::SetRoots(savedRoots); }

    void Write(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a `SceneTuning` opens it.
        std::ofstream(dir.Path() / "scenes" / "test.json") << text;
    }
};

TEST_F(SceneTuningTest, ReadsEveryKindOfValueIntoItsField) {
    Write(R"({"part": {
        "speed": 2.5, "count": 7, "on": true, "offset": [-40, 12], "direction": [1, 2, 3],
        "color": [0.5, 0.25, 1],
        "curve": [{"time": 0, "value": 1}, {"time": 2, "value": 3}],
        "gradient": {"alphaKeys": [{"alpha": 0.5, "time": 0}]},
        "range": [0.25, 0.75]
    }})");
    twin::SceneTuning tuning("test");
    twin::TuningPart& part = tuning.Part("part");
    float speed = 0;
    int count = 0;
    bool on = false;
    glm::vec2 offset(0.0f);
    glm::vec3 direction(0.0f);
    // Starts with an alpha unlike the usual 1, so the check below can tell a kept alpha from one
    // reset by the three-number colour.
    engine::Color color(0, 0, 0, 0.4f);
    engine::AnimationCurve curve;
    engine::Gradient gradient;
    engine::ParticleRange range;
    part.Read("speed", speed);
    part.Read("count", count);
    part.Read("on", on);
    part.Read("offset", offset);
    part.Read("direction", direction);
    part.Read("color", color);
    part.Read("curve", curve);
    part.Read("gradient", gradient);
    part.Read("range", range);
    tuning.Finish();

    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(speed, 2.5f);
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(on);
    EXPECT_EQ(offset, glm::vec2(-40, 12));
    EXPECT_EQ(direction, glm::vec3(1, 2, 3));
    // The alpha is not the file's to set.
    EXPECT_EQ(color, engine::Color(0.5f, 0.25f, 1.0f, 0.4f));
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Evaluate(2.0f), 3.0f);
    // A single key at time 0 holds for the whole gradient, so the middle gives its 0.5 as well.
    EXPECT_EQ(gradient.Evaluate(0.5f).a, 0.5f);
    EXPECT_EQ(range.min, 0.25f);
    EXPECT_EQ(range.max, 0.75f);
}

TEST_F(SceneTuningTest, BadValuesKeepTheirDefaultsAndNameTheFileAndField) {
    Write(R"({
        "part": {"speed": "fast", "count": -3, "curve": {"time": 0}, "gradient": [1],
                 "range": [0.9, 0.1], "colour": [1, 0, 0]},
        "other": 4,
        "stray": {}
    })");
    twin::SceneTuning tuning("test");
    twin::TuningPart& part = tuning.Part("part");
    float speed = 1.5f;
    int count = 2;
    const engine::AnimationCurve ease = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve curve = ease;
    engine::Gradient gradient({}, {{0.25f, 0.0f}});
    engine::ParticleRange range(0.2f, 0.4f);
    engine::Color color = engine::Color::kWhite;
    part.Read("speed", speed);
    // The limit rejects and does not clamp: -3 leaves `count` at 2, where clamping would have made
    // it 0.
    part.Read("count", count, twin::Limits::AtLeast(0));
    part.Read("curve", curve);
    part.Read("gradient", gradient);
    // The reversed pair is dropped whole, neither swapped nor half taken, so the range stays 0.2
    // to 0.4.
    part.Read("range", range);
    part.Read("color", color);
    float other = 9;
    // "other" holds a number where a part is expected; `Part` still returns something to read
    // from, and the read leaves the 9 alone.
    tuning.Part("other").Read("value", other);
    // Comes after the reads, because a field such as "colour" or "stray" is only known to be
    // unasked for once they are all done.
    tuning.Finish();

    EXPECT_EQ(speed, 1.5f);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(curve, ease);
    EXPECT_EQ(gradient.Evaluate(0.5f).a, 0.25f);
    EXPECT_EQ(range.min, 0.2f);
    EXPECT_EQ(range.max, 0.4f);
    EXPECT_EQ(color, engine::Color::kWhite);
    EXPECT_EQ(other, 9.0f);
    for (const char* field : {"$.part.speed", "$.part.count", "$.part.curve", "$.part.gradient",
                              "$.part.range", "$.part.colour", "$.other", "$.stray"}) {
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("scenes/test.json: ") + field))
            << field;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown field"));
}

TEST_F(SceneTuningTest, AMissingOrBrokenFileLeavesEveryDefault) {
    // In turn: no file at all, JSON cut off in the middle, and valid JSON whose top level is an
    // array and not an object.
    for (const char* text : {"", "{\"part\": {\"speed\": 3,", "[1, 2]"}) {
        SCOPED_TRACE(text);
        // Without this, the warnings of an earlier case would satisfy the checks of the next.
        log.Clear();
        if (*text) {
            Write(text);
        } else {
            std::filesystem::remove(dir.Path() / "scenes" / "test.json");
        }
        twin::SceneTuning tuning("test");
        float speed = 1.5f;
        tuning.Part("part").Read("speed", speed);
        tuning.Finish();
        // The cut-off text does contain a speed of 3 before it breaks off, so 1.5 here also shows
        // that nothing is taken from a file that fails to parse.
        EXPECT_EQ(speed, 1.5f);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "scenes/test.json"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "built-in defaults"));
        EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    }
}

}  // namespace
