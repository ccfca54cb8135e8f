#pragma once
#include "engine/platform/Consent.h"

#include <cstdint>
#include <functional>

namespace MorvaGames::IAA::Admob {

// The consent state of the run and the consent update that comes before any ad request.
// Every answer of the consent SDK is handed to the main thread before it is acted on, so the
// handlers given here always run on the main thread.
class PrivacyConsentManager {
public:
    using ConsentStatus = Eng::Consent::ConsentStatus;

    PrivacyConsentManager() = delete;

    // The last consent status read from the SDK (Unknown at start). Informative only: the ad
    // requests read the SDK's live status.
    static inline ConsentStatus CurrentStatus = ConsentStatus::Unknown;
    // A consent update is running.
    static inline bool Busy = false;

    // Resets the consent the SDK has stored, asks for the consent requirement and shows the
    // consent form when one is required, then reports whether ads may be started. While an
    // update runs a new request is ignored and its handler never called. A failed update or a
    // form error reports true (ads then go out as non-personalised).
    static void InitializeOrUpdate(std::function<void(bool ready)> onReady);

    // Shows the privacy-options form; reports true when it was dismissed without an error.
    static void ShowPrivacyForm(std::function<void(bool ok)> onDismissed);

    // The SDK requires an entry point to the privacy options.
    static bool ShouldShowPrivacyButton();

    // Ads may be started with this status: consent is not required, or it was given.
    static bool IsReadyStatus(ConsentStatus status);

    // Forgets the state; answers still on their way are dropped (tests).
    static void Reset();

private:
    static void OnUpdateDone(bool failed, const std::function<void(bool)>& onReady);
    static void OnFormDone(bool failed, const std::function<void(bool)>& onReady);

    static inline uint64_t s_generation = 0;
};

} // namespace MorvaGames::IAA::Admob
