#include "tests/support/bot/PlayingBot.h"

#include "content/battle/BattleContent.h"
#include "src/battle/ammunition/Mortar.h"
#include "src/battle/ammunition/RotateController.h"
#include "src/battle/ammunition/Weapon.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/characters/ArmyController.h"
#include "src/battle/characters/CharacterUIController.h"
#include "src/battle/characters/WeaponControlUIController.h"
#include "src/battle/control/GameBattleLogicController.h"
#include "src/battle/input/JoystickBase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace TestSupport {

namespace Ammo = MorvaGames::Velk43::Ammunition;
namespace GBC = Velk21::GameBattleController;
namespace GC = MorvaGames::Ingame::GameCharacter;
using MorvaGames::EntitySystem::GameState;

namespace {

// The range label shows metres; the battle map is drawn at this many metres per world unit.
constexpr float kMetresPerUnit = 5.0f;
// A barrel is set once its label is this close to the wanted range (metres).
constexpr int kLabelTolerance = 2;
// The pointer must move this far before the angle bar takes it as a drag (pixels).
constexpr float kDragStart = 12.0f;
// Frames the bot spends at most on one stage of a shot before it starts over.
constexpr int kStageFrames = 300;
// Frames the bot waits after a tap on a panel button (buttons ignore quick repeats).
constexpr int kAfterPanelTap = 25;
// A held soldier that moves less than this (world units) in kStuckFrames goes no further; it
// jumps after a third of that time.
constexpr float kStuckDistance = 0.5f;
constexpr int kStuckFrames = 200;

Eng::GameObject* Shown(const std::string& name) { return Eng::GameObject::Find(name); }

// Where a person would touch a HUD element: the middle of its rectangle on the screen.
Eng::Vec2 ScreenCentre(const Eng::GameObject& go) {
    auto* rect = go.transformAs<Eng::RectTransform>();
    if (!rect) return Eng::RectTransformUtility::WorldToScreenPoint(nullptr, go.transform().position());
    const auto corners = rect->GetWorldCorners();
    Eng::Vec3 mid{};
    for (const auto& c : corners) mid = mid + c * 0.25f;
    return Eng::RectTransformUtility::WorldToScreenPoint(nullptr, mid);
}

bool OnScreen(Eng::Vec2 p, float margin) {
    return p.x > margin && p.y > margin && p.x < static_cast<float>(Eng::Screen::width()) - margin &&
           p.y < static_cast<float>(Eng::Screen::height()) - margin;
}

// True when a tap at `p` would reach the battlefield (nothing of the HUD but the drag surface
// in the way).
bool FieldVisibleAt(Eng::Vec2 p) {
    for (const auto& hit : Eng::EventSystem::current().RaycastAll(p)) {
        const Eng::GameObject* go = hit.gameObject.get();
        if (go && go->name() != "DragSurface") return false;
    }
    return true;
}

// The number the range label shows ("123m"), if it shows one.
std::optional<int> ReadRangeLabel() {
    Eng::GameObject* go = Shown("RangeFire");
    auto* text = go ? go->GetComponent<Eng::Text>() : nullptr;
    if (!text) return std::nullopt;
    const std::string& s = text->text();
    size_t i = 0;
    int value = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) value = value * 10 + (s[i++] - '0');
    if (i == 0) return std::nullopt;
    return value;
}

bool Alive(const Ammo::WeaponController& gun) {
    const Ammo::Weapon* weapon = gun.Weapon();
    return weapon && weapon->State() != Ammo::WeaponState::Destroyed;
}

// The guns of one side standing on the field, from left to right.
std::vector<Ammo::WeaponController*> GunsOn(int layer) {
    std::vector<Ammo::WeaponController*> guns;
    for (auto* gun : Eng::Engine::FindObjectsByType<Ammo::WeaponController>())
        if (gun->gameObject().layer() == layer && Alive(*gun)) guns.push_back(gun);
    std::sort(guns.begin(), guns.end(), [](auto* a, auto* b) {
        return a->transform().position().x < b->transform().position().x;
    });
    return guns;
}

// The middle of what a person sees of a gun, on the screen.
std::optional<Eng::Vec2> GunOnScreen(const Ammo::WeaponController& gun) {
    Eng::Camera* camera = Eng::Camera::main();
    if (!camera) return std::nullopt;
    Eng::Vec3 world = gun.transform().position();
    if (auto* collider = gun.gameObject().GetComponent<Eng::Collider2D>()) {
        const Eng::Vec2 c = collider->bounds().center();
        world = {c.x, c.y, 0.0f};
    }
    const Eng::Vec3 s = camera->WorldToScreenPoint(world);
    return Eng::Vec2{s.x, s.y};
}

