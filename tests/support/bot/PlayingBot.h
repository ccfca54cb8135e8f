#pragma once
// A scripted player for the campaign battles. It plays through the controls a person has, at
// the screen positions of what a person sees: it taps the tutorial and intro panels away, picks
// a gun by tapping it (or its focus key when it is off screen), sets the barrel by dragging the
// angle bar until the range label reads the distance to the nearest enemy gun, presses fire and
// corrects the next shot of that gun from where the last shell came down; where the battle
// shows a soldier panel it pushes the joystick forward and holds the fire controls.
//
// It never sets battle state: it only queues pointer input and reads the scene.
//
//     TestSupport::PlayingBot bot(engine);
//     while (!bot.Finished()) bot.Step();
#include "src/battle/control/GameState.h"
#include "tests/support/bot/BotPointer.h"
#include "tests/support/bot/ShellWatch.h"

#include "engine/core/Object.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace Eng {
class Engine;
}
namespace MorvaGames::Velk43::Ammunition {
class WeaponController;
}
namespace MorvaGames::Ingame::GameCharacter {
class CharacterUIController;
}
namespace Velk21::GameBattleController {
class GameBattleLogicController;
}

namespace TestSupport {

class PlayingBot {
public:
    struct Options {
        // Frames after which the bot gives up; 0: the battle's time limit plus a minute.
        int maxFrames = 0;
    };

    explicit PlayingBot(Eng::Engine& engine);
    PlayingBot(Eng::Engine& engine, Options options);

    // Looks at the screen, queues this frame's input and runs one frame at the fixed step.
    void Step();
    // Steps until Finished.
    void PlayToEnd();
    // True once the battle is won or lost, when the frame cap is reached, or when the scene
    // holds no battle.
    bool Finished() const;
    // The battle's state when the bot stopped (Win, Lose, or the state the cap found).
    MorvaGames::EntitySystem::GameState Result() const { return _result; }
    // True when the frame cap, not the battle, ended the run.
    bool Capped() const { return _capped; }
    // Seconds of game time from the first playing frame to the end.
    float GameTime() const { return _playTime; }
    // Fire presses that were accepted.
    int ShotsFired() const { return _shots; }
    int Frames() const { return _frames; }

private:
    using WeaponController = MorvaGames::Velk43::Ammunition::WeaponController;
    enum class Stage { Choose, ConfirmPick, GrabHandle, Aim, Fire };
    // What the bot has learnt of one gun.
    struct GunNotes {
        float correction = 0.0f; // world units added to the measured distance
        std::optional<float> maxRange; // the longest range its label showed at the bar's end
    };
    struct Aim {
        float targetX = 0.0f;
        float wantedRange = 0.0f;
        float correction = 0.0f; // the gun's correction when it fired
    };

    void Look();
    void Decide();
    void DismissPanels();
    void Steer();
    void Engage();
    void Choose();
    void ConfirmPick();
    void GrabHandle();
    void AimBarrel();
    void Fire();
    void Learn(const ShellWatch::Landing& landing);
    void Abandon();

    Eng::Engine& _engine;
    Options _options;
    float _step = 0.02f;
    int _frames = 0;
    int _framesWithoutBattle = 0;
    float _playTime = 0.0f;
    int _shots = 0;
    bool _capped = false;
    bool _done = false;
    MorvaGames::EntitySystem::GameState _result = MorvaGames::EntitySystem::GameState::Ready;
    Eng::Ref<Velk21::GameBattleController::GameBattleLogicController> _logic;

    BotPointer _pointer;
    ShellWatch _shells;
    std::map<int32_t, GunNotes> _notes;
    std::map<int32_t, std::deque<Aim>> _aims; // each gun's shots whose shells are awaited, oldest first

    Stage _stage = Stage::Choose;
    int _stageFrames = 0;
    size_t _nextGun = 0;
    Eng::Ref<WeaponController> _gun;
    Aim _aim;
    std::optional<int> _lastLabel;
    float _lastMove = 0.0f;
    float _gain = 0.0f; // label metres per pixel of upward drag, once seen
    float _pressY = 0.0f;
    int _stuckMoves = 0;

    Eng::Ref<MorvaGames::Ingame::GameCharacter::CharacterUIController> _panel;
    bool _fingerDown = false;
    int32_t _steeredId = 0;  // the soldier held last
    float _steeredX = 0.0f;  // where it stood when it last moved
    int _steeredSince = 0;   // the frame of that

    int _fireFrames = 0;
};

} // namespace TestSupport
