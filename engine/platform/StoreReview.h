#pragma once
// The store's in-app review service and the open-a-web-address operation. This machine has no
// store: the stand-in always obtains review information and completes every review flow, and
// an opened address is only logged (nothing is launched). Tests may set the outcomes.
#include "engine/tasks/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace Eng::StoreReview {

// What the service hands back for one review flow.
struct ReviewInfo {};

enum class ReviewError { None = 0, Unavailable = 1 };

struct RequestResult {
    std::shared_ptr<ReviewInfo> info;   // set when error is None
    ReviewError error = ReviewError::None;
};

// Asks for review information.
Task<RequestResult> RequestReviewFlow();
// Runs the review flow with `info`; an empty info is an error.
Task<ReviewError> LaunchReviewFlow(std::shared_ptr<ReviewInfo> info);
// Opens a web address in the player's browser (logged by the stand-in).
void OpenURL(const std::string& url);

// Stand-in controls: the outcome of later requests and launches, the addresses opened so far,
// and a reset to the defaults (both succeed, nothing opened).
void SetRequestOutcome(ReviewError error);
void SetLaunchOutcome(ReviewError error);
const std::vector<std::string>& OpenedUrls();
void Reset();

} // namespace Eng::StoreReview
