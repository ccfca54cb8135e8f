/*
 * Finds the LogItem on a row's root object and passes entries to it; without one, Render does
 * nothing.
 */
#include "src/core/debugger/MinionGridItemViewsHolder.h"

namespace ZephDebuggerCore {

void MinionGridItemViewsHolder::CollectViews(Eng::GameObject& root) { LogViewItem = root.GetComponent<LogItem>(); }

void MinionGridItemViewsHolder::Render(const LogModel& model, ZephDebugger* debugger, int index) {
    if (LogItem* item = LogViewItem.get()) item->Rendering(model, debugger, index);
}

} // namespace ZephDebuggerCore
