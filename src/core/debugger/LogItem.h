#pragma once
// One row of the log list: background, icon per log type, the entry's first lines as plain text;
// a click shows the entry in full in the console's detail label.
#include "src/core/debugger/LogModel.h"
#include "src/core/debugger/LogTypeIcon.h"

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace ZephDebuggerCore {

class ZephDebugger;

class LogItem : public Eng::Behaviour {
public:
    static constexpr size_t kMaxStackChars = 200;

    Eng::Ref<Eng::Image> imgBG;
    Eng::Ref<Eng::Text> hexCodeColorText;
    std::vector<LogTypeIcon> iconConfig;
    Eng::Ref<Eng::Image> imgIconLogType;
    Eng::Ref<Eng::Button> btnClick;
    Eng::Color color1 = Eng::Color::Hex(0x26292B); // even rows
    Eng::Color color2 = Eng::Color::Hex(0x2F3336); // odd rows

    // Shows `logModel` as row `index` of `debugger`'s list.
    void Rendering(const LogModel& logModel, ZephDebugger* debugger, int index);
    // Puts the row's message and stack trace in full into the console's detail label.
    void OnClickItem();

    // The row text: the message's first line, a line feed, the stack trace's first line cut to
    // 200 characters.
    static std::string RowText(const LogModel& logModel);
    const LogModel& logModel() const { return _logModel; }

protected:
    void Awake() override;

private:
    LogModel _logModel;
    Eng::Ref<ZephDebugger> _debugger;
};

} // namespace ZephDebuggerCore
