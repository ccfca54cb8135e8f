/*
 * Draws one log entry as a list row and shows it in full on a click. Rendering keeps a copy of the
 * entry and a reference to the console, and OnClickItem works from these two, so a click still
 * shows the right text after the list's data has changed.
 */
#include "src/core/debugger/LogItem.h"

#include "src/core/debugger/ZephDebugger.h"

#include "engine/core/GameObject.h"
#include "engine/l10n/Utf8.h"

namespace ZephDebuggerCore {

namespace {
// The result is a view into the text passed in, so that text must outlive it.
std::string_view FirstLine(std::string_view text) {
    const size_t end = text.find('\n');
    return end == std::string_view::npos ? text : text.substr(0, end);
}
} // namespace

void LogItem::Awake() {
    if (auto* b = btnClick.get()) b->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &LogItem::OnClickItem));
    // Logged text is shown as it was written, never read as markup.
    if (auto* t = hexCodeColorText.get()) t->SetRichText(false);
}

// For the message "A\nB" and the stack trace "f()\ng()" the row reads "A\nf()".
std::string LogItem::RowText(const LogModel& logModel) {
    std::string text(FirstLine(logModel.logString));
    text.push_back('\n');
    text.append(Eng::Utf8::Truncate(FirstLine(logModel.stackTrace), kMaxStackChars));
    return text;
}

void LogItem::Rendering(const LogModel& logModel, ZephDebugger* debugger, int index) {
    if (auto* bg = imgBG.get()) bg->SetColor(index % 2 != 0 ? color2 : color1);
    _debugger = debugger;
    _logModel = logModel;
    if (auto* icon = imgIconLogType.get()) {
        Eng::Sprite* picture = nullptr;
        // The first entry with a matching type wins; later duplicates are ignored.
        for (const auto& entry : iconConfig) {
            if (entry.type == logModel.type) {
                picture = entry.icon.get();
                break;
            }
        }
        icon->SetSprite(picture);
        icon->set_enabled(picture != nullptr); // no icon rather than a blank box
    }
    if (auto* t = hexCodeColorText.get()) {
        t->SetRichText(false);
        t->SetText(RowText(logModel));
    }
}

void LogItem::OnClickItem() {
    ZephDebugger* debugger = _debugger.get();
    // Without a console there is no detail label to fill, so the click does nothing.
    if (!debugger) return;
    if (auto* t = debugger->txtDetailLog.get()) {
        t->SetRichText(false);
        t->SetText(_logModel.logString + "\n" + _logModel.stackTrace);
    }
}

} // namespace ZephDebuggerCore
