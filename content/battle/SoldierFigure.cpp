/*
 * Draws a soldier as a tree of empty joints with coloured shapes hung on them, and moves it with
 * clips that turn those joints. The builder creates the joints by name, and the clips find them
 * again by path, such as "Body/LegFront/Shin", so the names on both sides have to stay the same.
 * The clips are made once, on first use, and shared by the soldiers, while each soldier has its
 * own joints and shapes. Sitting clips are derived from the standing ones by overwriting the legs.
 */
#include "content/battle/SoldierFigure.h"

#include "content/battle/BattleLook.h"

#include <map>
#include <memory>

namespace Content {

namespace {

using MorvaGames::Ingame::GameCharacter::ArmyState;

// Hangs one shape on a joint and records its renderer in `all`, the list that ends up in the
// figure's sprites. The shape's pivot comes with the sprite: a limb with its pivot at the top
// centre swings from the joint instead of turning about its middle.
Eng::SpriteRenderer* Part(Eng::GameObject& parent, const char* name, Eng::Sprite* sprite, Eng::Color color,
                          Eng::Vec3 at, int order, std::vector<Eng::SpriteRenderer*>& all) {
    Eng::GameObject* go = Eng::GameObject::Create(name, &parent.transform());
    go->transform().SetLocalPosition(at);
    auto* r = go->AddComponent<Eng::SpriteRenderer>();
    r->sprite = sprite;
    r->color = color;
    r->sortingOrder = order;
    all.push_back(r);
    return r;
}

// An empty object that serves as a turning point; whatever is parented to it turns and scales with
// it.
Eng::GameObject* Joint(Eng::GameObject& parent, const char* name, Eng::Vec3 at) {
    Eng::GameObject* go = Eng::GameObject::Create(name, &parent.transform());
    go->transform().SetLocalPosition(at);
    return go;
}

// One key of a whole-figure pose: body height and lean, torso lean, and the limb angles (0 hangs
// straight down; positive swings forward; a knee bends with negative angles).
struct Pose {
    // The clip tables fill these fields by position, so their order is part of the data. The run
    // key {0.125, 0.05, 0, -8, 62, 37, 0, 0, 0, -60, -20} reads as time 0.125, body raised 0.05,
    // torso -8, arms 62 and 37, both legs 0, flag 0, knees -60 and -20. A new field belongs at the
    // end, with a default.
    float t;
    float bodyY, bodyRot, torso, armFront, armBack, legFront, legBack;
    float flag = 0.0f; // the flag's scale
    float kneeFront = 0.0f, kneeBack = 0.0f;
};

std::shared_ptr<Eng::AnimationClip> MakeClip(const char* name, float length, bool loop, std::vector<Pose> poses) {
    auto clip = std::make_shared<Eng::AnimationClip>(name);
    clip->length = length;
    clip->loop = loop;
    // Paths start at the object that holds the animation player, which is the parent of "Body".
    auto& bodyPos = clip->AddTrack("Body", Eng::AnimatedProperty::LocalPosition);
    auto& bodyRot = clip->AddTrack("Body", Eng::AnimatedProperty::LocalRotationZ);
    auto& torso = clip->AddTrack("Body/Torso", Eng::AnimatedProperty::LocalRotationZ);
    auto& armF = clip->AddTrack("Body/Torso/ArmFront", Eng::AnimatedProperty::LocalRotationZ);
    auto& armB = clip->AddTrack("Body/Torso/ArmBack", Eng::AnimatedProperty::LocalRotationZ);
    auto& legF = clip->AddTrack("Body/LegFront", Eng::AnimatedProperty::LocalRotationZ);
    auto& legB = clip->AddTrack("Body/LegBack", Eng::AnimatedProperty::LocalRotationZ);
    auto& flag = clip->AddTrack("Body/Torso/Flag", Eng::AnimatedProperty::LocalScale);
    auto& kneeF = clip->AddTrack("Body/LegFront/Shin", Eng::AnimatedProperty::LocalRotationZ);
    auto& kneeB = clip->AddTrack("Body/LegBack/Shin", Eng::AnimatedProperty::LocalRotationZ);
    for (const Pose& p : poses) {
        // Every pose writes a key on all ten tracks, so no joint keeps an angle from the clip
        // played before. Rotation tracks carry their angle in the first component.
        Eng::AnimationClip::AddKey(bodyPos, p.t, {0, p.bodyY, 0});
        Eng::AnimationClip::AddKey(bodyRot, p.t, {p.bodyRot, 0, 0});
        Eng::AnimationClip::AddKey(torso, p.t, {p.torso, 0, 0});
        Eng::AnimationClip::AddKey(armF, p.t, {p.armFront, 0, 0});
        Eng::AnimationClip::AddKey(armB, p.t, {p.armBack, 0, 0});
        Eng::AnimationClip::AddKey(legF, p.t, {p.legFront, 0, 0});
        Eng::AnimationClip::AddKey(legB, p.t, {p.legBack, 0, 0});
        // Clips that leave the flag at 0 shrink it to nothing, which is how it disappears again
        // after the flag action.
        Eng::AnimationClip::AddKey(flag, p.t, {p.flag, p.flag, 1});
        Eng::AnimationClip::AddKey(kneeF, p.t, {p.kneeFront, 0, 0});
        Eng::AnimationClip::AddKey(kneeB, p.t, {p.kneeBack, 0, 0});
    }
    return clip;
}

// Lowers a pose onto one knee (the sitting variants): the front thigh level with the shin
// straight down, the back knee on the ground with the shin lying behind.
std::vector<Pose> Crouched(std::vector<Pose> poses) {
    // The poses arrive by value, so the standing clip's list is untouched. Only body height and
    // legs change: a run key at 0.05 drops to -0.25 while its arm swing stays. The front shin ends
    // at 80 - 82 = -2 degrees, almost upright, and the back one at 20 - 105 = -85, almost flat. As
    // the legs are equal in every key, they stay still in a sitting clip.
    for (auto& p : poses) {
        p.bodyY -= 0.3f;
        p.legFront = 80.0f;
        p.kneeFront = -82.0f;
        p.legBack = 20.0f;
        p.kneeBack = -105.0f;
    }
    return poses;
}

// Owns the clips. Get hands out plain pointers that stay good as long as the set lives, and throws
// std::out_of_range for a name that was not added.
struct ClipSet {
    std::map<std::string, std::shared_ptr<Eng::AnimationClip>> clips;
    Eng::AnimationClip* Get(const std::string& name) { return clips.at(name).get(); }
};

ClipSet& Clips() {
    // Built on the first call and kept until the program ends, so animators can hold its pointers.
    // Since the clips are shared, a change to one shows on every soldier using it.
    static ClipSet set = [] {
        ClipSet s;
        // Each call stores two clips, the standing one under its name and the kneeling one with
        // "_sit" added, both with the same length and looping.
        auto add = [&](const char* name, float length, bool loop, std::vector<Pose> poses) {
            s.clips[name] = MakeClip(name, length, loop, poses);
            std::string sit = std::string(name) + "_sit";
            s.clips[sit] = MakeClip(sit.c_str(), length, loop, Crouched(poses));
        };
        // Arms forward holding the gun; a slow breath.
        add("Idle", 1.6f, true, {{0.0f, 0, 0, 0, 70, 45, 0, 0}, {0.8f, -0.015f, 0, 2, 72, 47, 0, 0},
                                 {1.6f, 0, 0, 0, 70, 45, 0, 0}});
        // The legs trade places at 0.25 s, half way through the cycle, and the last key repeats
        // the first so that the loop closes without a jump. The body rises by 0.05 as the legs
        // pass each other, and the knee of the leg coming forward bends most, to -60.
        add("Run", 0.5f, true, {{0.0f, 0.0f, 0, -8, 60, 35, 35, -35, 0, -10, -55},
                                {0.125f, 0.05f, 0, -8, 62, 37, 0, 0, 0, -60, -20},
                                {0.25f, 0.0f, 0, -8, 60, 35, -35, 35, 0, -55, -10},
                                {0.375f, 0.05f, 0, -8, 62, 37, 0, 0, 0, -20, -60},
                                {0.5f, 0.0f, 0, -8, 60, 35, 35, -35, 0, -10, -55}});
        // The last key is at 0.15 s with the knees drawn up; there is no key that brings the
        // soldier back to standing.
        add("Jump", 0.4f, false, {{0.0f, 0, 0, 0, 70, 45, 0, 0}, {0.15f, 0.05f, 0, -5, 110, 90, 55, 30, 0, -75, -60}});
        // Over the shoulder and out.
        add("Throw", 0.5f, false, {{0.0f, 0, 0, 0, 60, 45, 0, 0}, {0.2f, 0, 0, 12, 200, 30, 10, -10},
                                   {0.32f, 0, 0, -15, 110, 30, 15, -15}, {0.5f, 0, 0, 0, 70, 45, 0, 0}});
        // Bends down to lay the charge.
        add("Put", 0.6f, false, {{0.0f, 0, 0, 0, 60, 45, 0, 0}, {0.3f, -0.2f, 0, -45, 15, 30, 40, -10, 0, -45, -5},
                                 {0.6f, 0, 0, 0, 70, 45, 0, 0}});
        // Thrown backwards onto the ground.
        add("Died", 0.6f, false, {{0.0f, 0, 0, 0, 70, 45, 0, 0}, {0.25f, 0.1f, 40, 10, 140, 120, 20, 10},
                                  {0.6f, 0.15f, 90, 0, 160, 150, 5, 0}});
        // The flag raised high.
        add("Flag", 1.0f, true, {{0.0f, 0, 0, 0, 170, 30, 0, 0, 1.0f}, {0.5f, 0.02f, 0, 2, 175, 32, 0, 0, 1.0f},
                                 {1.0f, 0, 0, 0, 170, 30, 0, 0, 1.0f}});
        // A second name for the same clip object, not a copy.
        s.clips["Sit"] = s.clips["Idle_sit"];
        return s;
    }();
    return set;
}

} // namespace

// The origin is at the feet: the hip at 0.75, less 0.38 of thigh and 0.39 of shin and boot, ends
// at about 0. Sorting orders run from the far side to the near one: back leg 30, back arm 32,
// torso 34, front leg 36, head 38, front arm 44, flag 46. A new part needs an order that fits this
// sequence.
SoldierFigure BuildSoldierFigure(Eng::GameObject& graphic, BattleSide side, const std::string& look) {
    const BattleLook::SidePalette& pal = BattleLook::Palette(side);
    const Eng::Color skin = Eng::Color::Hex(0xD9A877);
    const Eng::Color boots = Eng::Color::Hex(0x2A2420);
    SoldierFigure f;
    auto& all = f.sprites;
    Eng::GameObject* body = Joint(graphic, "Body", {0, 0, 0});
    const bool gunner = look == "gunner";
    const float torsoWidth = gunner ? 0.44f : 0.38f;

    // A leg is a thigh turning at the hip and a shin turning at the knee.
    auto leg = [&](const char* name, float x, Eng::Color color, int order) {
        Eng::GameObject* thigh = Joint(*body, name, {x, 0.75f, 0});
        Part(*thigh, "Shape", BattleLook::RoundedRect({0.17f, 0.42f}, 0.05f, {0.5f, 1.0f}), color, {}, order, all);
        // The thigh shape is 0.42 long but the knee sits at 0.38, so the two shapes overlap and no
        // gap opens when the knee bends.
        Eng::GameObject* shin = Joint(*thigh, "Shin", {0, -0.38f, 0});
        Part(*shin, "Shape", BattleLook::RoundedRect({0.15f, 0.4f}, 0.05f, {0.5f, 1.0f}), color, {}, order, all);
        Part(*shin, "Boot", BattleLook::Rect({0.23f, 0.1f}, {0.3f, 0.5f}), boots, {0.02f, -0.34f, 0}, order + 1, all);
    };
    leg("LegBack", -0.05f, pal.dark, 30);
    // The torso's shape has its pivot at the bottom, so a lean turns it at the waist and carries
    // head, arms, gun and flag along.
    Eng::GameObject* torso = Joint(*body, "Torso", {0, 0.72f, 0});
    f.torso = Part(*torso, "Shape", BattleLook::RoundedRect({torsoWidth, 0.62f}, 0.08f, {0.5f, 0.0f}), pal.body,
                   {}, 34, all);
    Part(*torso, "Belt", BattleLook::Rect({torsoWidth, 0.07f}), pal.dark, {0, 0.06f, 0}, 35, all);
    Eng::GameObject* armBack = Joint(*torso, "ArmBack", {-0.03f, 0.55f, 0});
    Part(*armBack, "Shape", BattleLook::RoundedRect({0.12f, 0.5f}, 0.05f, {0.5f, 1.0f}), pal.dark, {}, 32, all);
    leg("LegFront", 0.05f, pal.body, 36);
    Part(*torso, "Head", BattleLook::Circle(0.26f), skin, {0.03f, 0.75f, 0}, 38, all);
    const bool enemy = side == BattleSide::Enemy;
    // The player's side wears a wide brimmed helmet, the enemy a kepi-like cap.
    Part(*torso, "Helmet",
         enemy ? BattleLook::RoundedRect({0.26f, 0.16f}, 0.04f) : BattleLook::RoundedRect({0.38f, 0.12f}, 0.06f),
         pal.dark, {0.03f, 0.86f, 0}, 39, all);
    if (look == "grenadier")
        Part(*torso, "Pouch", BattleLook::RoundedRect({0.14f, 0.16f}, 0.04f), pal.light, {0.14f, 0.2f, 0}, 41, all);
    // The mount hangs on the torso and not on the arm, so a gun follows the body's lean but not
    // the swing of the hand.
    Eng::GameObject* mount = Joint(*torso, "GunMount", {0.16f, 0.34f, 0});
    Eng::GameObject* armFront = Joint(*torso, "ArmFront", {0.05f, 0.55f, 0});
    Part(*armFront, "Shape", BattleLook::RoundedRect({0.13f, 0.5f}, 0.05f, {0.5f, 1.0f}), pal.light, {}, 44, all);
    Part(*armFront, "Hand", BattleLook::Circle(0.1f), skin, {0, -0.5f, 0}, 45, all);
    Eng::GameObject* flag = Joint(*torso, "Flag", {0.12f, 0.55f, 0});
    // Hidden by a zero scale until a clip raises it.
    flag->transform().SetLocalScale({0, 0, 1});
    Part(*flag, "Pole", BattleLook::Rect({0.04f, 1.2f}, {0.5f, 0.0f}), Eng::Color::Hex(0x8A6A3A), {}, 46, all);
    Part(*flag, "Cloth", BattleLook::Rect({0.5f, 0.3f}, {0.0f, 1.0f}), enemy ? pal.light : BattleLook::kFire,
         {0.02f, 1.2f, 0}, 47, all);
    // Both transforms belong to the object tree under `graphic` and are valid only as long as it
    // is.
    f.gunMount = &mount->transform();
    f.chest = &Joint(*torso, "Chest", {0.2f, 0.34f, 0})->transform();
    return f;
}

void AssignSoldierClips(MorvaGames::Ingame::GameCharacter::ArmyAnimator& animator) {
    ClipSet& c = Clips();
    animator.baseClips = {{ArmyState::Idle, c.Get("Idle")}, {ArmyState::Sit, c.Get("Sit")}};
    // Cleared first, so a repeated call replaces the variants instead of adding them twice.
    animator.actionVariants.clear();
    for (auto [state, name] : {std::pair{ArmyState::Jump, "Jump"}, std::pair{ArmyState::Run, "Run"},
                               std::pair{ArmyState::Throw, "Throw"}, std::pair{ArmyState::Put, "Put"},
                               std::pair{ArmyState::Died, "Died"}, std::pair{ArmyState::Flag, "Flag"}})
        animator.actionVariants.push_back(
            {state, c.Get(name), c.Get(std::string(name) + (state == ArmyState::Jump ? "" : "_sit"))});
}

} // namespace Content
