// Pictures inside a text, drawn by the SDL renderer into an offscreen software target: the
// picture sits in the line where its tag was, as tall as the text, with the text on both sides
// moved out of its way; a tag without a picture draws nothing.
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Eng;

namespace {

constexpr int kWidth = 400, kHeight = 80;

struct Pixel {
    int r, g, b;
};

Pixel At(const RasterImage& img, int x, int y) {
    const uint32_t p = img.pixels[static_cast<size_t>(y * img.width + x)];
    return {static_cast<int>((p >> 24) & 0xFF), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}
bool IsRed(Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool IsText(Pixel p) { return p.r > 120 && p.g > 120 && p.b > 120; } // white letters on black

// The box the red pixels cover (empty when there are none).
struct Box {
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};
Box RedBox(const RasterImage& img) {
    Box b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (IsRed(At(img, x, y))) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}
// Letter pixels in the columns [x0, x1), over the whole height.
int TextPixels(const RasterImage& img, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) n += IsText(At(img, x, y));
    return n;
}

struct Case {
    const char* name;
    std::string text;            // as drawn (tags already taken out)
    std::vector<size_t> offsets; // where the tags were
    std::vector<int> indices;    // the N of each tag; 0 is the red square, others are missing
    int alignment;               // 3: middle-left, 4: middle-centre
    bool red;                    // a picture is drawn
    bool textLeft, textRight;    // letters on each side of it
    bool atLeftEdge;             // it starts the line of a left-aligned text
};

class InlinePictureTest : public ::testing::TestWithParam<Case> {};

TEST_P(InlinePictureTest, PictureSitsInTheLineAtItsTag) {
    const Case& c = GetParam();
    Sdl::SdlOffscreen target(kWidth, kHeight);
    if (!target.renderer()->text().available()) GTEST_SKIP() << "no font installed";
    static Sprite* red = Sprite::MakeRect("inline-red", {1, 1}, Color(1, 0, 0, 1));

    DrawList list;
    CanvasDraw d;
    d.kind = CanvasDrawKind::Text;
    d.corners = {Vec2{10, 10}, Vec2{10, 70}, Vec2{390, 70}, Vec2{390, 10}};
    d.text = c.text;
    d.fontSize = 24;
    d.alignment = c.alignment;
    d.color = Color::white();
    for (size_t i = 0; i < c.offsets.size(); ++i)
        d.inlineSprites.push_back({c.offsets[i], c.indices[i], c.indices[i] == 0 ? Ref<Sprite>(red) : Ref<Sprite>()});
    list.canvas.push_back(d);
    target.renderer()->Draw(list);
    const RasterImage img = target.Capture();
    ASSERT_EQ(img.width, kWidth);

    const Box box = RedBox(img);
    ASSERT_EQ(!box.empty(), c.red);
    if (!c.red) {
        EXPECT_GT(TextPixels(img, 0, kWidth), 0) << "the text is still drawn";
        return;
    }
    // As tall as the line of a 24-pixel font, square (the sprite is), centred on the rect.
    EXPECT_NEAR(box.height(), 28, 4);
    EXPECT_NEAR(box.width(), box.height(), 2);
    EXPECT_NEAR((box.y0 + box.y1) / 2.0, kHeight / 2.0, 3);
    EXPECT_EQ(TextPixels(img, box.x0 + 1, box.x1), 0) << "no letter is drawn over the picture";
    EXPECT_EQ(TextPixels(img, 0, box.x0) > 0, c.textLeft);
    EXPECT_EQ(TextPixels(img, box.x1 + 1, kWidth) > 0, c.textRight);
    if (c.atLeftEdge) {
        EXPECT_NEAR(box.x0, 10, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InlinePictureTest,
    ::testing::Values(Case{"between_words", "+250  coins", {5}, {0}, 3, true, true, true, false},
                      Case{"first_centred", " x3", {0}, {0}, 4, true, false, true, false},
                      Case{"first_left", "Wood", {0}, {0}, 3, true, false, true, true},
                      Case{"last", "Reward", {6}, {0}, 4, true, true, false, false},
                      Case{"missing_index", "+250  coins", {5}, {7}, 3, false, true, true, false},
                      Case{"missing_and_present", "a  b", {1, 2}, {9, 0}, 4, true, true, true, false},
                      Case{"offset_past_the_end", "ab", {40}, {0}, 3, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InlinePictureWrapTest, AWrappedTextKeepsEveryLineInsideItsWidth) {
    Sdl::SdlOffscreen target(kWidth, 200);
    if (!target.renderer()->text().available()) GTEST_SKIP() << "no font installed";
    static Sprite* red = Sprite::MakeRect("inline-red-wrap", {1, 1}, Color(1, 0, 0, 1));
    DrawList list;
    CanvasDraw d;
    d.kind = CanvasDrawKind::Text;
    d.corners = {Vec2{0, 0}, Vec2{0, 200}, Vec2{120, 200}, Vec2{120, 0}};
    d.text = "one two three four five six seven";
    d.fontSize = 20;
    d.alignment = 0;
    d.wrap = true;
    d.inlineSprites.push_back({8, 0, Ref<Sprite>(red)});
    list.canvas.push_back(d);
    target.renderer()->Draw(list);
    const RasterImage img = target.Capture();
    EXPECT_EQ(TextPixels(img, 121, kWidth), 0) << "words past the width go to the next line";
    const Box box = RedBox(img);
    ASSERT_FALSE(box.empty());
    EXPECT_LE(box.x1, 120);
    int below = 0; // the text goes on over more lines under the picture's
    for (int y = box.y1 + 1; y < img.height; ++y)
        for (int x = 0; x < 120; ++x) below += IsText(At(img, x, y));
    EXPECT_GT(below, 0);
}

} // namespace
