/*
 * Maps a scroll offset to a range of item indices and keeps one pooled cell on each index in that
 * range. UpdateCells does this work; SetCount, Refresh, the scroll calls and LateUpdate all end in
 * it. It records the offset, viewport size and cells per row it used, and LateUpdate compares
 * against those to decide whether anything has to be done. When sizes change the order matters:
 * resize the content, clamp the offset to it, then update the cells. A pooled cell with index -1
 * shows nothing and waits for reuse.
 */
#include "engine/ui/RecyclingListView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace Eng {

ScrollRect* RecyclingListView::Scroll() const {
    if (ScrollRect* s = scrollRect.get()) return s;
    return gameObject().GetComponent<ScrollRect>();
}

void RecyclingListView::Awake() {
    if (GameObject* t = cellTemplate.get(); t && !t->isTemplate() && t->activeSelf()) t->SetActive(false);
}

Vec2 RecyclingListView::CellSize() const {
    Vec2 size = cellSize;
    if (size.x <= 0 || size.y <= 0) {
        Vec2 templateSize{100, 100};
        if (GameObject* t = cellTemplate.get())
            if (auto* rt = t->transformAs<RectTransform>()) templateSize = rt->rect().size();
        if (size.x <= 0) size.x = templateSize.x;
        if (size.y <= 0) size.y = templateSize.y;
    }
    // At least one unit per axis, so a template without extent still gives cells that take up
    // room.
    return {std::max(1.0f, size.x), std::max(1.0f, size.y)};
}

int RecyclingListView::CellsPerRow() const {
    if (cellsPerRow > 0) return cellsPerRow;
    ScrollRect* s = Scroll();
    RectTransform* v = s ? s->viewport() : nullptr;
    if (!v) return 1;
    const float width = v->rect().width - padding.left - padding.right;
    const float pitch = CellSize().x + spacing.x;
    // n cells need n widths but only n - 1 gaps, so one gap is added to the width before dividing.
    // Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3, where 320 / 110 would give
    // 2.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / pitch)));
}

int RecyclingListView::RowCount() const {
    const int perRow = CellsPerRow();
    // Rounds up so that a partly filled last row counts: 10 items at 3 per row give 12 / 3 = 4
    // rows.
    return (_count + perRow - 1) / perRow;
}

float RecyclingListView::RowOffset(int index) const {
    const int row = std::max(0, index) / CellsPerRow();
    return padding.top + static_cast<float>(row) * (CellSize().y + spacing.y);
}

void RecyclingListView::ResizeContent() {
    ScrollRect* s = Scroll();
    RectTransform* content = s ? s->content() : nullptr;
    if (!content) return;
    const Vec2 cell = CellSize();
    const int perRow = CellsPerRow();
    const int rows = RowCount();
    const float rowsWidth = padding.left + padding.right + static_cast<float>(perRow) * cell.x +
                            static_cast<float>(perRow - 1) * spacing.x;
    const float viewportWidth = s->viewport() ? s->viewport()->rect().width : rowsWidth;
    const float height = padding.top + padding.bottom + static_cast<float>(rows) * cell.y +
                         static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    content->SetSizeDelta({std::max(rowsWidth, viewportWidth), height});
}

void RecyclingListView::SetCount(int count) {
    _count = std::max(0, count);
    // Must come before the offset is set again, because the clamp reads the content's new size.
    ResizeContent();
    if (ScrollRect* s = Scroll()) s->SetScrollOffset(s->scrollOffset()); // back inside a shorter list
    UpdateCells(true);
}

void RecyclingListView::Refresh() { UpdateCells(true); }

void RecyclingListView::ScrollTo(int index) {
    ScrollRect* s = Scroll();
    if (!s) return;
    s->StopMovement();
    s->SetScrollOffset({s->scrollOffset().x, RowOffset(index)});
    UpdateCells(false);
}

Tweener RecyclingListView::SmoothScrollTo(int index, float seconds) {
    ScrollRect* s = Scroll();
    if (!s) return {};
    s->StopMovement();
    // Limited at the start, since SetScrollOffset would clamp anyway: a target past the end would
    // bring the motion to a halt before the tween's time is up.
    const float target = std::min(RowOffset(index), s->maxScrollOffset().y);
    const Ref<RecyclingListView> self(this);
    return Tween::To<float>(
        Ref<Object>(self), [self] { return self->Scroll() ? self->Scroll()->scrollOffset().y : 0.0f; },
        [self](float y) {
            if (ScrollRect* sr = self->Scroll()) {
                sr->SetScrollOffset({sr->scrollOffset().x, y});
                self->UpdateCells(false);
            }
        },
        target, seconds);
}

void RecyclingListView::ScrollToEnd() { ScrollTo(std::max(0, _count - 1)); }

GameObject* RecyclingListView::CellFor(int index) const {
    // The test for index >= 0 keeps a request for -1 from matching a cell that waits for reuse.
    for (const Cell& c : _cells.value)
        if (c.index == index && index >= 0) return c.go.get();
    return nullptr;
}

std::vector<int> RecyclingListView::VisibleIndices() const {
    std::vector<int> out;
    for (const Cell& c : _cells.value)
        if (c.index >= 0 && c.go) out.push_back(c.index);
    std::sort(out.begin(), out.end());
    return out;
}

