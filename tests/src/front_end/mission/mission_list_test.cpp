// The mission list: what each row shows for its mission's state, the time left counting down to
// "Expired", claiming a reward once, and rows made, reused and injected as the list grows.
#include "tests/support/PersistenceFixture.h"

#include "content/Content.h"
#include "content/language/LanguageContent.h"
#include "content/startup/StartupContent.h"
#include "src/core/message/MorvaPipe.h"
#include "src/front_end/mission/MissionModal.h"
#include "src/game_data/economy/ListRewardDataPayload.h"
#include "src/game_data/startup/CommonScope.h"
#include "src/game_data/startup/GameDataScopes.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace PersistenceTesting;
using namespace MorvaGames::Velk21::SystemMission;
using Velk21::Feature::Mission::MissionItemView;
using Velk21::Feature::Mission::MissionListView;
using Velk21::Feature::Mission::MissionModal;

namespace {

// The dereference relies on the text parsing. Deadlines in this file are offsets from this fixed
// moment, which is why time labels can be compared as exact text.
const Eng::DateTime kNow = *Eng::DateTime::ParseIso8601("2026-06-01T10:00:00Z");

// Collects the reward payloads published while it lives, and runs `also` inside each publish.
class HeardRewards {
public:
    // May stay empty, in which case a publish is only recorded.
    std::function<void(const ListRewardDataPayload&)> also;
    std::vector<ListRewardDataPayload> payloads;
    HeardRewards() {
        // The handler captures `this`, so a HeardRewards has to stay at one address for as long as
        // it is subscribed.
        _handle = MorvaMessage::MorvaPipe::Subscriber<ListRewardDataPayload>(
            MorvaMessage::Handler<ListRewardDataPayload>([this](ListRewardDataPayload p) {
                // The callback runs before the payload is stored, so it sees the state in the
                // middle of the publish, and `payloads` does not yet hold the current one. It must
                // also come before the move, which empties `p`.
                if (also) also(p);
                payloads.push_back(std::move(p));
            }));
    }
    // Ends the subscription before the members go, as the handler still points at this object. It
    // also keeps one test case's listener from hearing the next case's rewards.
    ~HeardRewards() { _handle->Dispose(); }

private:
    std::shared_ptr<MorvaMessage::IDisposable> _handle;
};

class MissionListTest : public PersistenceTest {
protected:
    static void SetUpTestSuite() { Content::LoadData(); }

    // The order matters: the base fixture first, then the fixed clock and the registered content,
    // and only then the game data. The battle data is loaded ahead of the missions, and the claim
    // test likewise gives its second holder the battle data before loading it.
    void SetUp() override {
        PersistenceTest::SetUp();
        clock = std::make_shared<Eng::ManualClock>(kNow);
        Eng::Clock::SetProvider(clock);
        Eng::LocalizationSettings::Reset();
        Content::RegisterAll();
        Content::ConfigureLocales();
        root = Eng::Instantiate(*Eng::Assets::GetTemplate(Content::kGameDataScopesTemplate))->GetComponent<GameDataScopes>();
        Await(root->mapBattleDataAsset->LoadDataAsync());
        Await(root->missionDataHolder->LoadDataAsync());
        Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
        canvasTransform = &canvas->transform();
    }
    // The clock provider and the localization settings are global, so both are put back before the
    // base fixture is torn down.
    void TearDown() override {
        Eng::Clock::ResetProvider();
        Eng::LocalizationSettings::Reset();
        PersistenceTest::TearDown();
    }

    Eng::Text* Text(Eng::GameObject& row, const std::string& name) {
        return Eng::CreateUIObject(name, &row.transform())->AddComponent<Eng::Text>();
    }
    // A row with every label and the claim button, on the canvas (or inactive, as a template).
    MissionItemView* MakeRow(bool active = true) {
        Eng::GameObject* go = Eng::CreateUIObject("Row", canvasTransform);
        // Set before the row component is added, so a template row receives its component while
        // the object is already inactive.
        go->SetActive(active);
        auto* row = go->AddComponent<MissionItemView>();
        row->txtTitle = Text(*go, "Title");
        row->txtDescription = Text(*go, "Description");
        row->txtAmountReward = Text(*go, "Reward");
        row->txtProgress = Text(*go, "Progress");
        row->txtCompleted = Text(*go, "Completed");
        row->txtNotCompleted = Text(*go, "NotCompleted");
        row->txtExpired = Text(*go, "Expired");
        Eng::GameObject* claim = Eng::CreateUIObject("Claim", &go->transform());
        claim->AddComponent<Eng::Image>();
        row->btnClaim = claim->AddComponent<Eng::Button>();
        return row;
    }
    // A daily battle mission of `amount`/`pass` paying `coins`, ending `secondsLeft` from now.
    static std::shared_ptr<MissionBase> Mission(int amount, int pass, double secondsLeft, bool claimed = false,
                                                MissionCycleType cycle = MissionCycleType::Daily, int64_t coins = 50) {
        // A `secondsLeft` of zero puts the end exactly at the current moment and a negative one
        // puts it in the past, which is how the tests make missions that have run out without
        // moving the clock.
        MissionDataModel data;
        data.id = "daily_battle";
        data.amount = amount;
        data.amountPass = pass;
        data.cycleType = cycle;
        data.TimeStart = kNow;
        data.TimeEnd = kNow.AddSeconds(secondsLeft);
        data.isClaimed = claimed;
        data.rewardData.rewards = {{IDCategoryInventoryItem::Currency, EnumToInt(IDCurrencyItem::VelkCoin), coins}};
        return std::make_shared<MissionDailyBattle>(data);
    }
    // Reads the label's own active flag, not that of its parents, so the answer does not depend on
    // whether the row or canvas is active.
    static bool Shown(const Eng::Ref<Eng::Text>& t) { return t->gameObject().activeSelf(); }
    static bool ClaimShown(const MissionItemView& row) { return row.btnClaim->gameObject().activeSelf(); }