bool ButtonReady(const Eng::GameObject& go) {
    auto* button = go.GetComponent<Eng::Button>();
    return button && button->IsInteractable();
}

} // namespace

PlayingBot::PlayingBot(Eng::Engine& engine) : PlayingBot(engine, Options{}) {}

PlayingBot::PlayingBot(Eng::Engine& engine, Options options) : _engine(engine), _options(options) {
    _step = Eng::Time::fixedDeltaTime();
    if (!(_step > 0.0f)) _step = 0.02f;
}

bool PlayingBot::Finished() const { return _done; }

void PlayingBot::PlayToEnd() {
    while (!_done) Step();
}

void PlayingBot::Step() {
    if (_done) return;
    Look();
    if (_done) return;
    Decide();
    _pointer.Play();
    _engine.Step(_step);
    ++_frames;
    if (auto* logic = _logic.get(); logic && logic->gameState == GameState::Playing) _playTime += _step;
    if (_options.maxFrames > 0 && _frames >= _options.maxFrames) {
        Look();
        if (!_done) {
            _capped = true;
            _done = true;
        }
    }
}

void PlayingBot::Look() {
    GBC::GameBattleLogicController* logic = _logic.get();
    if (!logic) {
        logic = Eng::Engine::FindAnyObjectByType<GBC::GameBattleLogicController>();
        if (logic) {
            _logic = logic;
            if (_options.maxFrames <= 0)
                _options.maxFrames = _frames + static_cast<int>((logic->MaxTimeBattle() + 60.0f) / _step);
        }
    }
    if (!logic) {
        // The battle is gone (or never came): nothing left to play.
        if (++_framesWithoutBattle > 60) _done = true;
        return;
    }
    _result = logic->gameState;
    if (_result == GameState::Win || _result == GameState::Lose) {
        _done = true;
        return;
    }
    for (const auto& landing : _shells.Look()) Learn(landing);
}

void PlayingBot::Decide() {
    if (_pointer.Busy()) return;
    GBC::GameBattleLogicController* logic = _logic.get();
    if (!logic) return;
    if (logic->gameState == GameState::Ready) {
        DismissPanels();
        return;
    }
    if (logic->gameState != GameState::Playing) return;
    Steer();
    Engage();
}

void PlayingBot::DismissPanels() {
    if (Eng::GameObject* close = Shown("BtnCloseTutorial")) {
        _pointer.Tap(ScreenCentre(*close));
        _pointer.Wait(kAfterPanelTap);
        return;
    }
    if (Eng::GameObject* skip = Shown("BtnSkip")) {
        _pointer.Tap(ScreenCentre(*skip));
        _pointer.Wait(kAfterPanelTap);
    }
}

