// Tweens of canvas components: fades, colours, fills, rect sizes and positions, the counter.
#include "engine/tween/UITweens.h"
#include "engine/ui/UI.h"
#include "tests/engine/EngineFixture.h"

#include <functional>
#include <string>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// The tests start a tween on a component, step the engine by fixed frame times and read the
// component back. NewUi() supplies the objects, all under one shared canvas, and linear easing
// makes the expected values plain fractions of the way from start to end.
class UiTweensTest : public EngineTest {
protected:
    // The canvas is made on the first call and reused afterwards, so the objects of several cases
    // sit side by side in one test.
    GameObject* NewUi(const char* name = "panel") {
        if (!_canvas) {
            GameObject* c = CreateUIObject("canvas");
            c->AddComponent<Canvas>();
            _canvas = c;
        }
        return CreateUIObject(name, &_canvas->transform());
    }
    GameObject* _canvas = nullptr;
};

} // namespace

TEST_F(UiTweensTest, EachTargetMovesFromItsCapturedValueToTheEnd) {
    // One row of the table: the start, middle and end are the values read after 0, 0.5 and 1
    // second of a one-second tween.
    struct Case {
        const char* name;
        // Makes the tween (to the end value) and reads the tweened value as one float.
        std::function<Tweener(GameObject&)> make;
        std::function<float(GameObject&)> read;
        float start, middle, end;
    };
    const Case cases[] = {
        {"canvas group alpha",
         [](GameObject& go) {
             auto* g = go.AddComponent<CanvasGroup>();
             // The start value is set before the tween is made, because the tween takes its start
             // from the component and is given just the end.
             g->SetAlpha(0.2f);
             return Tween::DOFade(*g, 1.0f, 1.0f);
         },
         [](GameObject& go) { return go.GetComponent<CanvasGroup>()->alpha(); }, 0.2f, 0.6f, 1.0f},
        {"image alpha keeps the rgb",
         [](GameObject& go) {
             auto* i = go.AddComponent<Image>();
             i->SetColor({0.5f, 0.25f, 1, 1});
             return Tween::DOFade(*i, 0.0f, 1.0f);
         },
         [](GameObject& go) {
             const Color c = go.GetComponent<Image>()->color();
             // These checks run on every read, so a fade that touched red or green would fail at
             // the start, middle or end.
             EXPECT_EQ(c.r, 0.5f);
             EXPECT_EQ(c.g, 0.25f);
             return c.a;
         },
         1.0f, 0.5f, 0.0f},
        {"text colour",
         [](GameObject& go) {
             auto* t = go.AddComponent<Text>();
             t->SetColor({0, 0, 0, 1});
             return Tween::DOColor(*t, {1, 1, 1, 1}, 1.0f);
         },
         [](GameObject& go) { return go.GetComponent<Text>()->color().g; }, 0.0f, 0.5f, 1.0f},
        {"image fill",
         [](GameObject& go) {
             auto* i = go.AddComponent<Image>();
             i->SetFillAmount(1);
             return Tween::DOFillAmount(*i, 0.0f, 1.0f);
         },
         [](GameObject& go) { return go.GetComponent<Image>()->fillAmount(); }, 1.0f, 0.5f, 0.0f},
        {"rect size",
         [](GameObject& go) {
             auto* r = go.transformAs<RectTransform>();
             r->SetSizeDelta({100, 40});
             return Tween::DOSizeDelta(*r, {300, 40}, 1.0f);
         },
         [](GameObject& go) { return go.transformAs<RectTransform>()->sizeDelta().x; }, 100.0f, 200.0f, 300.0f},
        {"anchored position",
         [](GameObject& go) {
             auto* r = go.transformAs<RectTransform>();
             r->SetAnchoredPosition({-50, 0});
             return Tween::DOAnchorPos(*r, {50, 0}, 1.0f);
         },
         [](GameObject& go) { return go.transformAs<RectTransform>()->anchoredPosition().x; }, -50.0f, 0.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = NewUi(c.name);
        Tweener tw = c.make(*go);
        // Set before the first frame, so that half the time gives half the distance.
        tw.SetEase(Ease::Linear);
        EXPECT_NEAR(c.read(*go), c.start, 1e-5f);
        // Two frames of 0.25 s reach 0.5 s of 1 s: the canvas group alpha is then 0.2 + 0.5 * 0.8
        // = 0.6.
        Frames(2, 0.25f);
        EXPECT_NEAR(c.read(*go), c.middle, 1e-4f);
        Frames(2, 0.25f);
        // Compared exactly, unlike the middle: the last step must land on the end value itself,
        // with no rounding left over.
        EXPECT_EQ(c.read(*go), c.end);
        EXPECT_TRUE(tw.IsComplete());
    }
}

TEST_F(UiTweensTest, CounterWritesWholeNumbersThroughTheFormatAndEndsExactly) {
    GameObject* go = NewUi("label");
    auto* text = go->AddComponent<Text>();
    // The counter starts from the number passed to it, so this text plays no part and is
    // overwritten.
    text->SetText("x");
    Tween::DOCounter(*text, 0, 1000, 1.0f, [](int64_t v) { return "+" + std::to_string(v); }).SetEase(Ease::Linear);
    // A quarter of the way from 0 to 1000 is 250, which the format function turns into "+250".
    Frame(0.25f);
    EXPECT_EQ(text->text(), "+250");
    Frames(2, 0.25f);
    EXPECT_EQ(text->text(), "+750");
    Frame(0.25f);
    EXPECT_EQ(text->text(), "+1000");
    // Counting down, without a format.
    Tween::DOCounter(*text, 10, 0, 1.0f).SetEase(Ease::Linear);
    // After 0.6 s of 1 s the count has gone from 10 down by 6, which leaves 4.
    Frames(2, 0.3f);
    EXPECT_EQ(text->text(), "4");
}

TEST_F(UiTweensTest, DestroyedComponentKillsItsTweenWithoutTouchingIt) {
    GameObject* go = NewUi();
    auto* g = go->AddComponent<CanvasGroup>();
    Tweener tw = Tween::DOFade(*g, 0.0f, 1.0f);
    Frame(0.1f);
    Destroy(go);
    Frame(0.1f);
    // The second frame after Destroy gives the tween a chance to update when its component is
    // already gone.
    Frame(0.1f);
    EXPECT_FALSE(tw.IsActive());
    // A killed tween is inactive but does not count as complete, so the two states must be told
    // apart.
    EXPECT_FALSE(tw.IsComplete());
    EXPECT_EQ(log.Count(LogType::Error), 0);
}
