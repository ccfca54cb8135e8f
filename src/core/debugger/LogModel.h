#pragma once
#include "engine/log/Log.h"

#include <string>

namespace ZephDebuggerCore {

// One captured log message.
struct LogModel {
    std::string logString;
    std::string stackTrace;
    Eng::LogType type = Eng::LogType::Log;
};

} // namespace ZephDebuggerCore
