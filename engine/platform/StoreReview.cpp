/*
 * Answers review calls with tasks made directly from outcomes held in one function-local static.
 * The setters change what later calls return, and Reset replaces the whole state, recorded
 * addresses included.
 */
#include "engine/platform/StoreReview.h"

#include "engine/log/Log.h"

namespace Eng::StoreReview {

namespace {
struct StandIn {
    ReviewError request = ReviewError::None;
    ReviewError launch = ReviewError::None;
    std::vector<std::string> opened;
};
StandIn& State() {
    static StandIn state;
    return state;
}
} // namespace

Task<RequestResult> RequestReviewFlow() {
    RequestResult result;
    result.error = State().request;
    if (result.error == ReviewError::None) result.info = std::make_shared<ReviewInfo>();
    return Task<RequestResult>::FromResult(std::move(result));
}

// A null info wins over the configured outcome, so it gives Unavailable even when launches are set
// to succeed.
Task<ReviewError> LaunchReviewFlow(std::shared_ptr<ReviewInfo> info) {
    return Task<ReviewError>::FromResult(info ? State().launch : ReviewError::Unavailable);
}

void OpenURL(const std::string& url) {
    Log::Info("[StoreReview] open " + url);
    State().opened.push_back(url);
}

void SetRequestOutcome(ReviewError error) { State().request = error; }
void SetLaunchOutcome(ReviewError error) { State().launch = error; }
// The reference is to the live list, which grows with OpenURL and empties on Reset.
const std::vector<std::string>& OpenedUrls() { return State().opened; }
void Reset() { State() = StandIn{}; }

} // namespace Eng::StoreReview