// The soldier panel, where the battle shows one: the joystick held forward with one finger and
// the fire controls pressed in bursts with another.
void PlayingBot::Steer() {
    // A look round the HUD for the panel twice a second; a person does not search every frame.
    if (_frames % 25 == 0) {
        _panel = {};
        for (auto* p : Eng::Engine::FindObjectsByType<GC::CharacterUIController>()) {
            auto* view = p->viewUI.get();
            if (view && view->gameObject().activeInHierarchy() && view->alpha() > 0.0f) _panel = p;
        }
    }
    GC::CharacterUIController* panel = _panel.get();
    auto* joystick = panel ? panel->joystickBase.get() : nullptr;
    if (!joystick || !joystick->gameObject().activeInHierarchy()) {
        if (_fingerDown) _pointer.LiftFinger(0, _pointer.Position());
        _fingerDown = false;
        return;
    }
    // A soldier that stays put while the stick is pushed (one that holds a flag already, or is
    // stuck): on to the next soldier, with the switch at the top of the panel.
    if (auto* army = panel->CurrentArmy()) {
        const float x = army->transform().position().x;
        if (army->GetInstanceID() != _steeredId || std::fabs(x - _steeredX) > kStuckDistance) {
            _steeredId = army->GetInstanceID();
            _steeredX = x;
            _steeredSince = _frames;
        } else if (!_pointer.Busy() && !_pointer.Held() && _stage == Stage::Choose) {
            const int still = _frames - _steeredSince;
            Eng::GameObject* jump = Shown("Jump");
            Eng::GameObject* next = Shown("NextSoldier");
            if (still > kStuckFrames && next && ButtonReady(*next)) {
                _pointer.Tap(ScreenCentre(*next));
                _pointer.Wait(kAfterPanelTap);
                _steeredSince = _frames;
            } else if (still > kStuckFrames / 3 && jump && still % 25 == 0) {
                // Something low in the way (a bank of earth, a hill's foot): over it.
                _pointer.Tap(ScreenCentre(*jump));
            }
        }
    }
    const Eng::Vec2 centre = ScreenCentre(joystick->gameObject());
    auto* rect = joystick->gameObject().transformAs<Eng::RectTransform>();
    const auto corners = rect->GetWorldCorners();
    const float reach = std::max(20.0f, (corners[2].x - corners[0].x) * 0.45f);
    if (!_fingerDown) {
        _pointer.HoldFinger(0, centre);
        _fingerDown = true;
    } else {
        _pointer.HoldFinger(0, centre + Eng::Vec2{reach, 0.0f});
    }
    // Fire in bursts: a second finger on each shown fire control, down for a second, up for a
    // fifth of one.
    ++_fireFrames;
    const bool down = (_fireFrames % 60) < 50;
    for (auto& control : panel->mainGunUIController) {
        auto* c = control.get();
        auto* pointer = c ? c->pointerShot.get() : nullptr;
        if (!pointer || !pointer->gameObject().activeInHierarchy()) continue;
        const Eng::Vec2 at = ScreenCentre(pointer->gameObject());
        if (down) _pointer.HoldFinger(1, at);
        else _pointer.LiftFinger(1, at);
        break;
    }
}

void PlayingBot::Engage() {
    ++_stageFrames;
    if (_stage != Stage::Choose && (_stageFrames > kStageFrames || !_gun.get() || !Alive(*_gun.get()))) {
        Abandon();
        return;
    }
    switch (_stage) {
    case Stage::Choose: Choose(); break;
    case Stage::ConfirmPick: ConfirmPick(); break;
    case Stage::GrabHandle: GrabHandle(); break;
    case Stage::Aim: AimBarrel(); break;
    case Stage::Fire: Fire(); break;
    }
}

void PlayingBot::Abandon() {
    if (_pointer.Held()) _pointer.Release();
    _gun = {};
    _stage = Stage::Choose;
    _stageFrames = 0;
}

void PlayingBot::Choose() {
    // Between shots the bot looks over its guns five times a second.
    if (_frames % 10 != 0) return;
    const auto enemies = GunsOn(Content::BattleLayers::EnemyGun);
    if (enemies.empty()) return;
    const auto guns = GunsOn(Content::BattleLayers::AllyGun);
    for (size_t k = 0; k < guns.size(); ++k) {
        Ammo::WeaponController* gun = guns[(_nextGun + k) % guns.size()];
        const Ammo::Weapon* weapon = gun->Weapon();
        if (!gun->RotateController() || !dynamic_cast<const Ammo::Mortar*>(weapon)) continue;
        const GunNotes& notes = _notes[gun->GetInstanceID()];
        // A gun fires again as soon as it has reloaded: the first shell already falls close, and
        // each landing corrects the shots after it.
        if (weapon->State() != Ammo::WeaponState::Ready) continue;
        const float gunX = gun->transform().position().x;
        // The nearest enemy gun this gun can reach.
        for (Ammo::WeaponController* enemy : enemies) {
            const float targetX = enemy->transform().position().x;
            const float wanted = targetX - gunX + notes.correction;
            if (wanted <= 0.0f) continue;
            if (notes.maxRange && wanted > *notes.maxRange + 1.0f) continue;
            _nextGun = (_nextGun + k + 1) % guns.size();
            _gun = gun;
            _aim = {targetX, wanted, notes.correction};
            // Tap the gun where it can be seen, else its focus key (which also brings it into view).
            const auto at = GunOnScreen(*gun);
            Eng::GameObject* key = Shown("Focus#" + std::to_string(weapon->weaponId));
            if (at && OnScreen(*at, 40.0f) && FieldVisibleAt(*at)) _pointer.Tap(*at);
            else if (key) _pointer.Tap(ScreenCentre(*key));
            else return Abandon();
            _pointer.Wait(1);
            _stage = Stage::ConfirmPick;
            _stageFrames = 0;
            return;
        }
    }
}

