/*
 * Runs the consent update as a chain of SDK calls and main-thread steps, and tells the caller
 * whether ads may start. InitializeOrUpdate leads to OnUpdateDone, which either reports at once or
 * opens the consent form and leaves the report to OnFormDone. Busy spans the whole chain and keeps
 * a second one out. Each SDK answer carries the generation it was asked in, and Reset raises that
 * number so that older answers are dropped.
 */
#include "src/core/ads/PrivacyConsentManager.h"

#include "engine/tasks/MainThread.h"
#include "engine/log/Log.h"

#include <optional>
#include <utility>

namespace MorvaGames::IAA::Admob {

using Eng::Consent::ConsentForm;
using Eng::Consent::ConsentInformation;
using Eng::Consent::FormError;

namespace {
void Report(const std::function<void(bool)>& handler, bool value) {
    if (handler) handler(value);
}
} // namespace

bool PrivacyConsentManager::IsReadyStatus(ConsentStatus status) {
    return status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained;
}

void PrivacyConsentManager::InitializeOrUpdate(std::function<void(bool)> onReady) {
    if (Busy) return;
    Busy = true;
    ConsentInformation::Reset();
    const uint64_t generation = s_generation;
    ConsentInformation::Update({}, [generation, onReady = std::move(onReady)](std::optional<FormError> error) {
        // SDK thread: nothing but the hand-over happens here.
        const bool failed = error.has_value();
        // Only the flag crosses to the main thread, where the generation is compared, so the SDK
        // thread does not touch the shared state.
        Eng::MainThread::Post([generation, onReady, failed] {
            if (generation != s_generation) return;
            OnUpdateDone(failed, onReady);
        });
    });
}

void PrivacyConsentManager::OnUpdateDone(bool failed, const std::function<void(bool)>& onReady) {
    if (failed) {
        Eng::Log::Warning("Consent: the consent information update failed; ads go out non-personalised");
        CurrentStatus = ConsentStatus::Unknown;
        // Cleared before the report, so the handler may itself start another update; the other two
        // exits keep the same order.
        Busy = false;
        Report(onReady, true);
        return;
    }
    CurrentStatus = ConsentInformation::GetConsentStatus();
    // Busy stays true while the form is open, and OnFormDone clears it.
    if (!ConsentInformation::CanRequestAds()) {
        const uint64_t generation = s_generation;
        ConsentForm::LoadAndShowConsentFormIfRequired([generation, onReady](std::optional<FormError> error) {
            const bool formFailed = error.has_value();
            Eng::MainThread::Post([generation, onReady, formFailed] {
                if (generation != s_generation) return;
                OnFormDone(formFailed, onReady);
            });
        });
        return;
    }
    Busy = false;
    Report(onReady, IsReadyStatus(CurrentStatus));
}

void PrivacyConsentManager::OnFormDone(bool failed, const std::function<void(bool)>& onReady) {
    Busy = false;
    if (failed) {
        Eng::Log::Warning("Consent: the consent form reported an error; ads go out non-personalised");
        Report(onReady, true);
        return;
    }
    // Read again because the form may have changed the status: Obtained now reports true, while a
    // status still at Required reports false.
    CurrentStatus = ConsentInformation::GetConsentStatus();
    Report(onReady, IsReadyStatus(CurrentStatus));
}

// Leaves Busy alone, so it neither blocks a running update nor waits for one.
void PrivacyConsentManager::ShowPrivacyForm(std::function<void(bool)> onDismissed) {
    const uint64_t generation = s_generation;
    ConsentForm::ShowPrivacyOptionsForm([generation, onDismissed = std::move(onDismissed)](std::optional<FormError> error) {
        const bool ok = !error.has_value();
        Eng::MainThread::Post([generation, onDismissed, ok] {
            if (generation != s_generation) return;
            Report(onDismissed, ok);
        });
    });
}

bool PrivacyConsentManager::ShouldShowPrivacyButton() {
    return ConsentInformation::GetPrivacyOptionsRequirementStatus() ==
           Eng::Consent::PrivacyOptionsRequirementStatus::Required;
}

void PrivacyConsentManager::Reset() {
    CurrentStatus = ConsentStatus::Unknown;
    Busy = false;
    // An answer asked for in generation 0 finds 1 here and is dropped, and its handler is not
    // called.
    ++s_generation;
}

} // namespace MorvaGames::IAA::Admob
