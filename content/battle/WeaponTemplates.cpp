// Builders of the battle's weapon, projectile and effect templates from the weapon catalogue.
#include "content/battle/WeaponTemplates.h"

#include "content/battle/BattleLook.h"
#include "src/battle/ammunition/Ballistic.h"
#include "src/battle/ammunition/ExplodeEffect.h"
#include "src/battle/ammunition/BulletUsingListener.h"
#include "src/battle/ammunition/FakeMortar.h"
#include "src/battle/ammunition/MachineGun.h"
#include "src/battle/ammunition/Mortar.h"
#include "src/battle/ammunition/FaceVelocity2D.h"
#include "src/battle/ammunition/RotateController.h"
#include "src/battle/ammunition/TrailController.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/ammunition/WeaponReport.h"
#include "src/battle/ammunition/WeaponUsingAlert.h"
#include "src/battle/entity_system/LifeCannonController.h"

#include "engine/assets/Assets.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderers.h"

#include <stdexcept>

namespace Content {

namespace Ammo = MorvaGames::Velk43::Ammunition;
using MorvaGames::EntityLife::LifeCannonController;

namespace {

// Holds the mixer group shared by the builders below. It is returned by reference because
// RegisterWeaponTemplates and SetWeaponSfxGroup assign through it, while AddAudio reads it; a
// source gets the group that is set at the moment its builder runs.
Eng::Ref<Eng::AudioMixerGroup>& SfxGroup() {
    static Eng::Ref<Eng::AudioMixerGroup> group;
    return group;
}

Eng::AudioSource* AddAudio(Eng::GameObject& go) {
    auto* source = go.AddComponent<Eng::AudioSource>();
    // Waking a copy must make no sound; the weapon or effect that owns the source plays it.
    source->playOnAwake = false;
    source->outputAudioMixerGroup = SfxGroup();
    return source;
}

// Each sprite gets a child object of its own, so its offset and tilt do not affect its siblings.
// Higher orders are drawn in front: gun parts use 9 to 21, trails 29, projectiles 30 and particle
// bursts 40.
Eng::SpriteRenderer* AddSprite(Eng::GameObject& parent, const char* name, Eng::Sprite* sprite, Eng::Color color,
                               Eng::Vec3 localPosition, int order, float zDegrees = 0.0f) {
    Eng::GameObject* go = Eng::GameObject::Create(name, &parent.transform());
    go->transform().SetLocalPosition(localPosition);
    if (zDegrees != 0.0f) go->transform().SetLocalEulerAngles({0.0f, 0.0f, zDegrees});
    auto* renderer = go->AddComponent<Eng::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->color = color;
    renderer->sortingOrder = order;
    return renderer;
}

// Use this rather than AddComponent for components that have an entityDataSO, so that none is left
// without its data.
template <class T>
T* AddEntity(Eng::GameObject& go) {
    T* entity = go.AddComponent<T>();
    entity->entityDataSO = BattleEntityData();
    return entity;
}

// Makes a single burst that does not loop. With playOnAwake it goes off whenever its object is
// enabled, which suits pooled effects; without it the burst waits until the component it is handed
// to plays it. A negative gravity makes the particles rise, as the smoke does.
Eng::ParticleSystem* AddBurst(Eng::GameObject& parent, const char* name, bool playOnAwake, int count, float speed,
                              float size, Eng::Color color, float lifetime, float spread, Eng::Vec3 direction,
                              float gravity) {
    Eng::GameObject* go = Eng::GameObject::Create(name, &parent.transform());
    auto* ps = go->AddComponent<Eng::ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->looping = false;
    ps->duration = lifetime;
    ps->burstCount = count;
    ps->startSpeed = speed;
    ps->speedVariation = 0.4f;
    ps->startSize = size;
    ps->startColor = color;
    ps->startLifetime = lifetime;
    ps->spreadAngle = spread;
    ps->direction = direction;
    ps->gravityModifier = gravity;
    ps->sortingOrder = 40;
    return ps;
}

// ---- effects ---------------------------------------------------------------------------

void BuildEffect(Eng::GameObject& root, const EffectTuning& t, BattleSide side) {
    root.SetActive(false); // pooled: copies wake when taken
    // The same tuning serves both sides; only the mask, and the hit effect looked up further down,
    // depend on the side.
    const uint32_t blastMask = side == BattleSide::Ally ? BattleLayers::AllyBlastMask : BattleLayers::EnemyBlastMask;
    if (t.kind == EffectTuning::Kind::Damage) {
        auto* effect = AddEntity<Ammo::DamageEffect>(root);
        effect->layerMask = blastMask;
        effect->effectType = Ammo::EffectType::Negative;
        effect->effectStat.timeLife = t.timeLife;
        effect->damageStat.damage = t.damage;
        // Does not play on waking, unlike the bursts of a blast: it is handed to the effect, which
        // decides when to play it.
        effect->effectParticle =
            AddBurst(root, "Burst", false, t.particles, t.speed, t.size, t.color, 0.35f, 360.0f, {0, 1, 0}, 0.6f);
        return;
    }
    // Points at the plain or the fan variant, so that the settings both share are written once
    // below. Only the fan has an angle and a ray count.
    Ammo::ExplodeEffect* blast = nullptr;
    if (t.kind == EffectTuning::Kind::Fan) {
        auto* fan = AddEntity<Ammo::FanExplodeEffect>(root);
        fan->angle = t.angle;
        fan->rayCount = t.rayCount;
        blast = fan;
    } else {
        blast = AddEntity<Ammo::ExplodeEffect>(root);
    }
    blast->layerMask = blastMask;
    blast->effectType = Ammo::EffectType::Negative;
    blast->effectStat.timeLife = t.timeLife;
    blast->radiusEffect = t.radius;
    // The root itself is the centre, so a pooled copy explodes where it is placed.
    blast->centralPoint = &root.transform();
    blast->shakeIntensity = t.shake;
    blast->explodeStat.damageStat.damage = t.damage;
    blast->explodeStat.shockForce = t.shockForce;
    // The hit effect is optional. When one is named, its template for the same side must be
    // obtainable, because its component is read from it here.
    if (!t.hit.empty()) {
        Eng::GameObject* hit = Eng::Assets::GetTemplate(SideTemplateKey(t.hit, side));
        if (!hit) throw std::runtime_error("The hit effect '" + t.hit + "' of '" + t.name + "' cannot be built");
        blast->effectUsing = hit->GetComponent<Ammo::TargetEffect>();
    }
    blast->explodeSound = AddAudio(root);
    blast->explodeSoundEffect = BattleLook::Clip(t.sound);
    // A fireball of fast, short particles and a slower cloud of smoke; both burst when the
    // pooled copy is enabled.
    const float spread = t.kind == EffectTuning::Kind::Fan ? t.angle + 30.0f : 360.0f;
    // The speed is tied to the radius so that the picture matches the blast: 2.4 radii per second
    // for 0.45 s is about 1.1 radii, so a blast of 3 m throws its fire roughly 3.2 m, before speed
    // variation and gravity.
    AddBurst(root, "Fire", true, 28, t.radius * 2.4f, t.size, t.color, 0.45f, spread, {0, 1, 0}, 0.3f);
    AddBurst(root, "Smoke", true, 14, t.radius * 0.7f, t.size * 1.8f, BattleLook::kSmoke.WithAlpha(0.8f),
             t.timeLife, spread, {0, 1, 0}, -0.05f);
    // Earth flies up in a narrow cone even for a fan, and falls back under full gravity.
    AddBurst(root, "Earth", true, 10, t.radius * 1.6f, t.size * 0.4f, BattleLook::kEarth, 0.8f, 70.0f, {0, 1, 0}, 1.0f);
}

// ---- projectiles -------------------------------------------------------------------------

void BuildProjectile(Eng::GameObject& root, const ProjectileTuning& t, BattleSide side) {
    root.SetActive(false); // pooled
    const bool ally = side == BattleSide::Ally;
    root.SetLayer(ally ? BattleLayers::AllyProjectile : BattleLayers::EnemyProjectile);

    auto* body = root.AddComponent<Eng::Rigidbody2D>();
    body->SetBodyType(Eng::RigidbodyType2D::Dynamic);
    auto* circle = root.AddComponent<Eng::CircleCollider2D>();
    circle->SetRadius(t.radius);

    // The effect comes from the template of the projectile's own side, so its blast mask fits the
    // shooter. The pointer taken from it refers to the template, not to a copy.
    Eng::GameObject* effectTemplate = Eng::Assets::GetTemplate(SideTemplateKey(t.effect, side));
    if (!effectTemplate) throw std::runtime_error("The effect '" + t.effect + "' of '" + t.name + "' cannot be built");
    Ammo::Effect* effect = effectTemplate->GetComponent<Ammo::Effect>();
    const uint32_t mask = ally ? BattleLayers::AllyProjectileMask : BattleLayers::EnemyProjectileMask;

    switch (t.kind) {
    case ProjectileTuning::Kind::Bullet: {
        // Drives itself along its right axis: dynamic without gravity, or it would never touch
        // static targets.
        body->SetGravityScale(0.0f);
        body->SetMass(0.05f);
        // Continuous collision detection, so that a fast body does not pass through a thin
        // collider between two physics steps.
        body->SetBullet(true);
        // A trigger reports what it touches without pushing it or bouncing off.
        circle->SetIsTrigger(true);
        auto* bullet = AddEntity<Ammo::Bullet>(root);
        bullet->rgb2DBullet = body;
        // The bullet moves itself at moveSpeed; the shell below has this off and needs no
        // moveSpeed.
        bullet->isMoveBySelf = true;
        bullet->lifeTime = t.lifeTime;
        bullet->ballisticStat.moveSpeed = t.moveSpeed;
        bullet->layerMask = mask;
        bullet->effectUsing = effect;
        // The corner radius is half the height, which gives fully rounded ends. The picture sits
        // back by 0.4 of its length, so a tracer of 0.5 m is shifted 0.2 m behind the collider's
        // centre.
        AddSprite(root, "Graphic", BattleLook::RoundedRect({t.length, t.radius * 1.6f}, t.radius * 0.8f), t.color,
                  {-t.length * 0.4f, 0, 0}, 30);
        break;
    }
    case ProjectileTuning::Kind::Shell: {
        // Flies on the velocity its gun gives it, under the world's gravity (which the aiming
        // maths assume: gravity scale 1).
        body->SetGravityScale(1.0f);
        body->SetMass(1.0f);
        body->SetBullet(true);
        circle->SetIsTrigger(true);
        auto* shell = AddEntity<Ammo::Bullet>(root);
        shell->rgb2DBullet = body;
        // Must stay off, or the shell would drive itself instead of following the arc of its
        // launch velocity.
        shell->isMoveBySelf = false;
        shell->lifeTime = t.lifeTime;
        shell->layerMask = mask;
        shell->effectUsing = effect;
        // Drawn pointing up; FaceVelocity2D turns it (offset -90) along the flight.
        Eng::GameObject* graphic = Eng::GameObject::Create("Graphic", &root.transform());
        auto* renderer = graphic->AddComponent<Eng::SpriteRenderer>();
        // Width first, then length, which makes the shell upright as FaceVelocity2D expects. It
        // has a child object of its own so that only the picture turns, not the body.
        renderer->sprite = BattleLook::RoundedRect({t.radius * 2.0f, t.length}, t.radius, {0.5f, 0.5f});
        renderer->color = t.color;
        renderer->sortingOrder = 30;
        auto* face = AddEntity<Ammo::FaceVelocity2D>(root);
        face->rb = body;
        face->graphic = &graphic->transform();
        break;
    }
    case ProjectileTuning::Kind::Grenade: {
        // The cast also fails when the template has no Effect component at all, so a null effect
        // ends here too.
        if (!dynamic_cast<Ammo::WideAreaEffect*>(effect))
            throw std::runtime_error("The grenade '" + t.name + "' needs an area effect, and '" + t.effect +
                                     "' is not one");
        body->SetGravityScale(1.0f);
        body->SetMass(t.mass);
        body->SetAngularDrag(0.5f);
        // The circle is not made a trigger, unlike those of bullets and shells: a grenade has to
        // land on the ground and come to rest there until timeToExplode has run out.
        circle->SetMaterial(Eng::PhysicsMaterial2D{0.6f, 0.3f});
        auto* grenade = AddEntity<Ammo::Grenade>(root);
        grenade->rgb2DBullet = body;
        grenade->timeToExplode = t.timeToExplode;
        grenade->layerMask = mask;
        grenade->effectUsing = effect;
        // The throw is tuned by where this child sits: its world position is the force.
        Eng::GameObject* force = Eng::GameObject::Create("ForceAngular", &root.transform());
        force->transform().SetLocalPosition({t.throwOffset.x, t.throwOffset.y, 0.0f});
        grenade->forceAngular = &force->transform();
        AddSprite(root, "Graphic", BattleLook::Circle(t.radius * 2.0f), t.color, {}, 30);
        break;
    }
    }

    // Works for every kind of projectile, since it needs only the body created above. The trail is
    // as wide as 1.4 radii at the projectile and tapers to nothing.
    if (t.hasTrail) {
        auto* trail = root.AddComponent<Eng::TrailRenderer>();
        trail->time = 0.35f;
        trail->startWidth = t.radius * 1.4f;
        trail->endWidth = 0.0f;
        trail->startColor = t.trail.WithAlpha(0.8f);
        trail->endColor = t.trail.WithAlpha(0.0f);
        // One below the projectile's graphic, so the trail is drawn behind it.
        trail->sortingOrder = 29;
        auto* controller = root.AddComponent<Ammo::TrailController>();
        controller->rb2D = body;
        controller->trail = trail;
    }
}

// ---- weapons -------------------------------------------------------------------------------

// The proportions of one kind of gun (metres).
struct GunShape {
    // Decides more than the drawing: only artillery gets a body, a collider, a layer and tag, a
    // report and an alert in BuildWeapon. Small arms are carried by a soldier and have none of
    // these.
    bool artillery = true;
    float wheel = 1.0f;     // wheel diameter (0: none)
    // For small arms, the length of stock and receiver together.
    float bodyWidth = 2.4f; // carriage or base
    float bodyHeight = 0.5f;
    float pivotX = 0.0f, pivotY = 1.0f; // barrel pivot above the ground point
    float barrelLength = 2.4f, barrelWidth = 0.2f;
    // Full size of the box; BuildWeapon raises it by half its height so that it stands on the
    // ground point.
    Eng::Vec2 collider{2.8f, 1.4f};
};

// The braces fill GunShape in the order of its fields, so adding or moving a field means changing
// every line here. For "howitzer" that reads: wheel 1.1, body 3.0 by 0.45, pivot at (0.2, 1.05),
// barrel 2.7 by 0.24, collider 3.2 by 1.5. An unknown look throws instead of falling back to the
// defaults.
GunShape ShapeOf(const std::string& look) {
    GunShape s;
    if (look == "howitzer") {
        s = {true, 1.1f, 3.0f, 0.45f, 0.2f, 1.05f, 2.7f, 0.24f, {3.2f, 1.5f}};
    } else if (look == "mountain") {
        s = {true, 0.85f, 2.2f, 0.35f, 0.1f, 0.8f, 1.9f, 0.17f, {2.4f, 1.2f}};
    } else if (look == "aa") {
        s = {true, 0.0f, 2.6f, 0.6f, 0.0f, 1.2f, 2.3f, 0.13f, {2.6f, 1.6f}};
    } else if (look == "rocket") {
        s = {true, 0.9f, 3.6f, 1.0f, -0.6f, 1.6f, 2.8f, 0.42f, {3.8f, 2.0f}};
    } else if (look == "mortar_small") {
        s = {true, 0.0f, 0.9f, 0.12f, 0.0f, 0.15f, 1.0f, 0.12f, {1.0f, 0.9f}};
    } else if (look == "mortar_large") {
        s = {true, 0.0f, 1.4f, 0.18f, 0.0f, 0.2f, 1.6f, 0.2f, {1.5f, 1.3f}};
    } else if (look == "rifle") {
        // Pivot and collider stay zero for small arms: the grip is the origin, and no box is built
        // from the collider.
        s = {false, 0, 0.5f, 0.1f, 0, 0, 0.55f, 0.05f, {}};
    } else if (look == "smg") {
        s = {false, 0, 0.4f, 0.12f, 0, 0, 0.35f, 0.05f, {}};
    } else if (look == "lmg") {
        s = {false, 0, 0.55f, 0.12f, 0, 0, 0.6f, 0.06f, {}};
    } else if (look == "bazooka") {
        s = {false, 0, 0.3f, 0.1f, 0, 0, 1.1f, 0.13f, {}};
    } else if (look == "hand") {
        // No width means no tube is drawn, but the length still puts the muzzle 0.2 m in front of
        // the hand.
        s = {false, 0, 0.0f, 0.0f, 0, 0, 0.2f, 0.0f, {}};
    } else {
        throw std::runtime_error("Unknown weapon look '" + look + "'");
    }
    return s;
}

// The carriage, wheels and barrel; returns the barrel transform and the muzzle.
struct GunParts {
    // The muzzle is a child of the barrel, so turning the barrel also moves and turns the point of
    // fire.
    Eng::Transform* barrel = nullptr;
    Eng::Transform* muzzle = nullptr;
    // Every sprite of the gun, collected for LifeCannonController.
    std::vector<Eng::SpriteRenderer*> sprites;
};

// Splits the gun into two children of the root: "Body" holds what stands still and "Barrel" what
// turns. The root's origin is the ground point for artillery and the grip for small arms. A new
// part must go into the list of sprites as well, or the life component will not know of it.
GunParts BuildGunGraphics(Eng::GameObject& root, const GunShape& s, const std::string& look, BattleSide side) {
    const auto& pal = BattleLook::Palette(side);
    GunParts parts;
    Eng::GameObject* body = Eng::GameObject::Create("Body", &root.transform());
    if (s.artillery) {
        // The wheel's centre lies one radius above the ground, so that the wheel just touches it;
        // a howitzer's 1.1 m wheel has its axle at 0.55 m.
        const float r = s.wheel * 0.5f;
        if (look == "rocket") {
            parts.sprites.push_back(AddSprite(*body, "Cab", BattleLook::RoundedRect({1.1f, 1.0f}, 0.12f), pal.dark,
                                              {1.2f, r + 0.55f, 0}, 10));
            parts.sprites.push_back(AddSprite(*body, "Bed", BattleLook::Rect({s.bodyWidth, 0.35f}), pal.body,
                                              {0.0f, r + 0.2f, 0}, 11));
        } else if (look == "aa") {
            parts.sprites.push_back(AddSprite(*body, "Base", BattleLook::Rect({s.bodyWidth, 0.25f}), pal.dark,
                                              {0, 0.12f, 0}, 10));
            // Stands on the base: with a height of 0.6 it is centred at 0.55, halfway between 0.25
            // and 0.85.
            parts.sprites.push_back(AddSprite(*body, "Mount", BattleLook::RoundedRect({0.7f, s.bodyHeight}, 0.1f),
                                              pal.body, {0, 0.25f + s.bodyHeight * 0.5f, 0}, 11));
            parts.sprites.push_back(AddSprite(*body, "Shield", BattleLook::Rect({0.12f, 0.8f}), pal.light,
                                              {0.45f, s.pivotY, 0}, 13));
        } else if (look == "mortar_small" || look == "mortar_large") {
            parts.sprites.push_back(AddSprite(*body, "Baseplate", BattleLook::Rect({s.bodyWidth, s.bodyHeight}),
                                              pal.dark, {0, s.bodyHeight * 0.5f, 0}, 10));
            // Leans towards the barrel and is drawn behind the baseplate, one order lower.
            parts.sprites.push_back(AddSprite(*body, "Bipod", BattleLook::Rect({0.06f, s.barrelLength * 0.6f}),
                                              pal.dark, {s.barrelLength * 0.35f, s.barrelLength * 0.28f, 0}, 9, -15.0f));
        } else {
            // A split-trail carriage running back to the ground, with a shield at the axle.
            parts.sprites.push_back(AddSprite(
                *body, "Trail",
                BattleLook::Polygon("trail_" + look, {{-s.bodyWidth * 0.55f, -s.pivotY + 0.08f},
                                                      {-s.bodyWidth * 0.5f, -s.pivotY},
                                                      {0.25f, -0.12f},
                                                      {0.25f, 0.1f}}),
                pal.dark, {s.pivotX, s.pivotY, 0}, 10));
            parts.sprites.push_back(AddSprite(*body, "Shield", BattleLook::Rect({0.14f, s.pivotY * 0.9f}), pal.light,
                                              {s.pivotX + 0.35f, s.pivotY * 0.95f, 0}, 13, -8.0f));
        }
        if (s.wheel > 0.0f) {
            // The rocket truck has its rear wheel at -1.0 and a second one at 1.2, under the cab;
            // other guns have one wheel, straight below the barrel pivot.
            const float wheelX = look == "rocket" ? -1.0f : s.pivotX;
            parts.sprites.push_back(
                AddSprite(*body, "Wheel", BattleLook::Circle(s.wheel), BattleLook::kSteel, {wheelX, r, 0}, 14));
            parts.sprites.push_back(AddSprite(*body, "Hub", BattleLook::Circle(s.wheel * 0.35f), pal.light,
                                              {wheelX, r, 0}, 15));
            if (look == "rocket") {
                parts.sprites.push_back(
                    AddSprite(*body, "Wheel2", BattleLook::Circle(s.wheel), BattleLook::kSteel, {1.2f, r, 0}, 14));
            }
        }
    } else if (look != "hand") {
        // Small arms: stock, receiver and barrel along +x from the grip.
        parts.sprites.push_back(AddSprite(*body, "Stock", BattleLook::Rect({s.bodyWidth * 0.5f, s.bodyHeight}, {1, 0.5f}),
                                          Eng::Color::Hex(0x6B4A2A), {0, 0, 0}, 20));
        // The stock's anchor is its right edge and the receiver's its left edge, so they meet at
        // the grip. For a rifle the stock runs from -0.25 to 0 and the receiver from 0 to 0.25.
        parts.sprites.push_back(AddSprite(*body, "Receiver", BattleLook::Rect({s.bodyWidth * 0.5f, s.bodyHeight * 0.8f}, {0, 0.5f}),
                                          BattleLook::kSteel, {0, 0, 0}, 21));
    }

    Eng::GameObject* barrel = Eng::GameObject::Create("Barrel", &root.transform());
    // On small arms the barrel starts where the receiver ends: 0.25 for a rifle, whose muzzle is
    // then at 0.25 + 0.55 = 0.8 m from the grip.
    barrel->transform().SetLocalPosition({s.artillery ? s.pivotX : s.bodyWidth * 0.5f, s.pivotY, 0.0f});
    if (s.barrelLength > 0.0f && s.barrelWidth > 0.0f) {
        // Anchored at the middle of its rear end, so the tube turns about the pivot and reaches
        // the muzzle with its other end.
        parts.sprites.push_back(AddSprite(*barrel, "Tube",
                                          BattleLook::RoundedRect({s.barrelLength, s.barrelWidth},
                                                                  s.barrelWidth * 0.3f, {0.0f, 0.5f}),
                                          s.artillery ? pal.body : BattleLook::kSteel, {}, 12));
        // Three rails at -0.14, 0 and 0.14 divide the 0.42 m wide rack evenly, drawn one order
        // above it.
        if (look == "rocket") {
            // Rails of the rocket rack.
            for (int i = 0; i < 3; ++i)
                parts.sprites.push_back(AddSprite(*barrel, "Rail", BattleLook::Rect({s.barrelLength, 0.05f}, {0, 0.5f}),
                                                  pal.light, {0, -0.14f + 0.14f * static_cast<float>(i), 0}, 13));
        }
    }
    Eng::GameObject* muzzle = Eng::GameObject::Create("Muzzle", &barrel->transform());
    muzzle->transform().SetLocalPosition({s.barrelLength, 0.0f, 0.0f});
    parts.barrel = &barrel->transform();
    parts.muzzle = &muzzle->transform();
    return parts;
}

// Puts a whole weapon together on `root`. The look chooses shape and physics, the kind chooses the
// firing component; what all weapons share is then set through the base pointer `weapon`. The
// order matters: the graphics come first because the firing components need the barrel and the
// muzzle, and the controller, report, alert and life components need the finished weapon.
void BuildWeapon(Eng::GameObject& root, const WeaponTuning& t) {
    const GunShape shape = ShapeOf(t.look);
    const bool ally = t.side == BattleSide::Ally;
    if (shape.artillery) {
        root.SetLayer(ally ? BattleLayers::AllyGun : BattleLayers::EnemyGun);
        root.SetTag(ally ? "AllyWeapon" : "EnemyWeapon");
        // Heavy enough that a blast only nudges it.
        auto* body = root.AddComponent<Eng::Rigidbody2D>();
        body->SetMass(400.0f);
        // The gun can be pushed along but never tips over; aiming turns the barrel alone.
        body->SetFreezeRotation(true);
        auto* box = root.AddComponent<Eng::BoxCollider2D>();
        box->SetSize(shape.collider);
        // Lifts the box so that its lower edge lies at the root's ground point: a height of 1.5
        // gives an offset of 0.75.
        box->SetOffset({0.0f, shape.collider.y * 0.5f});
    }
    GunParts parts = BuildGunGraphics(root, shape, t.look, t.side);
    Eng::AudioSource* audio = AddAudio(root);

    Ammo::Weapon* weapon = nullptr;
    // The decoy has only flash and smoke. It looks up no projectile, so its tuning need not name
    // one.
    if (t.kind == WeaponTuning::Kind::FakeMortar) {
        auto* decoy = AddEntity<Ammo::FakeMortar>(root);
        decoy->weaponState = Ammo::WeaponState::Ready;
        decoy->firingPoint = parts.muzzle;
        decoy->fireEffect.push_back(AddBurst(parts.muzzle->gameObject(), "Flash", false, 16, 6.0f, 0.18f,
                                             BattleLook::kFlash, 0.25f, 40.0f, {1, 0, 0}, 0.0f));
        decoy->fireEffect.push_back(AddBurst(parts.muzzle->gameObject(), "MuzzleSmoke", false, 10, 1.5f, 0.35f,
                                             BattleLook::kSmoke.WithAlpha(0.7f), 1.0f, 60.0f, {1, 0, 0}, -0.05f));
        weapon = decoy;
    } else {
        // Taken from the weapon's own side, which fixes the layer and masks of everything it
        // fires.
        Eng::GameObject* projectile = Eng::Assets::GetTemplate(SideTemplateKey(t.projectile, t.side));
        if (!projectile)
            throw std::runtime_error("The projectile '" + t.projectile + "' of '" + t.name + "' cannot be built");
        Ammo::Gun* gun = nullptr;
        if (t.kind == WeaponTuning::Kind::Mortar) {
            auto* mortar = AddEntity<Ammo::Mortar>(root);
            mortar->initialVelocity = t.initialVelocity;
            mortar->mortarBarrel = parts.barrel;
            mortar->fireDelay = t.fireDelay;
            mortar->isPowerShot = true;
            mortar->firingParticles.push_back(AddBurst(parts.muzzle->gameObject(), "Flash", false, 16, 6.0f, 0.18f,
                                                       BattleLook::kFlash, 0.25f, 40.0f, {1, 0, 0}, 0.0f));
            mortar->firingParticles.push_back(AddBurst(parts.muzzle->gameObject(), "MuzzleSmoke", false, 10, 1.5f,
                                                       0.35f, BattleLook::kSmoke.WithAlpha(0.7f), 1.0f, 60.0f,
                                                       {1, 0, 0}, -0.05f));
            // The template already shows the barrel at its default angle, the same value
            // RotateController receives below, so picture and controller start out agreeing.
            parts.barrel->SetLocalEulerAngles({0.0f, 0.0f, t.defaultAngle});
            gun = mortar;
        } else {
            auto* machineGun = AddEntity<Ammo::MachineGun>(root);
            // Something thrown by hand has no muzzle flash, so usingEffect stays unset for that
            // look.
            if (t.look != "hand")
                machineGun->usingEffect = AddBurst(parts.muzzle->gameObject(), "Flash", false, 5, 3.0f, 0.08f,
                                                   BattleLook::kFlash, 0.08f, 30.0f, {1, 0, 0}, 0.0f);
            gun = machineGun;
        }
        // Refers to the component on the projectile's template, which stays inactive; it is the
        // pattern for the shots, not a shot itself.
        gun->ballistic = projectile->GetComponent<Ammo::Ballistic>();
        gun->fireTransform = parts.muzzle;
        // The magazine size is also what the test battle's stock multiplies to find a soldier's
        // supply.
        gun->amountBulletMax = t.magazine;
        weapon = gun;
    }
    weapon->weaponStat.speedAttack = t.speedAttack;
    weapon->weaponStat.timeCoolDown = t.timeCoolDown;
    weapon->weaponDirection = Ammo::WeaponDirection::Right;
    weapon->audioSource = audio;
    weapon->AcUsing = BattleLook::Clip(t.sound);
    weapon->AcReload = BattleLook::Clip(t.reload);

    auto* controller = root.AddComponent<Ammo::WeaponController>();
    controller->weapon = weapon;
    controller->idCategoryWeapon = t.itemCategory;
    // An enemy's item number belongs to a different enumeration, IDEnemyInventoryItem, and would
    // name a wrong item here, so enemies get None. The report below gives them their number in its
    // own field.
    controller->idItemWeapon = ally ? static_cast<IDInventoryItem>(t.item) : IDInventoryItem::None;
    controller->idCategory = IDCategoryInventoryItem::Bullet;
    // This pair names the ammunition, while the pair ending in Weapon names the gun itself.
    controller->idItem = t.ammo;
    controller->quantityPerShot = 1;

    // Only guns of this kind can be aimed; decoys and small arms get no RotateController, and the
    // controller's reference to one stays unset.
    if (t.kind == WeaponTuning::Kind::Mortar) {
        auto* rotate = root.AddComponent<Ammo::RotateController>();
        rotate->rotateController = Eng::Ref<Eng::Component>(static_cast<Eng::Component*>(weapon));
        rotate->defaultAngle = t.defaultAngle;
        rotate->minAngle = t.minAngle;
        rotate->maxAngle = t.maxAngle;
        controller->rotateController = rotate;
        if (ally) {
            // The player's artillery pays one shell per shot from the battle stock.
            auto* listener = root.AddComponent<Ammo::BulletUsingListener>();
            listener->weaponController = controller;
            listener->isReloading = false;
        }
    }

    // Goes by the look and not by the kind, so a decoy that looks like artillery is reported and
    // raises the alert as well.
    if (shape.artillery) {
        auto* report = root.AddComponent<Ammo::WeaponReport>();
        report->weapon = weapon;
        report->isEnemyWeapon = !ally;
        if (ally)
            report->idInventoryItem = static_cast<IDInventoryItem>(t.item);
        else
            report->idEnemyInventoryItem = static_cast<IDEnemyInventoryItem>(t.item);
        // Artillery fire draws counter-fire; small arms do not.
        auto* alert = root.AddComponent<Ammo::WeaponUsingAlert>();
        alert->weapon = weapon;
        alert->firePoint = parts.muzzle;
    }
    // A health of 0 leaves the component out, so such a weapon has no life of its own.
    if (t.health > 0) {
        auto* life = root.AddComponent<LifeCannonController>();
        life->maxHealth = t.health;
        life->weapon = weapon;
        for (auto* s : parts.sprites) life->weaponSprite.emplace_back(s);
    }
}

} // namespace

// Registers a builder for each template. Effects and projectiles are registered once per side
// because one tuning serves both; a weapon belongs to a single side and is registered once.
// Effects and projectiles form their keys in the same way, so an effect and a projectile must not
// share a name.
void RegisterWeaponTemplates(Eng::AudioMixerGroup* sfxGroup) {
    // Comes first so that builders find the group already set. A null keeps the earlier group,
    // unlike in SetWeaponSfxGroup, where it replaces it.
    if (sfxGroup) SfxGroup() = sfxGroup;
    const BattleTuning& tuning = Tuning();
    for (BattleSide side : {BattleSide::Ally, BattleSide::Enemy}) {
        for (const auto& [name, effect] : tuning.effects) {
            // The builder captures its own copy, so it does not depend on the catalogue entry when
            // it runs. The same holds for projectiles and weapons below.
            EffectTuning copy = effect;
            Eng::Assets::RegisterTemplate(SideTemplateKey(name, side),
                                          [copy, side](Eng::GameObject& root) { BuildEffect(root, copy, side); });
        }
        for (const auto& [name, projectile] : tuning.projectiles) {
            ProjectileTuning copy = projectile;
            Eng::Assets::RegisterTemplate(SideTemplateKey(name, side), [copy, side](Eng::GameObject& root) {
                BuildProjectile(root, copy, side);
            });
        }
    }
    for (const auto& weapon : tuning.weapons) {
        WeaponTuning copy = weapon;
        Eng::Assets::RegisterTemplate(WeaponTemplateKey(weapon.name),
                                      [copy](Eng::GameObject& root) { BuildWeapon(root, copy); });
    }
}

// Affects only audio sources added afterwards; those already built keep the group they were given.
void SetWeaponSfxGroup(Eng::AudioMixerGroup* group) { SfxGroup() = group; }

// Builds a weapon from any tuning without registering it. Its projectile is still looked up by
// key, so unless it is a decoy the projectile's template, and the effect that one uses, must be
// registered before the call.
void BuildWeaponTemplate(Eng::GameObject& root, const WeaponTuning& weapon) { BuildWeapon(root, weapon); }

} // namespace Content
