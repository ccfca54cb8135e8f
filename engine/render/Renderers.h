#pragma once
// Render components. They are data for the renderer module, which reads the enabled ones once a
// frame in the render phase; none of them gets per-frame calls of its own.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Registry.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace Eng {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

// Draws a sprite at its transform, tinted by `color`.
class SpriteRenderer : public Behaviour {
public:
    Ref<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1}; // used instead of the sprite's size when drawMode is not Simple

    // The size drawn, in world units before the transform's scale.
    Vec2 drawnSize() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderModule;
    detail::RegistrySlot _slot;
};

// A polyline through `positions`, e.g. an aiming line.
class LineRenderer : public Behaviour {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true; // false: positions are local to the transform
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (Get answers zero).
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color c) { startColor = endColor = c; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderModule;
    detail::RegistrySlot _slot;
};

// A ribbon behind a moving object. While emitting, the renderer module records the object's world
// position once a frame (when it has moved at least minVertexDistance); points older than `time`
// seconds of game time fade out of the list.
class TrailRenderer : public Behaviour {
public:
    bool emitting = true;
    float time = 0.5f;
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color::white().WithAlpha(0);
    float minVertexDistance = 0.05f;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void SetWidth(float width) { startWidth = endWidth = width; }
    // Removes every recorded point (a pooled projectile clears its trail before it is moved).
    void Clear();
    int positionCount() const { return static_cast<int>(_points->live()); }
    // Oldest first; zero for an index out of range.
    Vec3 GetPosition(int index) const;
    std::vector<Vec3> GetPositions() const;
    // The same into `out` (replacing what it held, its storage reused).
    void GetPositions(std::vector<Vec3>& out) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderModule;
    struct Point {
        Vec3 position;
        float time;
    };
    // The recorded points from `first` on, oldest first. Expired points leave from the front by
    // moving `first`; the buffer is squeezed once the gone ones make up half of it.
    struct Points {
        std::vector<Point> buffer;
        size_t first = 0;
        size_t live() const { return buffer.size() - first; }
        const Point& operator[](size_t i) const { return buffer[first + i]; }
        void clear() {
            buffer.clear();
            first = 0;
        }
    };
    // Records this frame's position (game time `now`) and drops expired points.
    void Advance(float now);

    detail::Transient<Points> _points;
    detail::RegistrySlot _slot;
};

// A 2D light. The global light (the last one enabled) tints every world sprite; point lights are
// passed to the renderer as they are.
class Light2D : public Behaviour {
public:
    float intensity = 1.0f;
    Color color = Color::white();
    bool global = true;
    float outerRadius = 5.0f; // point lights, world units

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderModule;
    detail::RegistrySlot _slot;
};

} // namespace Eng
