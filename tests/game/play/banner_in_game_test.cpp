// The banner room of the "Game" scene: no banner is ever shown, so after the first wait the room
// is only ever given back to the cameras, and only on screens narrow enough for a banner.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/play/banner_in_game.h"
#include "game/play/game_manager.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using twin::BannerInGame;

struct Banner : twin_test::UiWorld {
    engine::Camera* view = nullptr;
    engine::Camera* backdrop = nullptr;
    BannerInGame* banner = nullptr;
    int hides = 0;
    engine::ScopedConnection onHide;

    void Make() {
        view = world.CreateGameObject("view")->AddComponent<engine::Camera>();
        view->rect = glm::vec4(0.0f, 0.2f, 1.0f, 0.8f);  // as if a banner had taken room
        backdrop = world.CreateGameObject("backdrop")->AddComponent<engine::Camera>();
        backdrop->backgroundColor = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
        engine::GameObject* o = world.CreateGameObject("banner");
        o->SetActive(false);
        banner = o->AddComponent<BannerInGame>();
        banner->camerasToAdjust.emplace_back(view);
        banner->backgropCamera = backdrop;
        o->SetActive(true);
        onHide = BannerInGame::OnBannerHide.Subscribe([this] { ++hides; });
    }
    void TearDown() override {
        engine::Camera::SetScreenSize(1280, 720);
        UiWorld::TearDown();
    }
};

TEST_F(Banner, TheRoomIsGivenBackOnlyAfterTheWaitAndOnlyOnNarrowScreens) {
    engine::Camera::SetScreenSize(1080, 1920);  // a phone held upright: 0.56 < 5/3
    Make();
    Step();
    // The default colour text "#FFFFFF" whitens the backdrop.
    EXPECT_EQ(backdrop->backgroundColor, engine::Color::kWhite);
    twin::GameManager::OnIslandIn.Invoke();
    EXPECT_FLOAT_EQ(view->rect.y, 0.2f);  // before 30 s of real time: untouched
    EXPECT_EQ(hides, 0);
    while (world.time().realtimeSinceStartup < 30.5)
        world.Frame(0.3f);
    twin::GameManager::OnIslandIn.Invoke();
    EXPECT_FLOAT_EQ(view->rect.y, 0.0f);
    EXPECT_FLOAT_EQ(view->rect.w, 1.0f);
    EXPECT_FLOAT_EQ(view->rect.z, 1.0f);  // x and width kept
    EXPECT_EQ(hides, 1);

    engine::Camera::SetScreenSize(1920, 1080);  // 16:9 landscape: no room to give back
    view->rect = glm::vec4(0.0f, 0.2f, 1.0f, 0.8f);
    twin::GameManager::OnIslandComplete.Invoke();
    EXPECT_FLOAT_EQ(view->rect.y, 0.2f);
    EXPECT_EQ(hides, 1);
}

TEST(BannerColour, HtmlColourTexts) {
    struct Case {
        const char* text;
        std::optional<engine::Color> colour;
    };
    for (const Case& c :
         {Case{"#FFFFFF", engine::Color::kWhite}, Case{"#F00", engine::Color(1, 0, 0, 1)},
          Case{"#00FF0080", engine::Color(0, 1, 0, 128.0f / 255.0f)},
          Case{"Black", engine::Color(0, 0, 0, 1)}, Case{"#FFFFF", std::nullopt},
          Case{"nope", std::nullopt}, Case{"", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        std::optional<engine::Color> got = BannerInGame::ParseHtmlColor(c.text);
        ASSERT_EQ(got.has_value(), c.colour.has_value());
        if (got) {
            EXPECT_NEAR(got->r, c.colour->r, 1e-3);
            EXPECT_NEAR(got->g, c.colour->g, 1e-3);
            EXPECT_NEAR(got->a, c.colour->a, 1e-3);
        }
    }
}

}  // namespace
