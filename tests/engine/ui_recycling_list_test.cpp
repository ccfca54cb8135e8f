// Scroll views and the recycling list and grid: only the visible cells exist, each bound to the
// item it shows, while scrolling by drag or by code and when the count changes.
#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/ui/GridCategories.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "tests/engine/EngineFixture.h"

#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// Drives a recycling list inside a scroll view and checks which item indices have cells, what
// those cells show and where they sit. Build wires the view, its content, a cell template and the
// two callbacks; a test then sets the count and scrolls by offset, by queued pointer input or by
// resizing the view. The bind callback writes the item index into the cell's label, so a reused
// cell with stale content shows up through Label. The created and binds counters tell reuse apart
// from new cells and repeated binding.
class RecyclingListTest : public EngineTest {
protected:
    // A 400 x 300 scroll view at the screen centre (top edge at y 690) with a list of 50-unit
    // rows; each bind writes "row N" into the cell's label.
    void Build(int cellsPerRow = 1, Vec2 cellSize = {0, 0}, Vec2 spacing = {}) {
        GameObject* canvas = CreateUIObject("canvas");
        canvas->AddComponent<Canvas>();
        GameObject* view = CreateUIObject("scroll", &canvas->transform());
        // The view stays inactive while it is wired, so the list becomes active at the end of
        // Build with its template, sizes and callbacks already set.
        view->SetActive(false);
        view->transformAs<RectTransform>()->SetSizeDelta({400, 300});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        // Without inertia a drag leaves the content exactly where the pointer released it, which
        // the exact offset checks rely on.
        scroll->inertia = false;
        auto* content = CreateUIObject("content", view->transformAs<RectTransform>())->transformAs<RectTransform>();
        scroll->SetContent(content);

        GameObject* row = Assets::CreateTemplateWith<RectTransform>("row");
        row->transformAs<RectTransform>()->SetSizeDelta({400, 50});
        row->AddComponent<Image>();
        GameObject* label = CreateUIObject("label", &row->transform());
        label->AddComponent<Text>();

        list = view->AddComponent<RecyclingListView>();
        list->cellTemplate = row;
        list->cellsPerRow = cellsPerRow;
        list->cellSize = cellSize;
        list->spacing = spacing;
        list->onCreateCell = [this](GameObject&) { ++created; };
        list->onBindCell = [this](GameObject& cell, int index) {
            ++binds;
            cell.GetComponentInChildren<Text>()->SetText("row " + std::to_string(index));
        };
        view->SetActive(true);
    }

    std::string Label(int index) const {
        GameObject* cell = list->CellFor(index);
        return cell ? cell->GetComponentInChildren<Text>()->text() : std::string("<none>");
    }
    // Screen y of a cell's top edge.
    float TopOf(int index) const { return list->CellFor(index)->transformAs<RectTransform>()->GetWorldCorners()[1].y; }

    static std::vector<int> Range(int first, int last) {
        std::vector<int> out;
        for (int i = first; i <= last; ++i) out.push_back(i);
        return out;
    }

    ScrollRect* scroll = nullptr;
    RecyclingListView* list = nullptr;
    int created = 0;
    int binds = 0;
};

} // namespace

TEST_F(RecyclingListTest, ScrollingAThousandRowsKeepsTheCellCountBoundedAndBindsByIndex) {
    Build();
    list->SetCount(1000);
    EXPECT_EQ(scroll->content()->sizeDelta().y, 50000.0f);
    // Six rows fill the viewport, plus one beyond each edge.
    EXPECT_EQ(list->VisibleIndices(), Range(0, 7));
    EXPECT_EQ(Label(3), "row 3");
    EXPECT_EQ(TopOf(0), 690.0f);

    // The jumps cover a part-row offset, a row boundary, the very end (50000 - 300) and a return
    // to the top, where the window is clamped to 0 and 999. At 120 the window is rows 1 to 9.
    for (float offset : {120.0f, 4000.0f, 33333.0f, 49700.0f, 10.0f}) {
        SCOPED_TRACE(offset);
        scroll->SetScrollOffset({0, offset});
        Frame();
        const int firstShown = static_cast<int>(offset / 50);
        const std::vector<int> visible = list->VisibleIndices();
        ASSERT_FALSE(visible.empty());
        EXPECT_EQ(visible.front(), std::max(0, firstShown - 1));
        EXPECT_EQ(visible.back(), std::min(999, static_cast<int>((offset + 300) / 50) + 1));
        for (int i : visible) EXPECT_EQ(Label(i), "row " + std::to_string(i));
        // Screen y grows upward, so scrolling raises the cells: at 120, row 2 has its top at 690 +
        // 120 - 100 = 710, 20 above the view's edge.
        EXPECT_NEAR(TopOf(firstShown), 690.0f + offset - 50.0f * static_cast<float>(firstShown), 1e-2f);
        // The window runs from firstShown - 1 to at most firstShown + 7, hence nine cells.
        EXPECT_LE(list->CreatedCellCount(), 9);
    }
    EXPECT_EQ(created, list->CreatedCellCount());
}

