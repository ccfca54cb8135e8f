/*
 * Shows a long log through a fixed set of row views by moving a window over Data. _first is the
 * entry in the top row, and scrolling goes through SetFirst, which clamps it, redraws the rows and
 * updates the scroll button. Data is filled from a console snapshot, then grows by posted entries
 * whose numbers are newer than that snapshot. Awake must have built the cells before a refresh can
 * draw anything.
 */
#include "src/core/debugger/LogListViewAdapter.h"

#include "src/core/debugger/ZephDebugger.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace ZephDebuggerCore {

void LogListViewAdapter::Awake() {
    _cells.clear();
    for (size_t i = 0; i < rowViews.size(); ++i) {
        MinionGridItemViewsHolder cell;
        // A missing row view still gets a cell, so that _cells and rowViews keep matching indices.
        if (Eng::GameObject* row = rowViews[i].get()) cell.CollectViews(*row);
        cell.ItemIndex = -1;
        _cells.push_back(cell);
    }
}

void LogListViewAdapter::Start() {
    if (auto* b = btnScrollToBottom.get())
        b->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &LogListViewAdapter::SmothScrollToBottom));
    _startFrame = Eng::Time::frameCount(); // the first fill waits one frame
}

void LogListViewAdapter::OnEnable() {
    // Skipped until the first fill has been made; afterwards each enabling takes a fresh copy.
    if (_initialized) RetrieveDataAndUpdate();
}

void LogListViewAdapter::Update() {
    if (!_started && Eng::Time::frameCount() > _startFrame) {
        _started = true;
        RetrieveDataAndUpdate();
    }
    if (_smoothing) {
        _smoothTime += Eng::Time::unscaledDeltaTime();
        const float t = std::min(1.0f, _smoothTime / kSmoothScrollSeconds);
        // Fast at first, then slowing: halfway through the time, t = 0.5 gives 0.75, so a glide
        // from 0 to 100 is already at 75.
        const float eased = 1 - (1 - t) * (1 - t);
        const float target = static_cast<float>(MaxFirst());
        SetFirst(static_cast<int>(std::lround(_smoothFrom + (target - _smoothFrom) * eased)));
        if (t >= 1) _smoothing = false;
    }
}

// With 25 entries and 10 rows the last window starts at 15; with fewer entries than rows it starts
// at 0.
int LogListViewAdapter::MaxFirst() const { return std::max(0, static_cast<int>(Data.size()) - rowCount()); }

// Runs from 1 at the top to 0 at the bottom: with a last start of 15 and _first at 12 it is 3/15 =
// 0.2.
float LogListViewAdapter::scrollPosition() const {
    const int maxFirst = MaxFirst();
    return maxFirst == 0 ? 0.0f : static_cast<float>(maxFirst - _first) / static_cast<float>(maxFirst);
}

void LogListViewAdapter::RetrieveDataAndUpdate() {
    ZephDebugger* console = zephDebugger.get();
    if (!console) return;
    ZephDebugger::Snapshot snapshot = console->TakeSnapshot();
    _lastNumber = snapshot.lastNumber;
    OnDataRetrieved(snapshot.entries);
    _initialized = true;
}

void LogListViewAdapter::OnDataRetrieved(const std::vector<LogModel>& newItems) {
    Data = newItems;
    ScrollToBottom();
}

void LogListViewAdapter::AddItem(const LogModel& model) {
    Data.push_back(model);
    if (gameObject().activeInHierarchy()) ScrollToBottom();
    else Refresh();
}

void LogListViewAdapter::AddPosted(const LogModel& model, uint64_t number) {
    // After a snapshot ending at number 40, a late post of 40 is dropped and 41 is added.
    if (number <= _lastNumber) return; // already in the copy of the last fill
    _lastNumber = number;
    AddItem(model);
}

void LogListViewAdapter::ClearItems() {
    // Refilled from a copy: what was posted before the clear and arrives after it stays out.
    RetrieveDataAndUpdate();
}

void LogListViewAdapter::ScrollToBottom() {
    _smoothing = false;
    SetFirst(MaxFirst());
}

void LogListViewAdapter::SmothScrollToBottom() {
    _smoothing = true;
    _smoothFrom = static_cast<float>(_first);
    _smoothTime = 0;
}

void LogListViewAdapter::ScrollTo(int first) {
    _smoothing = false;
    SetFirst(first);
}

// Leaves _smoothing alone because Update calls it on each step of a glide; ScrollTo and
// ScrollToBottom end the glide themselves.
void LogListViewAdapter::SetFirst(int first) {
    _first = std::clamp(first, 0, MaxFirst());
    Refresh();
    OnScrollPositionChanged(scrollPosition());
}

void LogListViewAdapter::OnScrollPositionChanged(float p) {
    Eng::Button* button = btnScrollToBottom.get();
    if (!button) return;
    // With a last start of 15, one entry above the bottom gives about 0.07 and hides the button;
    // two give about 0.13 and show it.
    const bool show = p >= 0.1f;
    if (button->gameObject().activeSelf() != show) button->gameObject().SetActive(show);
}

void LogListViewAdapter::Refresh() {
    ZephDebugger* console = zephDebugger.get();
    for (size_t row = 0; row < _cells.size(); ++row) {
        MinionGridItemViewsHolder& cell = _cells[row];
        const int index = _first + static_cast<int>(row);
        // Indexed by cell, so rowViews must not become shorter after Awake.
        Eng::GameObject* view = rowViews[row].get();
        const bool filled = index < static_cast<int>(Data.size());
        if (view && view->activeSelf() != filled) view->SetActive(filled);
        cell.ItemIndex = filled ? index : -1;
        // With disableRefresh set, visibility and ItemIndex still follow the window, but the row
        // contents are not redrawn.
        if (filled && !disableRefresh) cell.Render(Data[static_cast<size_t>(index)], console, index);
    }
}

} // namespace ZephDebuggerCore
