#pragma once
#include "src/core/debugger/LogItem.h"

#include "engine/core/GameObject.h"

namespace ZephDebuggerCore {

class ZephDebugger;

// The cell holder of the list: the LogItem on a row's views.
class MinionGridItemViewsHolder {
public:
    Eng::Ref<LogItem> LogViewItem;
    int ItemIndex = -1;

    // Takes the LogItem on `root`.
    void CollectViews(Eng::GameObject& root);
    void Render(const LogModel& model, ZephDebugger* debugger, int index);
};

} // namespace ZephDebuggerCore
