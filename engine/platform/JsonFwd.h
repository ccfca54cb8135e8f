#pragma once
// The JSON value type by name only, for headers that pass it by reference or declare functions
// on it; engine/platform/Json.h has the type itself and the record rules.
#include <nlohmann/json_fwd.hpp>

namespace Eng {

using Json = nlohmann::ordered_json;

} // namespace Eng
