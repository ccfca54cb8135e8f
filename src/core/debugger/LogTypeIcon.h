#pragma once
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"

namespace ZephDebuggerCore {

// The icon a row shows for one log type.
struct LogTypeIcon {
    Eng::LogType type = Eng::LogType::Log;
    Eng::Ref<Eng::Sprite> icon;
};

} // namespace ZephDebuggerCore
