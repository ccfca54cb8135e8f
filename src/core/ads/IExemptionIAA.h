#pragma once

namespace MorvaGames::IAA::Admob {

// Decides whether interstitial ads are skipped (the player holder answers true once the player
// data has loaded).
class IExemptionIAA {
public:
    virtual ~IExemptionIAA() = default;
    virtual bool IsExempted() = 0;
};

} // namespace MorvaGames::IAA::Admob