TEST_F(RecyclingListTest, DragScrollsTheContentAndOnlyRowsThatScrollInAreBound) {
    Build();
    list->SetCount(100);
    // SetCount has already bound the first eight rows, so the counter restarts to count the drag
    // alone.
    binds = 0;
    std::vector<Vec2> changes;
    scroll->onValueChanged.AddListener([&](Vec2 p) { changes.push_back(p); });
    Input::QueuePointerDown(0, {960, 500});
    Frame();
    Input::QueuePointerMove(0, {960, 560});
    Frame();
    Input::QueuePointerMove(0, {960, 620});
    Input::QueuePointerUp(0, {960, 620});
    Frame();
    EXPECT_EQ(scroll->scrollOffset().y, 120.0f) << "the content follows the pointer up";
    EXPECT_EQ(list->VisibleIndices(), Range(1, 9));
    EXPECT_EQ(binds, 2) << "rows 8 and 9 came in; rows 1 to 7 kept their cells";
    EXPECT_FALSE(changes.empty());
    // The normalized position is 1 at the top and falls by offset over scrollable height, here 120
    // / 4700.
    EXPECT_NEAR(changes.back().y, 1.0f - 120.0f / (5000.0f - 300.0f), 1e-5f);

    // The ends hold: a long drag down stops at the top.
    Input::QueuePointerDown(0, {960, 500});
    Frame();
    // Moving 400 down from offset 120 would give -280, so the offset is clamped to 0.
    Input::QueuePointerMove(0, {960, 100});
    Input::QueuePointerUp(0, {960, 100});
    Frame();
    EXPECT_EQ(scroll->scrollOffset().y, 0.0f);
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(RecyclingListTest, CountChangesResizeClampAndReuseCells) {
    Build();
    list->SetCount(1000);
    list->ScrollToEnd();
    EXPECT_EQ(scroll->scrollOffset().y, 50000.0f - 300.0f);
    EXPECT_EQ(list->VisibleIndices().back(), 999);
    const int cells = list->CreatedCellCount();

    list->SetCount(3);
    // Three rows are 150 high, less than the 300 viewport, so 0 is the one valid offset.
    EXPECT_EQ(scroll->scrollOffset().y, 0.0f) << "back inside the shorter list";
    EXPECT_EQ(list->VisibleIndices(), Range(0, 2));
    EXPECT_EQ(Label(2), "row 2");
    int activeCells = 0;
    // Pooled cells remain children of the content, so the active ones are counted rather than the
    // children.
    for (Transform* child : scroll->content()->children()) activeCells += child->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(activeCells, 3) << "cells without an item are hidden";

    list->SetCount(0);
    EXPECT_TRUE(list->VisibleIndices().empty());
    EXPECT_EQ(scroll->content()->sizeDelta().y, 0.0f);
    list->SetCount(500);
    EXPECT_EQ(list->VisibleIndices(), Range(0, 7));
    EXPECT_EQ(list->CreatedCellCount(), cells) << "no new cells for a list that shows the same rows";

    // Refresh binds every visible cell again, with the same indices.
    binds = 0;
    list->Refresh();
    EXPECT_EQ(binds, 8);
}

TEST_F(RecyclingListTest, GridFitsCellsPerRowAndScrollsByRows) {
    Build(0, {100, 100}, {10, 10});
    list->SetCount(100);
    // Passing 0 for cellsPerRow makes the list work it out from the width: (400 + 10) / 110 rounds
    // down to 3.
    EXPECT_EQ(list->CellsPerRow(), 3) << "three 100-unit cells with 10 between fit in 400";
    // 100 items at three per row fill 33 rows and leave one item for a 34th.
    EXPECT_EQ(list->RowCount(), 34);
    // Rows 0..3 (two full rows and a part, plus one below): items 0..11.
    EXPECT_EQ(list->VisibleIndices(), Range(0, 11));
    // Item 4 is row 1, column 1; the cell pitch is 110 both ways and y is negative going down.
    EXPECT_EQ(list->CellFor(4)->transformAs<RectTransform>()->anchoredPosition(), (Vec2{110, -110}));

    list->ScrollTo(50); // row 16
    // 50 / 3 gives row 16, whose top is aligned with the top of the viewport.
    EXPECT_EQ(scroll->scrollOffset().y, 16 * 110.0f);
    EXPECT_EQ(list->VisibleIndices(), Range(45, 59)); // rows 15..19
    // The label text carries the item index, not the grid row.
    EXPECT_EQ(Label(50), "row 50");
    // At most six rows are in the window at once, the two spare ones included: 6 x 3 = 18.
    EXPECT_LE(list->CreatedCellCount(), 18);

    // A smooth scroll gets there over its time.
    Tweener tw = list->SmoothScrollTo(0, 0.2f);
    // Half of the 0.2 duration: the content has left row 16 but not yet arrived.
    Frame(0.1f);
    EXPECT_GT(scroll->scrollOffset().y, 0.0f);
    Frame(0.1f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(scroll->scrollOffset().y, 0.0f);
    EXPECT_EQ(list->VisibleIndices(), Range(0, 11));
}

TEST_F(RecyclingListTest, InertiaCarriesTheContentOnAfterTheReleaseAndSlowsDown) {
    Build();
    scroll->inertia = true;
    list->SetCount(1000);
    Input::QueuePointerDown(0, {960, 500});
    Frame();
    for (int i = 1; i <= 3; ++i) {
        // One 30-unit move per frame gives the scroll view a steady motion to take its velocity
        // from.
        Input::QueuePointerMove(0, {960, 500.0f + 30.0f * static_cast<float>(i)});
        Frame();
    }
    Input::QueuePointerUp(0, {960, 590});
    Frame();
    const float atRelease = scroll->scrollOffset().y;
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 0.0f);
    Frame();
    EXPECT_GT(scroll->scrollOffset().y, atRelease);
    EXPECT_LT(scroll->velocity().y, speed);
    Frames(600);
    EXPECT_EQ(scroll->velocity().y, 0.0f) << "it comes to rest";
    // The window must have followed the glide too, with no pointer input moving it.
    EXPECT_EQ(list->VisibleIndices().front(), std::max(0, static_cast<int>(scroll->scrollOffset().y / 50) - 1));
}

TEST_F(RecyclingListTest, AResizedViewportRefitsTheGridAndReportsNewCellsPerRow) {
    Build(0, {100, 100}, {10, 10});
    list->SetCount(100);
    std::vector<int> reported;
    // Added after SetCount, so the listener sees later changes and not the first fit to three.
    list->onCellsPerRowChanged.AddListener([&](int n) { reported.push_back(n); });
    Frame();
    EXPECT_TRUE(reported.empty());

    // The view grows to 620 x 520 (a rotation, a new window size): five per row, more rows shown.
    scroll->gameObject().transformAs<RectTransform>()->SetSizeDelta({620, 520});
    Frame();
    // (620 + 10) / 110 rounds down to 5, reported once, not once per frame.
    EXPECT_EQ(reported, (std::vector<int>{5}));
    EXPECT_EQ(list->RowCount(), 20);
    EXPECT_EQ(scroll->content()->sizeDelta(), (Vec2{620, 20 * 110 - 10.0f}));
    // Rows 0..5 (four full rows and a part, plus one below): items 0..29, placed for five per row.
    EXPECT_EQ(list->VisibleIndices(), Range(0, 29));
    // Item 7 moves from row 2, column 1 to row 1, column 2: x = 2 x 110.
    EXPECT_EQ(list->CellFor(7)->transformAs<RectTransform>()->anchoredPosition(), (Vec2{220, -110}));
    EXPECT_EQ(Label(29), "row 29");
}

TEST(GridCategoriesTest, EachCategoryStartsARowUnderItsSeparatorsAndFillsItsLastRow) {
    using T = GridCell::Type;
    const auto cells = GridCategories::Flatten({4, 0, 3}, 3);
    std::string shape;
    // Encodes the flat list as one letter per cell, v for an item, f for a filler and s for the
    // rest, so the whole layout compares as a string.
    for (const GridCell& c : cells) shape += c.type == T::Valid ? 'v' : c.type == T::RowCompletion ? 'f' : 's';
    // Category 0: a separator row, 4 items, 2 fillers; category 1: its separator row only;
    // category 2: a separator row and one full row.
    EXPECT_EQ(shape, "sss" "vvvvff" "sss" "sss" "vvv");
    EXPECT_EQ(cells.size() % 3, 0u) << "every category ends on a row boundary";
    EXPECT_EQ(cells[6].category, 0);
    // Three separators come first, so cell 6 holds the fourth item of category 0; item numbers
    // restart in each category.
    EXPECT_EQ(cells[6].item, 3);
    EXPECT_EQ(cells[17].category, 2);
    EXPECT_EQ(cells[17].item, 2);
    // With one cell per row the separator row is a single cell: 1 + 2 items = 3, and no filler.
    EXPECT_EQ(GridCategories::Flatten({2}, 0).size(), 3u) << "zero cells per row counts as one";
}
