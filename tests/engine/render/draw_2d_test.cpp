// The screen-space batch and textures, headless: how quads group into draw calls, clips,
// stale frames, and the CPU side of textures and render textures.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/draw_2d.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Feeds quads and clip rectangles to the static 2D batcher and reads back the batches it built,
// then checks the CPU side of textures and render textures. Quads join the last batch while
// texture and clip stay the same, and the clip in force is the intersection of those pushed. The
// batch list and clip stack are static, so the fixture clears them before and after each test.
struct Batching : testing::Test {
    void SetUp() override { Draw2D::Clear(); }
    void TearDown() override { Draw2D::Clear(); }
    // A 10x10 square at the top of the screen; steps of 10 in x put squares side by side without
    // overlap.
    static void Square(const std::shared_ptr<Texture>& t, float x) {
        Draw2D::Rect(t, {x, 0}, {x + 10, 10}, {0, 0}, {1, 1}, Color::kWhite);
    }
    std::shared_ptr<Texture> a = Texture::FromRGBA(1, 1, {255, 0, 0, 255});
    std::shared_ptr<Texture> b = Texture::FromRGBA(1, 1, {0, 255, 0, 255});
};

TEST_F(Batching, NeighboursWithTheSameTextureAndClipShareABatch) {
    Square(a, 0);
    Square(a, 10);
    Square(b, 20);
    // Joining the first batch would draw this square before b's, which would change the picture
    // wherever they overlapped.
    Square(a, 30);  // back to a: submission order wins over merging
    Square(nullptr, 40);
    Square(Texture::White(), 50);  // null is white
    Draw2D::PushClip({0, 0}, {100, 100});
    Square(Texture::White(), 60);
    // Intersecting a rectangle with itself gives the same clip, so the next square still joins the
    // current batch.
    Draw2D::PushClip({0, 0}, {100, 100});  // the same rectangle again
    Square(Texture::White(), 70);
    Draw2D::PopClip();
    Draw2D::PopClip();
    Square(Texture::White(), 80);

    const std::vector<Draw2D::Batch>& batches = Draw2D::Batches();
    std::vector<size_t> quads;
    for (const Draw2D::Batch& batch : batches)
        quads.push_back(batch.vertices.size() / 4);
    // In order: two of a, one b, one a, two white, two white under the clip, one white after it.
    // That makes nine quads, at four vertices each.
    EXPECT_EQ(quads, (std::vector<size_t>{2, 1, 1, 2, 2, 1}));
    EXPECT_EQ(batches[1].texture, b);
    EXPECT_EQ(batches[3].texture, Texture::White());
    EXPECT_TRUE(batches[4].clipped);
    EXPECT_FALSE(batches[5].clipped);
    EXPECT_EQ(Draw2D::QuadCount(), 9);
}

TEST_F(Batching, RectCornersRunClockwiseFromTheTopLeft) {
    Draw2D::Rect(a, {10, 20}, {30, 60}, {0.25f, 0.5f}, {0.75f, 1.0f}, Color::kRed);
    const std::vector<Vertex2D>& v = Draw2D::Batches().at(0).vertices;
    ASSERT_EQ(v.size(), 4u);
    // Y grows downwards, so (10, 20) is the top left corner and (30, 60) the bottom right; each uv
    // goes with its own corner.
    EXPECT_EQ(v[0].position, glm::vec2(10, 20));
    EXPECT_EQ(v[1].position, glm::vec2(30, 20));
    EXPECT_EQ(v[2].position, glm::vec2(30, 60));
    EXPECT_EQ(v[3].position, glm::vec2(10, 60));
    EXPECT_EQ(v[0].uv, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(v[2].uv, glm::vec2(0.75f, 1.0f));
    EXPECT_EQ(v[3].color, Color::kRed);
}

TEST_F(Batching, NestedClipsIntersectAndEmptyOnesDropTheirQuads) {
    Draw2D::PushClip({100, 100}, {0, 0});  // corners in any order
    // The first clip spans 0 to 100 both ways once its corners are sorted, so the overlap runs
    // from (50, 20) to (100, 80).
    Draw2D::PushClip({50, 20}, {300, 80});
    Square(a, 0);
    // A reference into the batch list, so it is read before more drawing can change that list.
    const Draw2D::Batch& inner = Draw2D::Batches().back();
    EXPECT_EQ(inner.clipMin, glm::vec2(50, 20));
    EXPECT_EQ(inner.clipMax, glm::vec2(100, 80));
    Draw2D::PushClip({200, 200}, {300, 300});  // outside the enclosing clip
    Square(a, 10);
    Draw2D::PopClip();
    Draw2D::PopClip();
    Draw2D::PopClip();
    // Only the first square counts; the second was submitted while the clip was empty.
    EXPECT_EQ(Draw2D::QuadCount(), 1);

    LogCapture log;
    // The three pushes are already matched by three pops, so this one finds nothing to remove.
    Draw2D::PopClip();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PopClip"));
}

TEST_F(Batching, AnUnbalancedClipEndsWithTheFrame) {
    Draw2D::PushClip({0, 0}, {5, 5});
    // Capturing starts after the push, so the warning can only come from Clear.
    LogCapture log;
    Draw2D::Clear();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "clip"));
    Square(a, 0);
    EXPECT_FALSE(Draw2D::Batches().back().clipped);
}

