// How the loading flow and the ready screen reach the run's overlay: through its single instance
// at each call, doing nothing while there is none, and bound by whichever root scope built last.
#include "tests/support/UiFixture.h"

#include "src/front_end/loading/LoadingOverlayLink.h"
#include "src/front_end/map_battle/ILoadingOverlay.h"
#include "src/game_data/startup/GamePurchaseProcessorAdapter.h"
#include "src/game_data/startup/LoadingOverlayLinks.h"
#include "src/ui/overlays/LoadingUIController.h"

#include "engine/anim/AnimationSequencePlayer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace UiTestSupport;
using Velk21::Loading::LoadingOverlayLink;
using Velk21::Loading::LoadingUIController;

namespace {

// Binds the static overlay links, calls them as the loading flow and the ready screen would, and
// watches the one overlay in the scene. A binding belongs to the address passed with it, and only
// that owner can remove it. The links look the overlay up on each call, so binding may come before
// the overlay exists. The purchase adapter is checked on its own for the case without a processor.
class OverlayLinksTest : public UiTest {
protected:
    void TearDown() override { LoadingOverlayLinks::Unbind(&owner); }

    LoadingUIController* MakeOverlay() {
        Eng::GameObject* go = MakeArea("Loading");
        // Inactive until the view and both animation players are assigned, so the overlay wakes
        // with its fields set.
        go->SetActive(false);
        Eng::GameObject* panel = MakeRect("Panel", &go->transform(), {1920, 1080});
        auto* group = panel->AddComponent<Eng::CanvasGroup>();
        // The panel starts hidden, so a visible panel later can only be the work of a show.
        panel->SetActive(false);
        auto* overlay = go->AddComponent<LoadingUIController>();
        overlay->loadingView = group;
        overlay->inAnim = go->AddComponent<Eng::AnimationSequencePlayer>();
        overlay->outAnim = go->AddComponent<Eng::AnimationSequencePlayer>();
        go->SetActive(true);
        return overlay;
    }
    // Runs `task` to its end (at most 10 frames) and reports whether it completed without failing.
    bool Finish(Eng::Task<void> task) {
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Frame();
        if (!task.IsCompleted()) return false;
        // False means only that ten frames were not enough. A task that failed also counts as
        // completed, so its error can surface only through this call.
        task.GetResult();
        return true;
    }

    // The values are never read; the two addresses merely serve as distinct binder identities.
    int owner = 0;
    int otherOwner = 0;
};

TEST_F(OverlayLinksTest, WithoutAnOverlayShowAndHideEndAtOnceAndTheReadyScreensLoadRunsUncovered) {
    LoadingOverlayLinks::Bind(nullptr, &owner);
    ASSERT_TRUE(LoadingOverlayLink::show && LoadingOverlayLink::hide);
    EXPECT_FALSE(LoadingOverlayLink::initReview) << "no review prompt, no review hook";
    ASSERT_NE(ILoadingOverlay::Current, nullptr);
    // No frame is run before these checks, so the tasks must already be complete when they are
    // returned.
    EXPECT_TRUE(LoadingOverlayLink::show().IsCompleted());
    EXPECT_TRUE(ILoadingOverlay::Current->Hide().IsCompleted());
}

TEST_F(OverlayLinksTest, EveryShowThroughEitherLinkIsCountedByTheOneOverlayAndHideClearsIt) {
    // Bound before the overlay is made, which shows that the links do not keep an overlay from
    // binding time.
    LoadingOverlayLinks::Bind(std::make_shared<InAppReview>(), &owner);
    LoadingUIController* overlay = MakeOverlay();
    Frame();
    ASSERT_TRUE(Finish(LoadingOverlayLink::show()));
    EXPECT_TRUE(overlay->loadingView->gameObject().activeSelf());
    ASSERT_TRUE(Finish(LoadingOverlayLink::hide()));
    EXPECT_FALSE(overlay->loadingView->gameObject().activeSelf());
    ASSERT_TRUE(Finish(ILoadingOverlay::Current->Show()));
    ASSERT_TRUE(Finish(ILoadingOverlay::Current->Hide()));
    // The count goes up with each show and does not go down on hide: one show through each link
    // leaves 2 although both were hidden again.
    EXPECT_EQ(overlay->LoadingCount(), 2) << "one count for both callers";
}

TEST_F(OverlayLinksTest, OnlyTheLastBinderUnbindsAndAGoneReviewPromptIsSkipped) {
    auto review = std::make_shared<InAppReview>();
    LoadingOverlayLinks::Bind(review, &otherOwner);
    LoadingOverlayLinks::Bind(review, &owner);
    LoadingOverlayLinks::Unbind(&otherOwner);
    EXPECT_TRUE(LoadingOverlayLinks::IsBound()) << "an earlier binder leaving keeps the later binding";
    ASSERT_TRUE(LoadingOverlayLink::initReview);
    // This drops the test's own reference. The hook itself stays set, so it has to notice that the
    // prompt is gone when it is called.
    review.reset();
    LoadingOverlayLink::initReview(false); // the prompt is gone: nothing runs, nothing breaks
    LoadingOverlayLinks::Unbind(&owner);
    EXPECT_FALSE(LoadingOverlayLinks::IsBound());
    EXPECT_FALSE(LoadingOverlayLink::show);
    EXPECT_EQ(ILoadingOverlay::Current, nullptr);
}

TEST(GamePurchaseProcessorAdapter, WithoutAProcessorThePurchaseIsRefused) {
    GamePurchaseProcessorAdapter adapter(nullptr);
    int errors = 0, successes = 0;
    adapter.BuyItemAsync(
        IDCategoryInventoryItem::Weapon, IDInventoryItem::Howitzer_105mm, 1,
        [&](std::shared_ptr<InventoryItemDataModel>) { ++successes; }, [&] { ++errors; });
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(successes, 0);
    // With no processor the error path runs here too, so an empty callback must be checked before
    // it is called.
    adapter.BuyItemAsync(IDCategoryInventoryItem::Weapon, IDInventoryItem::Howitzer_105mm, 1, {}, {}); // no callbacks
}

} // namespace
