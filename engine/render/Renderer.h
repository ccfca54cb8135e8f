#pragma once
// The draw interface. Once a frame, in the render phase, the renderer module advances the busy
// particle systems and the trails, collects the enabled render components into a DrawList and
// hands it to the installed Renderer. The default renderer is the NullRenderer: it draws nothing
// and keeps the list for tests. The SDL backend installs its own renderer.
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quat.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/render/Registry.h"
#include "engine/render/Sprite.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Eng {

class Camera;
class SpriteRenderer;
class LineRenderer;
class TrailRenderer;
class Light2D;
class ParticleSystem;

// Draw order of world items: sorting layer, then order in layer, then the order the components
// were enabled.
struct SortKey {
    int layer = 0;
    int order = 0;
    uint64_t seq = 0;
};
inline bool operator<(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
}

struct CameraView {
    bool present = false; // false: no enabled camera (draw the background only)
    Vec3 position;
    Quat rotation;
    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float aspect = 16.0f / 9.0f;
    Color backgroundColor = Color::black();
    int pixelWidth = 0;
    int pixelHeight = 0;
};

struct SpriteDraw {
    SortKey key;
    Ref<Sprite> sprite;
    Matrix4x4 localToWorld;
    Vec2 size;    // world units before the transform's scale
    Color color;  // the renderer's tint (the sprite's own colour is in the sprite)
    bool flipX = false;
    bool flipY = false;
    int32_t rendererId = 0; // instance id of the SpriteRenderer
};

struct ParticleDraw {
    SortKey key;
    Vec3 position;
    float size = 0;
    Color color;
    Ref<Sprite> sprite; // none: a round dot
};

// Trails and lines: points in world space, widths and colours from the first point to the last.
struct StripDraw {
    SortKey key;
    std::vector<Vec3> points;
    float startWidth = 0;
    float endWidth = 0;
    Color startColor;
    Color endColor;
    bool loop = false;
    int32_t rendererId = 0;
};

struct PointLightDraw {
    Vec3 position;
    Color color;
    float intensity = 1;
    float radius = 0;
};

enum class CanvasDrawKind { Image = 0, Text = 1 };
enum class CanvasFillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

// A picture inside a text: drawn where `offset` (a byte offset into CanvasDraw::text) falls.
struct CanvasInlineSprite {
    size_t offset = 0;
    int index = -1;     // the N of <sprite=N>
    Ref<Sprite> sprite; // none when the label has no sprite at that index
};

// One item of the canvas tree in screen pixels (origin bottom-left), already in draw order.
struct CanvasDraw {
    CanvasDrawKind kind = CanvasDrawKind::Image;
    // Bottom-left, top-left, top-right, bottom-right: scaled and rotated rects stay exact.
    std::array<Vec2, 4> corners{};
    Ref<Sprite> sprite; // Image: none draws a plain rectangle
    Color color = Color::white();
    CanvasFillMethod fillMethod = CanvasFillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool grayscale = false;
    bool preserveAspect = false;
    std::string text; // Text: UTF-8, markup already resolved
    std::vector<CanvasInlineSprite> inlineSprites; // Text: its <sprite=N> tags, in order
    float fontSize = 14;
    int alignment = 4; // 0..8: upper-left, upper-centre, ..., lower-right
    bool bold = false;
    bool wrap = true;
    bool clipped = false;
    Rect clipRect;
    int32_t sourceId = 0; // instance id of the component that drew it
};

struct DrawList {
    int frame = 0;
    float time = 0;
    CameraView camera;
    Color globalLightColor = Color::white();
    float globalLightIntensity = 1;
    std::vector<SpriteDraw> sprites; // each list in draw order
    std::vector<ParticleDraw> particles;
    std::vector<StripDraw> trails;
    std::vector<StripDraw> lines;
    std::vector<PointLightDraw> pointLights;
    std::vector<CanvasDraw> canvas; // drawn over the world, in order

