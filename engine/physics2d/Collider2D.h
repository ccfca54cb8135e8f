#pragma once
#include "engine/core/Component.h"
#include "engine/core/TransformWatcher.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec.h"

#include <vector>

class b2Body;
class b2Fixture;

namespace Eng {

class Rigidbody2D;
class PhysicsWorld2D;

// Surface properties of a collider.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

// One point of a contact, as seen by the receiver: `normal` points from the other collider
// towards the receiver's collider.
struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
    float separation = 0.0f;
    Vec2 relativeVelocity;
    Collider2D* collider = nullptr;      // the other collider
    Collider2D* otherCollider = nullptr; // the receiver's collider
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
};

// What a collision callback receives. "other" fields are the receiver's own side, as in the
// common engines: `collider` is the collider that was hit, `otherCollider` the receiver's.
class Collision2D {
public:
    Collider2D* collider = nullptr;          // the other collider
    Collider2D* otherCollider = nullptr;     // the receiver's collider
    Rigidbody2D* rigidbody = nullptr;        // the other collider's body (null for a body-less collider)
    Rigidbody2D* otherRigidbody = nullptr;   // the receiver's body
    Vec2 relativeVelocity;                   // velocity of the other body relative to the receiver's
    std::vector<ContactPoint2D> contacts;    // empty in an exit
    Vec2 contactPoint;                       // the first contact point (zero when there is none)

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
    // The other collider's object.
    GameObject& gameObject() const;
    Transform& transform() const;
};

// Base of the 2D shapes. A collider joins the nearest Rigidbody2D on its own object or an
// ancestor; without one it gets a static body of its own. Its geometry follows the full world
// matrix of its transform projected onto XY (a 180 degree Y turn or a negative scale mirrors it).
// A disabled collider, or one on an inactive object, is out of the simulation and of all
// queries; leaving sends the exits of its contacts.
class Collider2D : public Behaviour {
public:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;
    ~Collider2D() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);
    Vec2 offset() const { return _offset; }
    void SetOffset(Vec2 offset);
    // Used for the body's mass when the body has useAutoMass.
    float density() const { return _density; }
    void SetDensity(float density);
    const PhysicsMaterial2D& material() const { return _material; }
    void SetMaterial(const PhysicsMaterial2D& material);

    // The body this collider belongs to (nullptr when it has a static body of its own).
    Rigidbody2D* attachedRigidbody() const;
    // World-space bounding box of the shape (zero size at the transform when not simulated).
    Rect bounds() const;
    // True when the world point lies inside the shape (always false when not simulated).
    bool OverlapPoint(Vec2 point) const;
    // True while this collider and `other` touch (as the last step saw it).
    bool IsTouching(const Collider2D& other) const;

    // Affine map from the collider's local XY plane into its body's frame:
    // x' = a x + b y + tx, y' = c x + d y + ty.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        Vec2 Point(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
        Vec2 Vector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
        // The larger of the two axis scales.
        float MaxScale() const;
    };
    // A primitive in body coordinates: a circle, or a convex hull of `points` (any order), with
    // an optional rounding radius.
    struct ShapeDesc {
        bool circle = false;
        Vec2 center;
        float radius = 0.0f;
        std::vector<Vec2> points;
        float rounding = 0.0f;
    };

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Rebuilds the shapes at the next sync (after a change of a geometric setting).
    void MarkShapeDirty();
    // The primitives of this shape, mapped through `toBody`.
    virtual void BuildShapes(const Affine& toBody, std::vector<ShapeDesc>& out) const = 0;

private:
    friend class PhysicsWorld2D;

    // Queues the collider for the next sync when its transform moves.
    struct Watch final : TransformWatcher {
        Collider2D* self = nullptr;
        void OnTransformChanged() override;
    };
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }

        PhysicsWorld2D* world = nullptr;
        int index = -1;             // in the world's collider list; >= 0 while registered
        int dirtySlot = -1;         // in the world's list of colliders for the next sync
        bool moved = false;         // the transform moved since the last sync
        bool needsAttach = true;
        bool shapeDirty = true;
        bool ownBody = false;       // `body` is this collider's own static body
        bool hasShape = false;      // `shape` holds the map the fixtures were built with
        bool warned = false;
        int layer = 0;              // the object's layer the fixtures were filtered with
        Rigidbody2D* rb = nullptr;
        b2Body* body = nullptr;
        std::vector<b2Fixture*> fixtures;
        Affine shape;
        float ownX = 0, ownY = 0, ownAngle = 0; // pose of the own static body
        Watch watch;
    };

    bool _isTrigger = false;
    Vec2 _offset;
    float _density = 1.0f;
    PhysicsMaterial2D _material;
    Runtime _rt;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return _size; }
    void SetSize(Vec2 size);
    // Rounds the corners; the shape grows by this radius on every side.
    float edgeRadius() const { return _edgeRadius; }
    void SetEdgeRadius(float radius);

protected:
    void BuildShapes(const Affine& toBody, std::vector<ShapeDesc>& out) const override;

private:
    Vec2 _size{1.0f, 1.0f};
    float _edgeRadius = 0.0f;
};

class CircleCollider2D : public Collider2D {
public:
    // Scales with the larger of the transform's |x| and |y| scales.
    float radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    void BuildShapes(const Affine& toBody, std::vector<ShapeDesc>& out) const override;

private:
    float _radius = 0.5f;
};

// A convex polygon: the convex hull of `points`, split into pieces of at most eight vertices.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();
    const std::vector<Vec2>& points() const { return _points; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildShapes(const Affine& toBody, std::vector<ShapeDesc>& out) const override;

private:
    std::vector<Vec2> _points;
};

enum class CapsuleDirection2D { Vertical, Horizontal };

// A box with two half-circle caps. `size` is the full extent; the caps' diameter is the size
// across `direction`. When the length along `direction` is not larger than that, it is a circle.
class CapsuleCollider2D : public Collider2D {
public:
    Vec2 size() const { return _size; }
    void SetSize(Vec2 size);
    CapsuleDirection2D direction() const { return _direction; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void BuildShapes(const Affine& toBody, std::vector<ShapeDesc>& out) const override;

private:
    Vec2 _size{0.5f, 1.0f};
    CapsuleDirection2D _direction = CapsuleDirection2D::Vertical;
};

} // namespace Eng
