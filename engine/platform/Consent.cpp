/*
 * Simulates a consent flow over one process-wide state guarded by a mutex. Requests take their
 * settings when called, then do their work in a callback scheduled on the SDK thread, while the
 * getters read the state at once. A successful update has to come first: until then the consent
 * form is skipped without an error and the privacy form reports one.
 */
#include "engine/platform/Consent.h"

#include "engine/platform/AdNetwork.h"

#include <mutex>

namespace Eng::Consent {
namespace {

struct State {
    std::mutex mutex;
    ConsentStatus status = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Unknown;
    bool formAvailable = false;
    // Kept apart from status so that an acceptance outlives an update that finds consent not
    // required: Obtained, then NotRequired, then Obtained again once a later update requires it.
    bool obtained = false; // the player accepted since the last reset
    int formsShown = 0;
};

State& S() {
    static State s;
    return s;
}

// Applies the form's answer; call under the lock.
void ApplyAnswer(State& s, bool accept) {
    // Declining also withdraws an earlier acceptance, so CanRequestAds can go from true back to
    // false.
    s.obtained = accept;
    s.status = accept ? ConsentStatus::Obtained : ConsentStatus::Required;
}

} // namespace

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

// Clears the state only. Callbacks already scheduled still run and may write to it afterwards, and
// formsShown keeps its count.
void ConsentInformation::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.status = ConsentStatus::Unknown;
    s.privacy = PrivacyOptionsRequirementStatus::Unknown;
    s.formAvailable = false;
    s.obtained = false;
}

void ConsentInformation::Update(const ConsentRequestParameters& /*request*/, ErrorCallback onComplete) {
    const AdSdkSettings settings = Ads::AdSdkStandIn::CurrentSettings();
    Ads::AdSdkStandIn::Schedule(settings.consent.delayMs, [settings, onComplete = std::move(onComplete)] {
        // A failed update returns before touching the state, so an earlier Obtained still lets ads
        // be requested.
        if (settings.consent.updateFails) {
            if (onComplete) onComplete(FormError{1, "Consent information update failed: no network connection"});
            return;
        }
        {
            // This scope releases the lock before onComplete runs. The mutex is not recursive, so
            // a callback that calls GetConsentStatus would otherwise block on its own thread.
            auto& s = S();
            std::lock_guard lock(s.mutex);
            if (settings.consent.required) {
                s.status = s.obtained ? ConsentStatus::Obtained : ConsentStatus::Required;
                s.privacy = PrivacyOptionsRequirementStatus::Required;
                s.formAvailable = true;
            } else {
                s.status = ConsentStatus::NotRequired;
                s.privacy = PrivacyOptionsRequirementStatus::NotRequired;
                s.formAvailable = false;
            }
        }
        if (onComplete) onComplete(std::nullopt);
    });
}

ConsentStatus ConsentInformation::GetConsentStatus() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.status;
}

bool ConsentInformation::IsConsentFormAvailable() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.formAvailable;
}

bool ConsentInformation::CanRequestAds() {
    const ConsentStatus st = GetConsentStatus();
    // Unknown counts as a refusal, so no ads may be requested before the first successful update.
    return st == ConsentStatus::NotRequired || st == ConsentStatus::Obtained;
}

PrivacyOptionsRequirementStatus ConsentInformation::GetPrivacyOptionsRequirementStatus() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.privacy;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(ErrorCallback onDismissed) {
    const AdSdkSettings settings = Ads::AdSdkStandIn::CurrentSettings();
    Ads::AdSdkStandIn::Schedule(settings.consent.delayMs, [settings, onDismissed = std::move(onDismissed)] {
        std::optional<FormError> error;
        {
            auto& s = S();
            std::lock_guard lock(s.mutex);
            // When no form is needed, error stays empty and onDismissed still runs, so the caller
            // continues along the same path. A declined answer leaves the status at Required, and
            // the next call shows the form again.
            if (s.status == ConsentStatus::Required && s.formAvailable) {
                if (settings.consent.formFails) {
                    error = FormError{2, "The consent form could not be loaded"};
                } else {
                    ++s.formsShown;
                    ApplyAnswer(s, settings.consent.accept);
                }
            }
        }
        if (onDismissed) onDismissed(error);
    });
}

void ConsentForm::ShowPrivacyOptionsForm(ErrorCallback onDismissed) {
    const AdSdkSettings settings = Ads::AdSdkStandIn::CurrentSettings();
    Ads::AdSdkStandIn::Schedule(settings.consent.delayMs, [settings, onDismissed = std::move(onDismissed)] {
        std::optional<FormError> error;
        {
            auto& s = S();
            std::lock_guard lock(s.mutex);
            // Tests the privacy requirement and not the consent status, so a player who has
            // already accepted can reopen the form and change the answer. It comes before the
            // simulated failure, so without a requirement the code is 3 even when privacyFormFails
            // is set.
            if (s.privacy != PrivacyOptionsRequirementStatus::Required) {
                error = FormError{3, "The privacy options form is not required"};
            } else if (settings.consent.privacyFormFails) {
                error = FormError{2, "The privacy options form could not be loaded"};
            } else {
                ++s.formsShown;
                ApplyAnswer(s, settings.consent.accept);
            }
        }
        if (onDismissed) onDismissed(error);
    });
}

namespace detail {
void ResetStandIn() {
    // Has to run before the lock below is taken, because Reset locks the same mutex itself.
    ConsentInformation::Reset();
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.formsShown = 0;
}
int FormsShown() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.formsShown;
}
} // namespace detail

} // namespace Eng::Consent