    std::shared_ptr<Eng::ManualClock> clock;
    GameDataScopes* root = nullptr;
    Eng::Transform* canvasTransform = nullptr;
};

TEST(MissionTimeLabel, HoursMinutesAndSecondsEachWithTwoDigitsAtLeast) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded: 86399.5 stays at 23:59:59 and 0.4 gives zero. Hours do
    // not wrap into days: 90000 / 3600 is 25, and 360000 / 3600 is 100, which takes a third digit.
    // 3661 is 3600 + 60 + 1, one of each unit.
    for (const Case& c : std::vector<Case>{{86399.5, "23:59:59"},
                                           {90000, "25:00:00"},
                                           {59, "00:00:59"},
                                           {0.4, "00:00:00"},
                                           {3661, "01:01:01"},
                                           {360000, "100:00:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(MissionItemView::FormatTimeRemaining(c.seconds), c.text);
    }
}

TEST_F(MissionListTest, EachRowShowsItsMissionsStateProgressRewardAndTimeLeft) {
    struct Case {
        const char* name;
        std::shared_ptr<MissionBase> mission;
        const char* progress;
        bool claim, completed, timeShown;
        const char* time;
    };
    // The claim button needs three things at once: the goal reached, time left and no earlier
    // claim. Completed depends on the goal alone, so "time up" with 1/1 is still completed though
    // it cannot be claimed. Zero seconds left already counts as expired. An Infinity mission has
    // the same end time as "time up" but stays claimable and hides its time label.
    const std::vector<Case> cases = {
        {"in progress", Mission(0, 1, 86399.5), "0/1", false, false, true, "23:59:59"},
        {"claimable", Mission(1, 1, 3600), "1/1", true, true, true, "01:00:00"},
        {"claimed", Mission(1, 1, 3600, true), "1/1", false, true, true, "01:00:00"},
        {"time up", Mission(1, 1, 0), "1/1", false, true, true, "Expired"},
        {"long past", Mission(3, 5, -5), "3/5", false, false, true, "Expired"},
        {"never ends", Mission(1, 1, 0, false, MissionCycleType::Infinity), "1/1", true, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MissionItemView* row = MakeRow();
        // No frame runs between this call and the checks, so the row has to be fully drawn by
        // RenderView itself.
        row->RenderView(c.mission);
        EXPECT_EQ(row->txtProgress->text(), c.progress);
        EXPECT_EQ(row->txtAmountReward->text(), "50");
        EXPECT_EQ(ClaimShown(*row), c.claim);
        EXPECT_EQ(Shown(row->txtCompleted), c.completed);
        // The two labels are opposites: exactly one of them is shown in each case.
        EXPECT_EQ(Shown(row->txtNotCompleted), !c.completed);
        EXPECT_EQ(Shown(row->txtExpired), c.timeShown);
        // A hidden time label may hold leftover text, so its content is compared only while it is
        // shown.
        if (c.timeShown) {
            EXPECT_EQ(row->txtExpired->text(), c.time);
        }
        EXPECT_FALSE(row->txtTitle->text().empty());
        EXPECT_FALSE(row->txtDescription->text().empty());
    }
}

TEST_F(MissionListTest, TheTimeLeftRefreshesEverySecondAndTurnsToExpiredInTheFrameItRunsOut) {
    MissionItemView* row = MakeRow();
    row->RenderView(Mission(1, 1, 2.5));
    MissionItemView* forever = MakeRow();
    // Same deadline as the first row, so the cycle type is the only thing that can keep this one
    // from running out.
    forever->RenderView(Mission(1, 1, 2.5, false, MissionCycleType::Infinity));
    // A marker text: if the countdown ever wrote to the label of an endless mission, the marker
    // would be gone at the end.
    forever->txtExpired->SetText("untouched");
    EXPECT_EQ(row->txtExpired->text(), "00:00:02");
    std::vector<std::string> labels;
    std::vector<bool> claim;
    // Twelve frames of 0.25 s cover 3 s, past the deadline of 2.5 s. The fourth frame reaches 1 s
    // (1.5 s left, shown as 1), the eighth 2 s (0.5 s left, shown as 0) and the tenth 2.5 s. A
    // quarter is exact in binary, so the sums do not drift across these boundaries.
    for (int i = 0; i < 12; ++i) {
        Frame(0.25f);
        labels.push_back(row->txtExpired->text());
        claim.push_back(ClaimShown(*row));
    }
    // 1 s of frames refreshes the label (1.5 s left, then 0.5 s); at 2.5 s it runs out.
    EXPECT_EQ(labels, (std::vector<std::string>{"00:00:02", "00:00:02", "00:00:02", "00:00:01", "00:00:01", "00:00:01",
                                                "00:00:01", "00:00:00", "00:00:00", "Expired", "Expired", "Expired"}));
    // Nine frames true, then false from the tenth on, the same frame in which the label turns to
    // "Expired". While the label reads 00:00:00 with half a second left, the reward can still be
    // claimed.
    EXPECT_EQ(claim, (std::vector<bool>{true, true, true, true, true, true, true, true, true, false, false, false}));
    EXPECT_EQ(forever->txtExpired->text(), "untouched");
    EXPECT_TRUE(ClaimShown(*forever));
}

TEST_F(MissionListTest, AClaimPaysTheRewardsOnceMarksTheMissionClaimedAndSavesIt) {
    // A mission owned by the holder is used, not one from Mission(), because the test later looks
    // for the claim in the holder's saved file.
    std::shared_ptr<MissionBase> mission = root->missionDataHolder->ListMissionBase.at(0);
    // Reaches the goal whatever number the loaded content sets for it.
    mission->Data.amount = mission->Data.amountPass;
    mission->Data.rewardData.rewards = {{IDCategoryInventoryItem::Currency, EnumToInt(IDCurrencyItem::VelkCoin), 50}};
    MissionItemView* row = MakeRow();
    // Set by hand, since this row stands alone and no scope injects the holder into it.
    row->_missionDataHolder = root->missionDataHolder.get();
    row->RenderView(mission);
    Frame();  // the row starts and binds its button
    ASSERT_TRUE(ClaimShown(*row));

    HeardRewards heard;
    std::vector<bool> claimedDuringPublish;
    // Records the flag as it is at the moment of publishing. Looking after the press could not
    // tell whether the mission was marked before or after the payment.
    heard.also = [&](const ListRewardDataPayload&) { claimedDuringPublish.push_back(mission->Data.isClaimed); };
    row->btnClaim->Press();
    // An ASSERT, because the next line indexes the first payload.
    ASSERT_EQ(heard.payloads.size(), 1u);
    const ListRewardDataPayload& paid = heard.payloads[0];
    ASSERT_EQ(paid.Rewards.size(), 1u);
    EXPECT_EQ(paid.Rewards[0].CategoryId, IDCategoryInventoryItem::Currency);
    EXPECT_EQ(paid.Rewards[0].Quantity, 50);
    EXPECT_TRUE(paid.IsRewardSource);
    EXPECT_FALSE(paid.IsSilentReward);
    EXPECT_EQ(claimedDuringPublish, std::vector<bool>{false}) << "the reward flow runs before the mark";
    EXPECT_TRUE(mission->Data.isClaimed);
    EXPECT_FALSE(ClaimShown(*row));
    EXPECT_TRUE(Shown(row->txtCompleted));

    // A second press that still reaches the row pays nothing.
    row->OnClickClaim();
    // The handler was called directly because the button is hidden by now. The refusal therefore
    // has to come from the row's own check of the mission, not from the button.
    EXPECT_EQ(heard.payloads.size(), 1u);

    Drain();
    // A second holder with the same file name and battle data reads the save back, so the check
    // covers what was written and not what the first holder still has in memory. Draining first
    // lets work queued by the claim finish.
    MissionDataHolder reread;
    reread.fileName = root->missionDataHolder->fileName;
    reread.BattleDataHolder = root->mapBattleDataAsset;
    Await(reread.LoadDataAsync());
    ASSERT_EQ(reread.ListMissionBase.size(), root->missionDataHolder->ListMissionBase.size());
    EXPECT_TRUE(reread.ListMissionBase[0]->Data.isClaimed);
    // The neighbour shows that the claim marked one mission and not the whole list. The index
    // needs at least two missions in the loaded content.
    EXPECT_FALSE(reread.ListMissionBase[1]->Data.isClaimed);
}

TEST_F(MissionListTest, NoRewardIsPaidForAnExpiredMissionOrWithoutAHolderOrAListener) {
    struct Case {
        const char* name;
        double secondsLeft;
        bool holder;
        bool listener;
    };
    // The mission has reached its goal in all three cases, and each case takes away just one
    // condition: the time, the holder or the listener.
    for (const Case& c : std::vector<Case>{{"time is up", -1, true, true},
                                           {"no mission holder", 3600, false, true},
                                           {"nobody to pay", 3600, true, false}}) {
        SCOPED_TRACE(c.name);
        auto mission = Mission(1, 1, c.secondsLeft);
        MissionItemView* row = MakeRow();
        if (c.holder) row->_missionDataHolder = root->missionDataHolder.get();
        row->RenderView(mission);
        // Lives for one pass of the loop, so the subscription of an earlier case is gone before
        // "nobody to pay", which needs a pipe without this listener.
        std::unique_ptr<HeardRewards> heard = c.listener ? std::make_unique<HeardRewards>() : nullptr;
        // Called directly, as no frame has run to bind the button and the expired row does not
        // offer it.
        row->OnClickClaim();
        if (heard) {
            EXPECT_TRUE(heard->payloads.empty());
        }
        // A failed payment must leave the mission unclaimed, or the player would lose the reward
        // for good.
        EXPECT_FALSE(mission->Data.isClaimed) << "the reward can still be claimed once it can be paid";
    }
    // Counted over all three cases together, so it does not say which of them logged.
    EXPECT_GE(log.Count(Eng::LogType::Error), 2);
}

TEST_F(MissionListTest, TheModalListsTheLiveMissionsAndRowsAreAddedReusedHiddenAndInjected) {
    // The modal: its scope fills it before it wakes; the row template lies outside the list.
    MissionItemView* templateRow = MakeRow(false);
    Eng::GameObject* modalObject = Eng::CreateUIObject("MissionModal", canvasTransform);
    // The modal stays inactive while its components and references are put in place. Activating it
    // last lets the scope inject it and the modal fill its list in one go, with nothing half
    // wired.
    modalObject->SetActive(false);
    modalObject->AddComponent<Eng::CanvasGroup>();
    auto* scope = modalObject->AddComponent<CommonScope>();
    auto* modal = modalObject->AddComponent<MissionModal>();
    scope->_injectableComponents = {Eng::Ref<Eng::Component>(modal)};
    Eng::GameObject* listObject = Eng::CreateUIObject("List", &modalObject->transform());
    auto* list = listObject->AddComponent<MissionListView>();
    list->rowTemplate = templateRow;
    modal->missionListView = list;
    modalObject->SetActive(true);

    // A reference to the holder's own list. The rows must follow its order and point at the very
    // same mission objects, which the pointer comparison below checks.
    const auto& live = root->missionDataHolder->ListMissionBase;
    ASSERT_EQ(list->items.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(list->items[i]->_dataModel, live[i]);
        // Copies have to be placed under the list, although the template itself hangs directly on
        // the canvas.
        EXPECT_EQ(&list->items[i]->transform().parent()->gameObject(), listObject);
        EXPECT_EQ(list->items[i]->_missionDataHolder, root->missionDataHolder.get()) << "a copied row can save";
    }

    std::vector<std::shared_ptr<MissionBase>> five;
    // Progress runs from 0/5 to 4/5, so each label tells which mission its row was given.
    for (int i = 0; i < 5; ++i) five.push_back(Mission(i, 5, 3600));
    list->RenderList(five);
    // Rows are never dropped when a list gets shorter, so a total of exactly five also relies on
    // the live list having had no more than five missions.
    ASSERT_EQ(list->items.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(list->items[i]->gameObject().activeSelf());
        EXPECT_EQ(list->items[i]->txtProgress->text(), std::to_string(i) + "/5");
        // Rows added after the modal woke need the holder too, or they could not pay a claim.
        EXPECT_NE(list->items[i]->_missionDataHolder, nullptr);
    }
    list->RenderList({five[3], five[4]});
    ASSERT_EQ(list->items.size(), 5u) << "rows are kept";
    EXPECT_EQ(list->items[0]->txtProgress->text(), "3/5");
    // Two missions on five rows: rows 0 and 1 are filled again and shown, rows 2 to 4 are kept but
    // hidden.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(list->items[i]->gameObject().activeSelf(), i < 2);
    // The template is only copied from, and must never turn up as a row itself.
    EXPECT_FALSE(templateRow->gameObject().activeSelf());
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

} // namespace
