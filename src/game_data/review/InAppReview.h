#pragma once
// Asks the player for a store review. Once a review flow has gone through, a stored marker ends
// all further asking; without review information the store page opens instead. One for the
// run, made by the root scope.
#include "engine/platform/StoreReview.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <string>

class InAppReview {
public:
    // The preference that marks the player as reviewed, and the value that means it.
    static constexpr const char* KeyReviewed = "Player_Reviewed_Game";
    static constexpr int32_t kReviewedValue = 291;
    static constexpr const char* kStorePagePath = "/store/apps/details";

    // Setting: the store's address (scheme and host) the store page is opened on.
    std::string storeHost = "https://store.example.com";
    // Set by the battle result after a win; not read.
    bool IsWinGame = false;

    // Whether the preference holds exactly 291.
    bool IsReviewed() const;
    // Stores 291 under the preference.
    void Reviewed();
    // Unless reviewed, asks the service for review information and keeps it; a failed request
    // opens the store page when `force` is set and does nothing otherwise.
    Eng::Task<void> InitReview(bool force);
    // Unless reviewed: without review information opens the store page; otherwise runs the flow,
    // and marks the player reviewed (clearing the information) when it completes, or opens the
    // store page when it fails.
    Eng::Task<void> LaunchReview();
    // Unless reviewed, runs LaunchReview; every failure is swallowed. Started without waiting.
    void RateAndReview();
    // Opens the store page: storeHost + "/store/apps/details?id=" + the application identifier.
    void DirectlyOpen();
    // The store page address DirectlyOpen opens.
    std::string StorePageUrl() const;

private:
    Eng::Task<void> RateAndReviewRoutine();

    std::shared_ptr<Eng::StoreReview::ReviewInfo> _reviewInfo;
};
