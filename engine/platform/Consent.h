#pragma once
// Stand-in for the ad network's user-consent SDK. No network traffic: the "region" and the
// player's answers come from the consent part of "ads_settings.json" (see AdSdkSettings). Every
// callback arrives on the SDK's worker thread, never inside the call; game code hands it to the
// main thread itself. The consent state lives for the run (Reset forgets it).
#include <functional>
#include <optional>
#include <string>

namespace Eng::Consent {

enum class ConsentStatus : int { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus : int { Unknown = 0, NotRequired = 1, Required = 2 };

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
};

// An empty error means success.
using ErrorCallback = std::function<void(std::optional<FormError> error)>;

class ConsentInformation {
public:
    // Forgets the stored consent: the status goes back to Unknown.
    static void Reset();
    // Asks for the consent requirement of the player's region; on success the status becomes
    // NotRequired, Required, or Obtained (when consent was given earlier in this run).
    static void Update(const ConsentRequestParameters& request, ErrorCallback onComplete);

    static ConsentStatus GetConsentStatus();
    static bool IsConsentFormAvailable();
    // True when ads may be requested: consent is not required, or it was obtained.
    static bool CanRequestAds();
    static PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus();
};

class ConsentForm {
public:
    // Shows the consent form when the status is Required and a form is available, and reports
    // when it is dismissed (at once when no form is needed). "accept" makes the status Obtained.
    static void LoadAndShowConsentFormIfRequired(ErrorCallback onDismissed);
    // Shows the privacy-options form, where the player may change the choice. An error when
    // the form is not required.
    static void ShowPrivacyOptionsForm(ErrorCallback onDismissed);
};

const char* ConsentStatusName(ConsentStatus status);

namespace detail {
// Forgets the consent state and the forms shown (AdSdkStandIn::Reset).
void ResetStandIn();
int FormsShown();
} // namespace detail

} // namespace Eng::Consent
