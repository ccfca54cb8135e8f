// Layout groups, layout elements and content-size fitters, applied in the frame's canvas update.
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UI.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/EngineFixture.h"

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// Builds small UI trees under a canvas, runs the frame's canvas update and checks the sizes and
// positions that layout components leave behind. Each test makes its group with Root and the
// children with Box, sets component fields, then calls Frame before reading results. Positions go
// through TopLeft, so the expected values are plain sums of padding, sizes and gaps.
class LayoutTest : public EngineTest {
protected:
    // The measurer belongs to the Text class, not to one label, so it is emptied here; otherwise
    // the grid test's lambda would still measure text in later tests.
    void TearDown() override { Text::SetMeasurer({}); }

    RectTransform* Box(const char* name, Transform* parent, Vec2 size) {
        auto* rt = CreateUIObject(name, parent)->transformAs<RectTransform>();
        rt->SetSizeDelta(size);
        return rt;
    }
    RectTransform* Root(Vec2 size) {
        GameObject* canvas = CreateUIObject("canvas");
        canvas->AddComponent<Canvas>();
        return Box("group", &canvas->transform(), size);
    }
    // Top-left corner of a rect in its parent's top-left space (y down).
    static Vec2 TopLeft(const RectTransform& rt) {
        // The cast is unchecked, so the parent must be a RectTransform. Each rect() is relative to
        // its own pivot with y up, which is why the child's top is subtracted from the parent's
        // top. With centred pivots, a 100-wide child at local x 0 in a 300-wide parent gives 0 -
        // 50 + 150 = 100.
        const auto* parent = static_cast<const RectTransform*>(rt.parent());
        const Rect p = parent->rect();
        const Vec3 lp = rt.localPosition();
        const Rect r = rt.rect();
        return {lp.x + r.x - p.x, (p.y + p.height) - (lp.y + r.y + r.height)};
    }
};

} // namespace

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndAFitterSizesTheGroupToThem) {
    RectTransform* group = Root({300, 10});
    auto* v = group->gameObject().AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 10, 5, 15};
    v->spacing = 4;
    v->childAlignment = TextAnchor::UpperCenter;
    RectTransform* a = Box("a", group, {100, 40});
    RectTransform* hidden = Box("hidden", group, {100, 1000});
    hidden->gameObject().SetActive(false);
    RectTransform* b = Box("b", group, {200, 60});
    RectTransform* free = Box("free", group, {50, 50});
    free->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    free->SetAnchoredPosition({7, 7});
    auto* fit = group->gameObject().AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frame();

    EXPECT_EQ(group->sizeDelta().y, 5 + 40 + 4 + 60 + 15.0f) << "inactive and ignored children do not count";
    EXPECT_EQ(TopLeft(*a), (Vec2{100, 5})) << "centred across the 280 inner width";
    // Across: 10 + (280 - 200) / 2 = 50. Down: 5 + 40 + 4 = 49, so the hidden child adds neither
    // height nor a gap.
    EXPECT_EQ(TopLeft(*b), (Vec2{50, 49}));
    EXPECT_EQ(free->anchoredPosition(), (Vec2{7, 7}));

    // A child that shows up later is placed in the next canvas update.
    hidden->gameObject().SetActive(true);
    // Now 20 high, it takes its sibling place between a and b and pushes b down from 49 to 73.
    hidden->SetSizeDelta({100, 20});
    Frame();
    EXPECT_EQ(TopLeft(*b), (Vec2{50, 5 + 40 + 4 + 20 + 4.0f}));
    EXPECT_EQ(group->sizeDelta().y, 5 + 40 + 4 + 20 + 4 + 60 + 15.0f);
}

TEST_F(LayoutTest, ControlledRowSharesTheSpaceLeftByFlexibleSizes) {
    RectTransform* group = Root({400, 50});
    auto* h = group->gameObject().AddComponent<HorizontalLayoutGroup>();
    h->childControlWidth = true;
    h->childControlHeight = true;
    h->childForceExpandWidth = true;
    h->childForceExpandHeight = true;
    h->spacing = 10;
    RectTransform* fixed = Box("fixed", group, {1, 1});
    auto* fe = fixed->gameObject().AddComponent<LayoutElement>();
    fe->preferredWidth = 80;
    // A flexible width of 0 holds this child at its preferred 80 even though childForceExpandWidth
    // is on.
    fe->flexibleWidth = 0;
    RectTransform* one = Box("one", group, {1, 1});
    one->gameObject().AddComponent<LayoutElement>()->flexibleWidth = 1;
    RectTransform* three = Box("three", group, {1, 1});
    three->gameObject().AddComponent<LayoutElement>()->flexibleWidth = 3;
    Frame();
    // 400 - 80 - 2 x 10 = 300 left over, shared 1 : 3.
    EXPECT_EQ(fixed->sizeDelta(), (Vec2{80, 50}));
    EXPECT_EQ(one->sizeDelta(), (Vec2{75, 50}));
    EXPECT_EQ(three->sizeDelta(), (Vec2{225, 50}));
    EXPECT_EQ(TopLeft(*three), (Vec2{80 + 10 + 75 + 10.0f, 0}));
}

TEST_F(LayoutTest, GridFillsRowsAndARowWithAHeaderFitsItsText) {
    RectTransform* group = Root({350, 10});
    auto* g = group->gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 5};
    auto* fit = group->gameObject().AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* cells[7];
    for (int i = 0; i < 7; ++i) cells[i] = Box("cell", group, {1, 1});
    Frame();
    // (350 + 10) / (100 + 10) rounds down to 3: three cells need 320, a fourth would need 430.
    EXPECT_EQ(g->ColumnCount(), 3);
    EXPECT_EQ(TopLeft(*cells[4]), (Vec2{110, 85}));
    EXPECT_EQ(cells[6]->sizeDelta(), (Vec2{100, 80}));
    EXPECT_EQ(group->sizeDelta().y, 3 * 80 + 2 * 5.0f);

    // A header row: a vertical group fitted to its content, holding a label.
    Text::SetMeasurer([](const std::string& text, float size, bool) {
        // Fixed arithmetic replaces font metrics: "Weapon" at size 20 measures 6 x 20 = 120 wide
        // and 40 high.
        return Vec2{static_cast<float>(text.size()) * size, size * 2};
    });
    RectTransform* row = Box("row", group->parent(), {350, 0});
    auto* v = row->gameObject().AddComponent<VerticalLayoutGroup>();
    // The header box starts with no height, so the group must write the label's measured 40 into
    // it; the fitter then gives the row the same height.
    v->childControlHeight = true;
    row->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* header = Box("header", row, {350, 0});
    auto* label = header->gameObject().AddComponent<Text>();
    label->SetFontSize(20);
    label->SetText("Weapon");
    Frame();
    EXPECT_EQ(header->sizeDelta().y, 40.0f);
    EXPECT_EQ(row->sizeDelta().y, 40.0f);
    header->gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(row->sizeDelta().y, 0.0f) << "without its header the row shrinks";
}
