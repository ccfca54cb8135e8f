#pragma once
#include <string>
#include <string_view>

namespace MorvaGames {

// Text of an entry of "common_table" in the selected locale, asked anew at each call. A missing
// entry answers the localisation service's marker ("[missing: common_table/<key>]").
class LocaleHelper {
public:
    static std::string GetLocale(std::string_view keyLocale);
};

} // namespace MorvaGames
