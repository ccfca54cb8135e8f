// The store review prompt: asked until one review flow has gone through, the store page without
// review information, and the stored marker.
#include "tests/support/PersistenceFixture.h"

#include "src/game_data/review/InAppReview.h"

#include "engine/platform/AppInfo.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/StoreReview.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Eng::StoreReview;

namespace {

// Drives the review prompt against a store whose request and launch results the tests choose, then
// looks at the opened pages and the stored marker. Preparation through InitReview comes first and
// a win then tries to launch the review. The store's settings and its list of opened pages are
// shared by all tests, so they are reset on both sides of each one.
class Review : public PersistenceTesting::PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        Reset();
    }
    void TearDown() override {
        Reset();
        PersistenceTest::TearDown();
    }
    // A won battle as the result screen asks for it.
    void Win() {
        review.IsWinGame = true;
        review.RateAndReview();
        // RateAndReview is not awaited, so the drain lets its work finish before a test looks at
        // the results.
        Drain();
    }
    // The default of -1 tells "never written" apart from any marker the tests store.
    int32_t Stored() { return Eng::Prefs::GetInt(InAppReview::KeyReviewed, -1); }
    InAppReview review;
};

struct Marker {
    const char* name;
    // An empty value leaves the preference unset, which is a different case from storing 1.
    std::optional<int32_t> stored;
    bool reviewed;
};

class ReviewMarker : public Review, public ::testing::WithParamInterface<Marker> {};

TEST_P(ReviewMarker, OnlyTheValue291CountsAsReviewedAndThenNothingIsAsked) {
    const Marker& m = GetParam();
    if (m.stored) Eng::Prefs::SetInt(InAppReview::KeyReviewed, *m.stored);
    EXPECT_EQ(review.IsReviewed(), m.reviewed);
    SetRequestOutcome(ReviewError::Unavailable);   // a request would open the store page
    Await(review.InitReview(true));
    Win();
    // One comparison covers both directions: an unreviewed player must have caused a page to open,
    // a reviewed one must not.
    EXPECT_EQ(OpenedUrls().empty(), m.reviewed);
}

// The value 1 shows that being non-zero is not enough to count as reviewed.
INSTANTIATE_TEST_SUITE_P(Values, ReviewMarker,
                         ::testing::Values(Marker{"None", std::nullopt, false}, Marker{"One", 1, false},
                                           Marker{"Reviewed", 291, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Review, OnThisMachineTheFirstWinCompletesTheReviewAndTheNextAsksNothing) {
    Await(review.InitReview(false));
    Win();
    EXPECT_EQ(Stored(), 291);
    EXPECT_TRUE(OpenedUrls().empty());
    SetLaunchOutcome(ReviewError::Unavailable);   // would open the page if anything were asked
    Win();
    EXPECT_TRUE(OpenedUrls().empty());
}

TEST_F(Review, WithoutReviewInformationEveryWinOpensTheStorePageAndNothingIsStored) {
    SetRequestOutcome(ReviewError::Unavailable);
    Await(review.InitReview(false));
    EXPECT_TRUE(OpenedUrls().empty()) << "a failed start-up request shows nothing";
    Win();
    Win();
    // Two wins give two pages; the failed preparation adds none because it was not forced.
    ASSERT_EQ(OpenedUrls().size(), 2u);
    EXPECT_EQ(OpenedUrls()[0], review.storeHost + "/store/apps/details?id=" + Eng::AppInfo::Identifier());
    EXPECT_EQ(Stored(), -1);
}

TEST_F(Review, AFailedFlowOpensTheStorePageKeepsTheInformationAndTheNextWinTriesAgain) {
    Await(review.InitReview(false));
    SetLaunchOutcome(ReviewError::Unavailable);
    Win();
    EXPECT_EQ(OpenedUrls().size(), 1u);
    EXPECT_EQ(Stored(), -1);
    // InitReview is not called again, so the second win can succeed only with the information from
    // the first preparation.
    SetLaunchOutcome(ReviewError::None);
    Win();
    EXPECT_EQ(OpenedUrls().size(), 1u) << "the information was kept for the second try";
    EXPECT_EQ(Stored(), 291);
}

TEST_F(Review, AForcedPreparationThatFailsOpensTheStorePage) {
    SetRequestOutcome(ReviewError::Unavailable);
    // The argument true is what makes the failure visible; with false the same failure opens
    // nothing.
    Await(review.InitReview(true));
    EXPECT_EQ(OpenedUrls().size(), 1u);
}

} // namespace
