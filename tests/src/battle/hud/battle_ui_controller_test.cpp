// The battle UI controller hears each state the battle logic sets and calls that state's hook.
#include "src/battle/hud/GameBattleUIController.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MorvaGames::EntitySystem::GameState;

// Each override appends its own name, so a test can compare the whole list of calls: a missing
// hook, a wrong one and a doubled one all make it differ.
class RecordingUIController : public MorvaGames::Velk21::SarvoBattle::GameBattleUIController {
public:
    std::vector<std::string> calls;

protected:
    void OnReady() override { calls.push_back("Ready"); }
    void OnPlaying() override { calls.push_back("Playing"); }
    void OnPause() override { calls.push_back("Pause"); }
    void OnLose() override { calls.push_back("Lose"); }
    void OnWin() override { calls.push_back("Win"); }
};

class BattleUIControllerTest : public TestSupport::EngineTest {};

TEST_F(BattleUIControllerTest, EachStateOfTheLogicCallsItsHookAndAnUnknownValueNone) {
    struct Case {
        GameState state;
        const char* hook;
    };
    // The value 9 stands for an unknown state, and its empty hook name marks that no call is
    // expected.
    const Case cases[] = {{GameState::Ready, "Ready"}, {GameState::Playing, "Playing"}, {GameState::Pause, "Pause"},
                          {GameState::Win, "Win"},     {GameState::Lose, "Lose"},       {static_cast<GameState>(9), ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Eng::GameObject* go = Eng::GameObject::Create("Battle");
        // The object stays inactive until the logic is assigned, so the UI controller already has
        // its logic when it first becomes active.
        go->SetActive(false);
        auto* logic = go->AddComponent<Velk21::GameBattleController::GameBattleLogicController>();
        auto* ui = go->AddComponent<RecordingUIController>();
        ui->gameBattleLogicController = logic;
        go->SetActive(true);
        logic->OnChangeGameState.Invoke(c.state);
        // The first character of the hook name decides: "Ready" gives a list of one, while ""
        // begins with its terminator and gives an empty list.
        const std::vector<std::string> expected = *c.hook ? std::vector<std::string>{c.hook} : std::vector<std::string>{};
        EXPECT_EQ(ui->calls, expected);
        // Each case builds a fresh pair, and the frame lets the destruction finish before the next
        // object is created.
        Eng::Destroy(go);
        Frame();
    }
}

TEST_F(BattleUIControllerTest, AControllerThatGoesBeforeItsLogicStopsListening) {
    // The logic sits on an object of its own, so destroying the UI object leaves it alive to be
    // asked about its listeners.
    auto* logic = Eng::GameObject::Create("Logic")->AddComponent<Velk21::GameBattleController::GameBattleLogicController>();
    Eng::GameObject* go = Eng::GameObject::Create("UI");
    go->SetActive(false);
    go->AddComponent<RecordingUIController>()->gameBattleLogicController = logic;
    go->SetActive(true);
    // Shows that the controller did subscribe; without this, the empty list checked after the
    // destruction would prove nothing.
    EXPECT_FALSE(logic->OnChangeGameState.empty());
    Eng::Destroy(go);
    Frame();
    EXPECT_TRUE(logic->OnChangeGameState.empty());
    logic->OnChangeGameState.Invoke(GameState::Win); // reaches nobody
}

} // namespace
