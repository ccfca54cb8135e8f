#pragma once
#include "engine/platform/AdNetwork.h"

#include <string>

namespace MorvaGames::IAA::Admob {

// An ad request for one format: its keyword, and "npa" = "1" (non-personalised ads) while the
// consent SDK's live status is Required or Unknown.
Eng::Ads::AdRequest BuildAdRequest(const std::string& keyword);

} // namespace MorvaGames::IAA::Admob