void PlayingBot::ConfirmPick() {
    Eng::GameObject* angle = Shown("AnglePanel");
    Eng::GameObject* attack = Shown("AttackPanel");
    if (angle && attack && Shown("AngleDrag") && ReadRangeLabel()) {
        _stage = Stage::GrabHandle;
        _stageFrames = 0;
        return;
    }
    if (_stageFrames > 10) Abandon();
}

void PlayingBot::GrabHandle() {
    Eng::GameObject* handle = Shown("AngleDrag");
    if (!handle) return Abandon();
    const Eng::Vec2 at = ScreenCentre(*handle);
    _pointer.Press(at);
    _pressY = at.y;
    _lastLabel.reset();
    _lastMove = 0.0f;
    _stuckMoves = 0;
    _stage = Stage::Aim;
}

void PlayingBot::AimBarrel() {
    const std::optional<int> label = ReadRangeLabel();
    if (!label) return Abandon();
    const float wanted = _aim.wantedRange * kMetresPerUnit;
    const float error = wanted - static_cast<float>(*label);
    const bool dragging = std::fabs(_pointer.Position().y - _pressY) >= kDragStart;
    if (std::fabs(error) <= static_cast<float>(kLabelTolerance)) {
        _pointer.Release();
        _stage = Stage::Fire;
        _stageFrames = 0;
        return;
    }
    // Learn how the label follows the pointer; a bar at its end stops following it.
    if (_lastLabel && dragging && _lastMove != 0.0f) {
        if (*label != *_lastLabel) {
            _gain = static_cast<float>(*label - *_lastLabel) / _lastMove;
            _stuckMoves = 0;
        } else if (std::fabs(_lastMove) >= 4.0f) {
            ++_stuckMoves;
        }
    }
    if (_stuckMoves >= 3) {
        // The bar is at its end: out of reach (or too near) for this gun.
        GunNotes& notes = _notes[_gun.get()->GetInstanceID()];
        if (error > 0.0f) notes.maxRange = static_cast<float>(*label) / kMetresPerUnit;
        _pointer.Release();
        if (error > 0.0f) {
            _gun = {};
            _stage = Stage::Choose;
            _stageFrames = 0;
        } else {
            _stage = Stage::Fire; // as short as it goes
            _stageFrames = 0;
        }
        return;
    }
    float move;
    if (!dragging) {
        // Past the drag threshold first; on a high barrel, down lengthens the range.
        move = error > 0.0f ? -kDragStart : kDragStart;
        if (_gain != 0.0f) move = (error / _gain > 0.0f) ? kDragStart : -kDragStart;
    } else if (_gain != 0.0f && _stuckMoves == 0) {
        // Straight to the wanted label at the rate the last move showed.
        move = std::clamp(error / _gain, -60.0f, 60.0f);
        if (std::fabs(move) < 1.0f) move = move > 0.0f ? 1.0f : -1.0f;
    } else {
        // No rate known, or the last move changed nothing: small steps the usual way.
        move = error > 0.0f ? -8.0f : 8.0f;
    }
    const float y = _pointer.Position().y + move;
    if (y < 4.0f || y > static_cast<float>(Eng::Screen::height()) - 4.0f) {
        // Out of screen room: let go and take the handle again.
        _pointer.Release();
        _stage = Stage::GrabHandle;
        return;
    }
    _pointer.MoveTo({_pointer.Position().x, y});
    _lastLabel = label;
    _lastMove = move;
}

void PlayingBot::Fire() {
    Eng::GameObject* button = Shown("AttackButton");
    WeaponController* gun = _gun.get();
    if (!button || !gun) return Abandon();
    if (!ButtonReady(*button) || gun->Weapon()->State() != Ammo::WeaponState::Ready) return;
    _pointer.Tap(ScreenCentre(*button));
    _pointer.Wait(2);
    _shells.ExpectShot(*gun);
    _aims[gun->GetInstanceID()].push_back(_aim);
    ++_shots;
    _gun = {};
    _stage = Stage::Choose;
    _stageFrames = 0;
}

void PlayingBot::Learn(const ShellWatch::Landing& landing) {
    auto aims = _aims.find(landing.gunId);
    if (aims == _aims.end() || aims->second.empty()) return; // the rest of a salvo
    const Aim aim = aims->second.front();
    aims->second.pop_front();
    // Long by d: aim d shorter than that shot did (and the other way round).
    GunNotes& notes = _notes[landing.gunId];
    notes.correction = std::clamp(aim.correction + (aim.targetX - landing.at.x), -60.0f, 60.0f);
}

} // namespace TestSupport
