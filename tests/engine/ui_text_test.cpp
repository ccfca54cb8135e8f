// Text labels: "{0}" formatting, inline sprite tags in the draw list, and plain text that is never
// read as markup.
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "tests/engine/EngineFixture.h"

#include <string>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// A fixture in which Label() puts one text component on a fresh canvas and Drawn() runs a frame
// and hands back what the canvas queued for drawing. The tests set a string on the component, then
// compare the component's own state with the text and inline sprites in the draw list.
class TextTest : public EngineTest {
protected:
    Text* Label() {
        GameObject* canvas = CreateUIObject("canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = CreateUIObject("label", &canvas->transform());
        go->transformAs<RectTransform>()->SetSizeDelta({300, 40});
        return go->AddComponent<Text>();
    }
    // Expects a single draw item, so a test should call Label() once. The result refers to the
    // list's own entry: read it before running another frame.
    const CanvasDraw& Drawn() {
        Frame();
        const auto& items = RenderModule::Get().drawList().canvas;
        EXPECT_EQ(items.size(), 1u);
        return items.at(0);
    }
};

} // namespace

TEST_F(TextTest, FormatFillsPlaceholdersAndABadPatternShowsAsItIs) {
    Text* t = Label();
    t->SetTextFormat("x{0} / {1}", 5, 40);
    EXPECT_EQ(t->text(), "x5 / 40");
    t->SetTextFormat("{0:02}:{1:02}", 3, 7);
    EXPECT_EQ(t->text(), "03:07");
    // There is no argument for {2}, so the whole pattern stays, {0} included, and one error is
    // logged.
    t->SetTextFormat("{0} {2}", 1);
    EXPECT_EQ(t->text(), "{0} {2}");
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(TextTest, SpriteTagsBecomePicturesAtTheirPlaceInTheDrawnText) {
    Text* t = Label();
    Sprite* coin = Sprite::MakeCircle("coin", 1);
    Sprite* star = Sprite::MakeCircle("star", 1);
    t->SetSpriteAsset({coin, star});
    t->SetTextFormat("+{0} <sprite=0> and <b>{1}</b><sprite index=1><sprite=7>", 250, 3);
    const CanvasDraw& d = Drawn();
    EXPECT_EQ(d.text, "+250  and 3");
    ASSERT_EQ(d.inlineSprites.size(), 3u);
    // The tag is cut out after "+250 ", which is five characters; the spaces on both sides of it
    // stay.
    EXPECT_EQ(d.inlineSprites[0].offset, 5u);
    EXPECT_EQ(d.inlineSprites[0].sprite.get(), coin);
    EXPECT_EQ(d.inlineSprites[1].offset, d.text.size());
    EXPECT_EQ(d.inlineSprites[1].sprite.get(), star);
    // The asset holds two sprites, so index 7 keeps its entry but has a null sprite.
    EXPECT_EQ(d.inlineSprites[2].index, 7);
    EXPECT_EQ(d.inlineSprites[2].sprite.get(), nullptr) << "no picture 7: nothing is drawn for it";
}

TEST_F(TextTest, PlainTextKeepsMarkupAsTyped) {
    Text* t = Label();
    t->SetPlainText("1.2.3 <sprite=0> <color=red>new</color>");
    EXPECT_FALSE(t->richText());
    EXPECT_TRUE(t->inlineSprites().empty());
    const CanvasDraw& d = Drawn();
    EXPECT_EQ(d.text, "1.2.3 <sprite=0> <color=red>new</color>");
    EXPECT_TRUE(d.inlineSprites.empty());
}
