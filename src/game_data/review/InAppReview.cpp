/*
 * Runs the store review in two steps: InitReview fetches and keeps the review information, and
 * LaunchReview later uses it up. The stored marker gates both steps. LaunchReview sets it only
 * after a flow reports no error, so falling back to the store page leaves the player open to being
 * asked again.
 */
#include "src/game_data/review/InAppReview.h"

#include "engine/log/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/Prefs.h"

#include <exception>

using namespace Eng::StoreReview;

bool InAppReview::IsReviewed() const { return Eng::Prefs::GetInt(KeyReviewed, 0) == kReviewedValue; }

void InAppReview::Reviewed() { Eng::Prefs::SetInt(KeyReviewed, kReviewedValue); }

std::string InAppReview::StorePageUrl() const {
    return storeHost + kStorePagePath + "?id=" + Eng::AppInfo::Identifier();
}

void InAppReview::DirectlyOpen() { OpenURL(StorePageUrl()); }

Eng::Task<void> InAppReview::InitReview(bool force) {
    if (IsReviewed()) co_return;
    const RequestResult result = co_await RequestReviewFlow();
    if (result.error == ReviewError::None) _reviewInfo = result.info;
    else if (force) DirectlyOpen();
}

Eng::Task<void> InAppReview::LaunchReview() {
    if (IsReviewed()) co_return;
    // Still empty when InitReview has not run, has not finished or got an error.
    if (!_reviewInfo) {
        DirectlyOpen();
        co_return;
    }
    const ReviewError error = co_await LaunchReviewFlow(_reviewInfo);
    if (error != ReviewError::None) {
        DirectlyOpen();
        co_return;
    }
    _reviewInfo.reset();
    Reviewed();
}

void InAppReview::RateAndReview() {
    if (IsReviewed()) return;
    RateAndReviewRoutine().Forget();
}

// The task is started with Forget, so no caller can catch: standard exceptions are logged here and
// others dropped.
Eng::Task<void> InAppReview::RateAndReviewRoutine() {
    try {
        co_await LaunchReview();
    } catch (const std::exception& e) {
        Eng::Log::Warning(std::string("[InAppReview] the review failed: ") + e.what());
    } catch (...) {
    }
}
