#pragma once
// A vertical list or grid of many items over a ScrollRect that builds only the cells it shows.
//
// The caller gives a cell template, a count and a bind callback. Cells are copies of the
// template placed in rows of cellsPerRow on the scroll rect's content (the list sizes the
// content to hold every row); only the rows inside the viewport, plus extraRows above and below,
// have a cell. A cell that scrolls out is taken for a row that scrolls in and bound again with
// its new item index, so the number of cells stays bounded by the viewport, whatever the count.
// onCreateCell runs once per cell made, onBindCell whenever a cell shows an item (after every
// count change and Refresh too). The visible cells follow the scroll offset and the viewport's
// size in the late update, and at once after SetCount, Refresh and the scroll calls. When the
// viewport's size changes the number of cells per row (cellsPerRow 0), the content is laid out
// again, every visible cell is bound again and onCellsPerRowChanged is raised.
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/math/Vec.h"
#include "engine/render/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectOffset.h"

#include <map>
#include <vector>

namespace Eng {

class GameObject;
class RectTransform;
class ScrollRect;

class RecyclingListView : public Behaviour {
public:
    // The scroll view whose content holds the cells; the one on this object when unset.
    Ref<ScrollRect> scrollRect;
    // Copied for each cell. A template that is a live scene object is switched off at wake.
    Ref<GameObject> cellTemplate;
    // Canvas units; a zero component takes the template's size on that axis.
    Vec2 cellSize{};
    Vec2 spacing{};
    RectOffset padding;
    // Cells per row: 1 is a list; 0 fits as many as the viewport width holds (at least 1).
    int cellsPerRow = 1;
    // Rows built beyond each edge of the viewport.
    int extraRows = 1;

    // Once per cell made (collect the cell's views here).
    Delegate<void(GameObject& cell)> onCreateCell;
    // Whenever a cell shows the item at `index`.
    Delegate<void(GameObject& cell, int index)> onBindCell;
    // After a change of the viewport's size changed the cells per row (the new number).
    Event<int> onCellsPerRowChanged;

    int count() const { return _count; }
    // Sets the number of items, resizes the content (keeping the scroll offset where it can) and
    // binds every visible cell again.
    void SetCount(int count);
    // Binds every visible cell again (same count).
    void Refresh();
    // Jumps so that the row of `index` is at the top of the viewport (as far as the ends allow).
    void ScrollTo(int index);
    // Scrolls there over `seconds` (a tween tied to this view, returned).
    Tweener SmoothScrollTo(int index, float seconds);
    void ScrollToEnd();

    // The cells per row in use.
    int CellsPerRow() const;
    int RowCount() const;
    // Every cell made so far (shown or waiting for reuse).
    int CreatedCellCount() const { return static_cast<int>(_cells.value.size()); }
    // The cell showing `index` now, nullptr when that item has no cell.
    GameObject* CellFor(int index) const;
    // The item indices that have a cell now, in order.
    std::vector<int> VisibleIndices() const;
    // The content offset of the row of `index` (for scrolling).
    float RowOffset(int index) const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Cell {
        Ref<GameObject> go;
        int index = -1;
    };
    ScrollRect* Scroll() const;
    Vec2 CellSize() const;
    void ResizeContent();
    // Brings the cells in line with the scroll offset; `rebind` binds even unchanged cells.
    void UpdateCells(bool rebind);
    Cell& TakeCell(std::vector<size_t>& freeCells);
    void Place(Cell& cell, int index);
    void Bind(Cell& cell);

    int _count = 0;
    detail::Transient<std::vector<Cell>> _cells;
    float _lastOffset = -1;
    Vec2 _lastViewport{-1, -1};
    int _lastPerRow = 0;
};

} // namespace Eng