// Headless nothing draws the batches: a new frame starts them afresh instead of piling up.
TEST_F(Batching, BatchesOfAnUndrawnFrameAreDroppedNextFrame) {
    World world;
    world.Frame(0.016f);
    Square(a, 0);
    Square(a, 10);
    EXPECT_EQ(Draw2D::QuadCount(), 2);
    world.Frame(0.016f);
    Square(b, 0);
    // One rather than three: the squares of the earlier frame are gone. The count is taken after a
    // new square, so the test does not fix the moment at which they are dropped.
    EXPECT_EQ(Draw2D::QuadCount(), 1);
    ASSERT_EQ(Draw2D::Batches().size(), 1u);
    EXPECT_EQ(Draw2D::Batches()[0].texture, b);
}

TEST(Textures, BadPixelsFallBackAndAreLogged) {
    {
        LogCapture log;
        // A 2x2 RGBA image needs 16 bytes. With 15 the caller still gets a texture, a single
        // opaque white pixel, not null.
        auto t = Texture::FromRGBA(2, 2, std::vector<uint8_t>(15, 0));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), 1);
        EXPECT_EQ(t->pixels(), std::vector<uint8_t>(4, 255));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "2x2 with 15 bytes"));
    }
    auto t = Texture::FromRGBA(1, 2, std::vector<uint8_t>(8, 7));
    {
        LogCapture log;
        // A refused call must leave both the old size and the old pixels in place, which is
        // checked after the capture ends.
        t->SetPixels(0, 3, {});
        EXPECT_TRUE(log.Contains(LogLevel::Error, "SetPixels"));
    }
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->pixels(), std::vector<uint8_t>(8, 7));
    // Also 8 bytes, but 2x1 instead of 1x2, so the size has to come from the arguments.
    t->SetPixels(2, 1, std::vector<uint8_t>(8, 9));
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->pixels(), std::vector<uint8_t>(8, 9));
    // No GL context headless: no GPU copy is ever attempted.
    EXPECT_EQ(t->GlName(), 0u);
    EXPECT_FALSE(t->bottomUp());
}

TEST(Textures, MissingFilesAreLoggedWithTheirPath) {
    LogCapture log;
    EXPECT_EQ(Texture::Load("sprites/does_not_exist.png"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sprites/does_not_exist.png"));
}

TEST(Textures, OneMissingFileIsReportedOnceHoweverOftenItIsAsked) {
    LogCapture log;
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Texture::Load("icons/shared_but_missing.png"), nullptr);
    }
    EXPECT_EQ(Texture::Load("icons/another_missing.png"), nullptr);
    // Sixteen loads of two paths give two records. No other test here uses these paths, so an
    // earlier report cannot shorten the count. The assertion also guards the indexing below.
    ASSERT_EQ(log.Records().size(), 2u);
    EXPECT_NE(log.Records()[0].text.find("shared_but_missing"), std::string::npos);
    EXPECT_NE(log.Records()[1].text.find("another_missing"), std::string::npos);
}

TEST(RenderTextures, ClampTheirSizeAndRefuseToReadHeadless) {
    LogCapture log;
    // Sizes are clamped to 1..8192 instead of refused, so the result is still usable.
    auto rt = RenderTexture::Create(0, 9000);
    EXPECT_EQ(rt->width(), 1);
    EXPECT_EQ(rt->height(), 8192);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "width 0"));
    EXPECT_TRUE(rt->colorTexture()->bottomUp());
    EXPECT_EQ(rt->colorTexture()->width(), 1);

    auto copy = rt->Clone();
    EXPECT_NE(copy, rt);
    // A clone takes the size but has a colour texture of its own.
    EXPECT_NE(copy->colorTexture(), rt->colorTexture());
    EXPECT_EQ(copy->height(), 8192);

    rt->SetSize(64, 32);
    // Asks for the colour texture again after the resize instead of keeping a pointer from before
    // it.
    EXPECT_EQ(rt->colorTexture()->height(), 32);
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(rt->ReadPixels(pixels));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "headless"));
    EXPECT_EQ(rt->Framebuffer(), 0u);
}

}  // namespace
}  // namespace engine
