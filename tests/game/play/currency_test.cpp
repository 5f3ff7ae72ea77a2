/*
 * Checks the two stored counters, hints and keys, against a real preference file in a scratch
 * folder. The fixture makes that file the current store before each test, and the tests compare
 * what Currency returns with what the store holds. Reads with nothing stored are tested on their
 * own, while writing, hearing the event and reopening the file run as one sequence over a table
 * that gives each counter's key, getter, setter and event.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "engine/platform/pref_store.h"
#include "game/generation/currency.h"
#include "game/generation/settings.h"
#include "tests/support/temp_dir.h"

using engine::PrefStore;
using twin::Currency;

namespace {

struct CurrencyTest : ::testing::Test {
    // Must stay above file, whose initializer calls dir.Path(), because members are initialized in
    // declaration order.
    twin_test::TempDir dir{"twin-currency"};
    std::filesystem::path file = dir.Path() / "prefs.db";
    void SetUp() override { PrefStore::SetCurrent(PrefStore::Open(file.string())); }
    // TearDown runs before the members are destroyed, so the current store has already left the
    // scratch folder when dir goes.
    void TearDown() override { PrefStore::SetCurrent(PrefStore::Open(":memory:")); }
};

TEST_F(CurrencyTest, AFreshInstallReadsTheStartHintsAndNoKeysWithoutWritingThem) {
    auto settings = std::make_shared<twin::Settings>();
    settings->start_hint_amount = 3;
    settings->OnEnable();
    EXPECT_EQ(Currency::Hints(), 3);
    EXPECT_EQ(Currency::Keys(), 0);
    EXPECT_FALSE(PrefStore::Current().HasKey(Currency::hintsKey));
    EXPECT_FALSE(PrefStore::Current().HasKey(Currency::keysKey));
    Currency::Hints(Currency::Hints() - 1);
    settings->start_hint_amount = 5;  // the stored value wins from now on
    EXPECT_EQ(Currency::Hints(), 2);
    settings->OnDisable();
    // Without a settings asset the counter starts where a new asset would.
    PrefStore::Current().DeleteKey(Currency::hintsKey);
    EXPECT_EQ(Currency::Hints(), 5);
}

struct CounterCase {
    const char* key;
    std::function<int()> get;
    std::function<void(int)> set;
    twin::CurrencyEv* event;
};

TEST_F(CurrencyTest, AWriteIsStoredBeforeItsEventAndSurvivesAReopen) {
    const CounterCase cases[] = {
        {Currency::hintsKey, [] { return Currency::Hints(); }, [](int v) { Currency::Hints(v); },
         &Currency::OnHintsChanged},
        {Currency::keysKey, [] { return Currency::Keys(); }, [](int v) { Currency::Keys(v); },
         &Currency::OnKeysChanged},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<std::pair<int, int>> heard;  // (event value, stored value at that moment)
        // The connection is scoped to one pass of the loop, since the lambda holds references to
        // heard and c. A missing key would read as -100, a value neither write uses.
        engine::ScopedConnection listen = c.event->Subscribe(
            [&](int v) { heard.emplace_back(v, PrefStore::Current().GetInt(c.key, -100)); });
        c.set(7);
        c.set(-2);  // out of range is the caller's business
        EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{7, 7}, {-2, -2}}));
        c.set(4);
        PrefStore::SetCurrent(PrefStore::Open(file.string()));
        EXPECT_EQ(c.get(), 4);
    }
}

}  // namespace