void RecyclingListView::LateUpdate() {
    ScrollRect* s = Scroll();
    RectTransform* v = s ? s->viewport() : nullptr;
    if (!v) return;
    if (v->rect().size() != _lastViewport) {
        _lastViewport = v->rect().size();
        const int perRow = CellsPerRow();
        // Worked out before UpdateCells overwrites _lastPerRow. The value is 0 until the first
        // update, so the first layout raises no event.
        const bool rowsChanged = _lastPerRow != 0 && perRow != _lastPerRow;
        ResizeContent();
        s->SetScrollOffset(s->scrollOffset());
        UpdateCells(true);
        if (rowsChanged) onCellsPerRowChanged.Invoke(perRow);
        return;
    }
    if (s->scrollOffset().y != _lastOffset) UpdateCells(false);
}

// Returns a reference into the cell vector. The next call may grow the vector and invalidate it,
// so finish with one cell before taking another.
RecyclingListView::Cell& RecyclingListView::TakeCell(std::vector<size_t>& freeCells) {
    auto& cells = _cells.value;
    while (!freeCells.empty()) {
        const size_t i = freeCells.back();
        freeCells.pop_back();
        // Entries whose object has been destroyed since the list was built are passed over.
        if (cells[i].go) return cells[i];
    }
    ScrollRect* s = Scroll();
    GameObject* copy = Instantiate(*cellTemplate, s->content());
    cells.push_back({Ref<GameObject>(copy), -1});
    if (onCreateCell) onCreateCell(*copy);
    return cells.back();
}

void RecyclingListView::Place(Cell& cell, int index) {
    cell.index = index;
    GameObject& go = *cell.go;
    if (auto* rt = go.transformAs<RectTransform>()) {
        const Vec2 size = CellSize();
        const int perRow = CellsPerRow();
        const int row = index / perRow, col = index % perRow;
        // Anchors and pivot at the top-left make positions run right and down from the content's
        // corner, hence the negated y. Index 7 at 3 per row is row 2, column 1; with 100 x 50
        // cells, spacing 10 and no padding it lands at (110, -120).
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition({padding.left + static_cast<float>(col) * (size.x + spacing.x),
                                 -(padding.top + static_cast<float>(row) * (size.y + spacing.y))});
    }
    // Switched on only after it has been placed, so a reused cell does not become active at its
    // old position.
    if (!go.activeSelf()) go.SetActive(true);
}

void RecyclingListView::Bind(Cell& cell) {
    if (onBindCell && cell.go) onBindCell(*cell.go, cell.index);
}

void RecyclingListView::UpdateCells(bool rebind) {
    ScrollRect* s = Scroll();
    RectTransform* v = s ? s->viewport() : nullptr;
    if (!s || !v || !s->content() || !cellTemplate) return;
    auto& cells = _cells.value;
    // Has to happen before the positions below are collected, since erasing shifts the entries. It
    // also lets the loop use c.go without a check.
    std::erase_if(cells, [](const Cell& c) { return !c.go; }); // cells someone else destroyed

    const float offset = s->scrollOffset().y;
    _lastOffset = offset;
    _lastViewport = v->rect().size();
    const int perRow = CellsPerRow();
    _lastPerRow = perRow;
    const int rows = RowCount();
    const float pitch = CellSize().y + spacing.y;
    int first = 0, last = -1;
    if (rows > 0) {
        // With offset 250, no padding, pitch 60, a viewport 200 high and one extra row, the first
        // row is 4 - 1 = 3 and the last is 7 + 1 = 8. At 3 cells per row that is items 9 to 26,
        // cut to the item count.
        const int firstRow = std::max(0, static_cast<int>(std::floor((offset - padding.top) / pitch)) - extraRows);
        const int lastRow =
            std::min(rows - 1, static_cast<int>(std::floor((offset + v->rect().height - padding.top) / pitch)) + extraRows);
        first = firstRow * perRow;
        last = std::min(_count - 1, (lastRow + 1) * perRow - 1);
    }

    // Cells whose item left the range wait for reuse.
    std::vector<size_t> freeCells;
    // Maps each index in the range to its cell's position in the vector, or -1. Positions are
    // stored instead of pointers because TakeCell may reallocate the vector. An empty list has
    // first 0 and last -1, so the map is empty.
    std::vector<int> cellOf(static_cast<size_t>(std::max(0, last - first + 1)), -1);
    for (size_t i = 0; i < cells.size(); ++i) {
        Cell& c = cells[i];
        // The last condition lets one cell keep an index; a second with the same index is freed.
        if (c.index >= first && c.index <= last && cellOf[static_cast<size_t>(c.index - first)] < 0) {
            cellOf[static_cast<size_t>(c.index - first)] = static_cast<int>(i);
            continue;
        }
        // Cells that were already waiting and inactive are left alone, so SetActive is not
        // repeated on them at every update.
        if (c.index >= 0 || c.go->activeSelf()) c.go->SetActive(false);
        c.index = -1;
        freeCells.push_back(i);
    }
    // Reuse the cells last freed first (their order does not matter), newest cells at the back.
    std::reverse(freeCells.begin(), freeCells.end());
    for (int index = first; index <= last; ++index) {
        const int at = cellOf[static_cast<size_t>(index - first)];
        if (at >= 0) {
            Cell& kept = cells[static_cast<size_t>(at)];
            // Cells are placed relative to the content and travel with it, so plain scrolling
            // needs no work here. A rebind places them again too, because the cell size or the
            // cells per row may have changed.
            if (rebind) {
                Place(kept, index);
                Bind(kept);
            }
            continue;
        }
        Cell& cell = TakeCell(freeCells);
        Place(cell, index);
        Bind(cell);
    }
}

} // namespace Eng