    enum class ItemKind { Sprite, Particle, Trail, Line };
    // Every world item (sprites, particles, trails, lines) merged into one draw order.
    std::vector<std::pair<ItemKind, size_t>> WorldOrder() const;
    // The same into `out` (its storage reused from frame to frame).
    void WorldOrder(std::vector<std::pair<ItemKind, size_t>>& out) const;
    void Clear();
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // `list` is valid until the next frame's render phase.
    virtual void Draw(const DrawList& list) = 0;
    // False: the module still ages particles and records trails but builds no list (Draw is
    // still called, with the list left as it was); the particles' motion is brought up to date
    // only when someone reads it.
    virtual bool WantsDrawList() const { return true; }
};

// Draws nothing; remembers the last list it was given.
class NullRenderer : public Renderer {
public:
    void Draw(const DrawList&) override { ++_framesDrawn; }
    // The last frame's list, built when asked for (empty before the first frame).
    const DrawList& lastFrame() const;
    int framesDrawn() const { return _framesDrawn; }
    // Off by default: nothing looks at the list in a headless frame, so it is only built when a
    // caller asks for it. On, it is built every frame as for a real renderer.
    bool keepDrawList = false;
    bool WantsDrawList() const override { return keepDrawList; }

private:
    int _framesDrawn = 0;
};

// The per-engine render module (Engine::Service<RenderModule>()). The first use installs the
// render phase.
class RenderModule {
public:
    static RenderModule& Get();

    // nullptr puts a NullRenderer back.
    void SetRenderer(std::shared_ptr<Renderer> renderer);
    Renderer& renderer() { return *_renderer; }
    // The installed renderer when it is the NullRenderer, else nullptr.
    NullRenderer* nullRenderer() { return dynamic_cast<NullRenderer*>(_renderer.get()); }
    // The list of the last render phase; when the renderer did not want one, it is built now
    // from the scene as that phase left it.
    const DrawList& drawList();

    // The UI adds its canvas items through a source, called in registration order each frame
    // after the world items are collected. A key replaces its earlier source.
    void AddCanvasSource(const void* key, std::function<void(DrawList&)> source);
    void RemoveCanvasSource(const void* key);

    // Runs the render phase: particles, trails, then the draw list and the renderer.
    void RenderFrame();

    // Random stream of the particle shapes (its own, so effects never shift the game's random).
    std::mt19937& random() { return _random; }

    detail::Registry<SpriteRenderer> spriteRenderers;
    detail::Registry<LineRenderer> lineRenderers;
    detail::Registry<TrailRenderer> trailRenderers;
    detail::Registry<Light2D> lights;
    detail::Registry<ParticleSystem> particleSystems;

    bool hookInstalled = false;

private:
    friend class ParticleSystem;
    // Lists `ps` among the systems simulated each frame (when it is registered and not listed).
    void MarkBusy(ParticleSystem& ps);
    // Takes `ps` off that list.
    void DropBusy(ParticleSystem& ps);
    void BuildList();
    // An empty point buffer, from last frame's strips when one is spare.
    std::vector<Vec3> TakePoints();

    std::shared_ptr<Renderer> _renderer = std::make_shared<NullRenderer>();
    std::vector<std::pair<const void*, std::function<void(DrawList&)>>> _canvasSources;
    std::vector<std::pair<const void*, std::function<void(DrawList&)>>> _sourcesCopy; // walked each frame
    DrawList _list;
    std::vector<std::vector<Vec3>> _sparePoints;                // point buffers kept between frames
    std::vector<std::pair<SortKey, ParticleSystem*>> _systems; // this frame's, in draw order
    // The systems playing or holding particles, in enable order (the others have nothing to
    // simulate or draw); a system leaves it in the frame it is found idle.
    std::vector<std::pair<uint64_t, ParticleSystem*>> _busy;
    bool _listStale = false; // the last render phase skipped the list
    std::mt19937 _random{0x5eed1234u};
};

} // namespace Eng
