// The player's own aiming after an accepted artillery call: the angle bar keeps turning the
// picked gun's barrel, and the range label follows it, while the called salvo is fired.
#include "tests/support/BattleSceneFixture.h"
#include "tests/support/bot/BotPointer.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace BattleTesting;

Eng::Vec2 Centre(const Eng::GameObject& go) {
    const auto corners = go.transformAs<Eng::RectTransform>()->GetWorldCorners();
    Eng::Vec3 mid{};
    for (const auto& c : corners) mid = mid + c * 0.25f;
    return Eng::RectTransformUtility::WorldToScreenPoint(nullptr, mid);
}

std::optional<std::string> RangeLabel() {
    Eng::GameObject* go = Eng::GameObject::Find("RangeFire");
    auto* text = go ? go->GetComponent<Eng::Text>() : nullptr;
    if (!text) return std::nullopt;
    return text->text();
}

class ArtilleryCallAimTest : public BattleSceneTest {
protected:
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            pointer.Play();
            Frame(0.02f);
        }
    }
    // Taps the shown object called `name`; false when nothing of that name is shown.
    bool TapShown(const std::string& name) {
        Eng::GameObject* go = Eng::GameObject::Find(name);
        if (!go) return false;
        pointer.Tap(Centre(*go));
        pointer.Wait(25);
        Play(27);
        return true;
    }
    TestSupport::BotPointer pointer;
};

TEST_F(ArtilleryCallAimTest, TheAngleBarMovesTheRangeLabelRightAfterTheCallIsAccepted) {
    Eng::Time::SetFixedDeltaTime(0.02f);
    root->mapBattleDataAsset->SetCurrentHardType(BattleDiffType::Normal);
    Stock(IDMapBattle::Sarvo);
    LoadBattle(IDMapBattle::Sarvo);
    ASSERT_NE(logic, nullptr);
    TapShown("BtnCloseTutorial");
    ASSERT_TRUE(TapShown("BtnSkip"));
    Play(200); // the phase banner comes and goes
    // Both guns fire first, so the call finds them reloading.
    ASSERT_TRUE(TapShown("Focus#1"));
    ASSERT_TRUE(TapShown("AttackButton"));
    ASSERT_TRUE(TapShown("Focus#2"));
    ASSERT_TRUE(TapShown("AttackButton"));
    ASSERT_TRUE(TapShown("BtnCallArtillery"));
    ASSERT_TRUE(TapShown("BtnAcceptCall"));
    Eng::GameObject* count = Eng::GameObject::Find("CallCountText");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetComponent<Eng::Text>()->text(), "9"); // the call went out
    ASSERT_TRUE(TapShown("Focus#1"));
    ASSERT_NE(Eng::GameObject::Find("AngleDrag"), nullptr);
    // Every second for the next twenty (the called salvo and the guns' reloads run meanwhile),
    // a short drag up or down changes the label.
    int checked = 0;
    for (int second = 0; second < 20; ++second) {
        SCOPED_TRACE("second " + std::to_string(second));
        const auto before = RangeLabel();
        Eng::GameObject* handle = Eng::GameObject::Find("AngleDrag");
        if (!before || !handle) break; // the gun was shot down: nothing left to aim
        const Eng::Vec2 at = Centre(*handle);
        const float dir = (second % 2 == 0) ? 1.0f : -1.0f;
        pointer.Press(at);
        for (int k = 1; k <= 6; ++k) pointer.MoveTo({at.x, at.y + dir * 8.0f * static_cast<float>(k)});
        pointer.Release();
        Play(8);
        const auto after = RangeLabel();
        if (!after) break; // shot down during the drag
        EXPECT_NE(*after, *before);
        ++checked;
        Play(42);
    }
    // The enemy's first answers take a while to find the gun.
    EXPECT_GE(checked, 5);
}

} // namespace
