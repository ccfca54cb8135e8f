#pragma once
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"

#include <string>

namespace ZephDebuggerCore {

// One captured log message.
struct LogModel {
    std::string logString;
    std::string stackTrace;
    Eng::LogType type = Eng::LogType::Log;
};

// The icon a row shows for one log type.
struct LogTypeIcon {
    Eng::LogType type = Eng::LogType::Log;
    Eng::Ref<Eng::Sprite> icon;
};

} // namespace ZephDebuggerCore
