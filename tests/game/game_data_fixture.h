// A suite on the game's own data assets, loaded once before its first test with prefs in memory,
// as the game loads them at start, and unloaded after its last.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/pref_store.h"
#include "game/generation/game_data.h"

namespace twin_test {

class GameDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::PrefStore::SetCurrent(engine::PrefStore::Open(":memory:"));
        std::string error;
        ASSERT_TRUE(twin::LoadGameData(error)) << error;
    }
    static void TearDownTestSuite() { twin::UnloadGameData(); }
};

}  // namespace twin_test
