#pragma once
// The console's list: its own copy of the entries (`Data`) shown in a fixed set of row cells,
// scrolled to the newest entry as entries arrive. The scroll position p is normalised, 0 at the
// last entry; the scroll-to-bottom button shows while p is 0.1 or more.
#include "src/core/debugger/MinionGridItemViewsHolder.h"

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"

#include <cstdint>
#include <vector>

namespace ZephDebuggerCore {

class ZephDebugger;

class LogListViewAdapter : public Eng::Behaviour {
public:
    static constexpr float kSmoothScrollSeconds = 0.25f;

    Eng::Ref<ZephDebugger> zephDebugger;
    Eng::Ref<Eng::Button> btnScrollToBottom;
    // The row cells, top to bottom; their number is the most rows the panel shows at once.
    std::vector<Eng::Ref<Eng::GameObject>> rowViews;
    bool disableRefresh = false; // editor flag: cells are not redrawn

    std::vector<LogModel> Data;

    void AddItem(const LogModel& model);
    // The entry numbered `number` arrived on the main thread; one the list already holds is skipped.
    void AddPosted(const LogModel& model, uint64_t number);
    // Refills from the console's entries.
    void ClearItems();
    // Refills from a copy of the console's entries.
    void RetrieveDataAndUpdate();
    void OnDataRetrieved(const std::vector<LogModel>& newItems);
    void ScrollToBottom();
    void SmothScrollToBottom();
    // Scrolls so that entry `first` is the top row (clamped).
    void ScrollTo(int first);
    void OnScrollPositionChanged(float p);

    int firstVisible() const { return _first; }
    int rowCount() const { return static_cast<int>(_cells.size()); }
    // p: 0 when the last entry is the bottom row, 1 at the top of the list.
    float scrollPosition() const;
    const std::vector<MinionGridItemViewsHolder>& cells() const { return _cells; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    int MaxFirst() const;
    void Refresh();
    void SetFirst(int first);

    std::vector<MinionGridItemViewsHolder> _cells;
    bool _initialized = false;
    bool _started = false;
    int _startFrame = -1;
    int _first = 0;
    uint64_t _lastNumber = 0; // the newest entry the list holds
    bool _smoothing = false;
    float _smoothFrom = 0, _smoothTime = 0;
};

} // namespace ZephDebuggerCore
