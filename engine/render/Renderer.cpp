/*
 * Gathers the enabled cameras, lights, sprites, particles, trails, lines and canvas sources into
 * one DrawList and passes it to the installed Renderer. RenderModule::Get hooks RenderFrame into
 * the engine, and RenderFrame simulates particles and advances trails before BuildList reads them,
 * so the list shows the current frame. When the renderer wants no list, it is only marked stale
 * and drawList() builds it on request. The components at the end put themselves in the module's
 * registries when enabled and leave when disabled or destroyed; the enable sequence kept there
 * settles ties in the drawing order.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"

#include <algorithm>
#include <tuple>

namespace Eng {

// ---- DrawList ----------------------------------------------------------------------------------

void DrawList::Clear() {
    frame = 0;
    time = 0;
    camera = CameraView{};
    // White at intensity 1 is what remains when no global light is enabled. The vectors below keep
    // their capacity for the next frame.
    globalLightColor = Color::white();
    globalLightIntensity = 1;
    sprites.clear();
    particles.clear();
    trails.clear();
    lines.clear();
    pointLights.clear();
    canvas.clear();
}

std::vector<std::pair<DrawList::ItemKind, size_t>> DrawList::WorldOrder() const {
    std::vector<std::pair<ItemKind, size_t>> out;
    WorldOrder(out);
    return out;
}

// Merges the four lists into one sequence of (kind, index) pairs without touching the lists. The
// caller's vector is refilled, so passing the same one each frame saves allocations.
void DrawList::WorldOrder(std::vector<std::pair<ItemKind, size_t>>& out) const {
    out.clear();
    out.reserve(sprites.size() + particles.size() + trails.size() + lines.size());
    for (size_t i = 0; i < sprites.size(); ++i) out.emplace_back(ItemKind::Sprite, i);
    for (size_t i = 0; i < particles.size(); ++i) out.emplace_back(ItemKind::Particle, i);
    for (size_t i = 0; i < trails.size(); ++i) out.emplace_back(ItemKind::Trail, i);
    for (size_t i = 0; i < lines.size(); ++i) out.emplace_back(ItemKind::Line, i);
    auto keyOf = [this](const std::pair<ItemKind, size_t>& e) -> const SortKey& {
        switch (e.first) {
        case ItemKind::Sprite: return sprites[e.second].key;
        case ItemKind::Particle: return particles[e.second].key;
        case ItemKind::Trail: return trails[e.second].key;
        case ItemKind::Line: default: return lines[e.second].key;
        }
    };
    // Same layer and order: the order of collection (kind, then index). A full order, so a plain
    // sort gives it without the scratch buffer a stable sort takes each frame.
    std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        const SortKey &ka = keyOf(a), &kb = keyOf(b);
        // The sequence part of the key is left out on purpose: each registry counts on its own, so
        // a sprite's 5 and a trail's 5 say nothing about each other. Within one kind the index
        // already follows it, as BuildList sorts its lists.
        if (ka.layer != kb.layer) return ka.layer < kb.layer;
        if (ka.order != kb.order) return ka.order < kb.order;
        return a < b;
    });
}

// Once a frame has been drawn, the list may be built right here, from the state of the components
// at the time of the call.
const DrawList& NullRenderer::lastFrame() const {
    static const DrawList empty;
    if (_framesDrawn == 0) return empty;
    return RenderModule::Get().drawList();
}

// ---- RenderModule ------------------------------------------------------------------------------

RenderModule& RenderModule::Get() {
    Engine& engine = Engine::Current();
    auto& module = engine.Service<RenderModule>();
    // The flag is set on first use so that later calls do not wrap the hook again, which would
    // render several times a frame. A hook installed earlier is kept and runs before RenderFrame.
    if (!module.hookInstalled) {
        module.hookInstalled = true;
        auto previous = std::move(engine.hooks().render);
        RenderModule* m = &module;
        engine.hooks().render = [previous = std::move(previous), m] {
            if (previous) previous();
            m->RenderFrame();
        };
    }
    return module;
}

void RenderModule::SetRenderer(std::shared_ptr<Renderer> renderer) {
    // A null argument installs the NullRenderer, since RenderFrame calls through _renderer without
    // a check.
    _renderer = renderer ? std::move(renderer) : std::make_shared<NullRenderer>();
}

// Registering a key again replaces its function in place, so the source keeps its turn in the
// calling order; a new key goes last.
void RenderModule::AddCanvasSource(const void* key, std::function<void(DrawList&)> source) {
    for (auto& [k, fn] : _canvasSources) {
        if (k == key) {
            fn = std::move(source);
            return;
        }
    }
    _canvasSources.emplace_back(key, std::move(source));
}

void RenderModule::RemoveCanvasSource(const void* key) {
    std::erase_if(_canvasSources, [key](const auto& s) { return s.first == key; });
}

void RenderModule::RenderFrame() {
    const float dt = Time::deltaTime();
    const int frame = Time::frameCount();
    const float now = Time::time();
    const bool drawing = _renderer->WantsDrawList();
    // Simulating an idle system changes nothing, so only the busy ones are walked, in enable
    // order as before (the order in which they draw from the shared random stream). Simulate
    // never lists or drops a system. Without a list to draw, the particles' motion waits until
    // someone reads it.
    size_t kept = 0;
    // Compacts the list while walking it: kept never passes i, so no entry is overwritten before
    // its turn. An inactive system is not simulated but stays listed as long as it is busy.
    for (size_t i = 0; i < _busy.size(); ++i) {
        ParticleSystem* ps = _busy[i].second;
        if (ps->IsAlive() && ps->isActiveAndEnabled()) ps->Simulate(dt, frame, drawing);
        // Resetting busyKey lets MarkBusy list the system again later; left set, it would make
        // MarkBusy return early and the system would stay frozen.
        if (ps->busy()) _busy[kept++] = _busy[i];
        else ps->_rt->busyKey = 0;
    }
    _busy.resize(kept);
    trailRenderers.ForEach([&](TrailRenderer* tr, uint64_t) {
        if (tr->IsAlive()) tr->Advance(now);
    });
    // Draw is called in both cases. A renderer that declined the list must get it through
    // drawList(), because _list still holds older contents here.
    _listStale = !drawing;
    if (!_listStale) BuildList();
    _renderer->Draw(_list);
}

// Inserts by enable key, not by time of call: with 2 and 7 listed, key 5 goes between them. A
// system outside the registry has key 0 and is not listed.
void RenderModule::MarkBusy(ParticleSystem& ps) {
    const uint64_t key = ps._slot.key;
    if (ps._rt->busyKey != 0 || key == 0) return;
    auto at = std::lower_bound(_busy.begin(), _busy.end(), key, [](const auto& e, uint64_t k) { return e.first < k; });
    _busy.insert(at, {key, &ps});
    ps._rt->busyKey = key;
}

// Searches with the key stored at listing time rather than the slot's, so it still works after the
// registry has reset the slot.
void RenderModule::DropBusy(ParticleSystem& ps) {
    const uint64_t key = ps._rt->busyKey;
    if (key == 0) return;
    auto at = std::lower_bound(_busy.begin(), _busy.end(), key, [](const auto& e, uint64_t k) { return e.first < k; });
    if (at != _busy.end() && at->second == &ps) _busy.erase(at);
    ps._rt->busyKey = 0;
}

// Hands out an empty buffer, with capacity from an earlier strip when one is spare. BuildList
// refills the pool from the previous list.
std::vector<Vec3> RenderModule::TakePoints() {
    if (_sparePoints.empty()) return {};
    std::vector<Vec3> points = std::move(_sparePoints.back());
    _sparePoints.pop_back();
    return points;
}

const DrawList& RenderModule::drawList() {
    // The list is built at most once per frame this way: changes made after the first request show
    // only after the next RenderFrame.
    if (_listStale) {
        BuildList();
        _listStale = false;
    }
    return _list;
}

void RenderModule::BuildList() {
    // The point buffers of last frame's trails and lines are kept for this frame's.
    for (auto* strips : {&_list.trails, &_list.lines})
        for (StripDraw& d : *strips) {
            // This has to come before _list.Clear(), which would destroy the strips along with
            // their buffers. Buffers without capacity are not worth pooling.
            d.points.clear();
            if (d.points.capacity() > 0) _sparePoints.push_back(std::move(d.points));
        }
    _list.Clear();
    _list.frame = Time::frameCount();
    _list.time = Time::time();

    auto& cam = _list.camera;
    // The window size is filled in even without a main camera; present then stays false and the
    // rest keeps its defaults.
    cam.pixelWidth = Screen::width();
    cam.pixelHeight = Screen::height();
    if (Camera* c = Camera::main()) {
        const Transform& t = c->transform();
        cam.present = true;
        cam.position = t.position();
        cam.rotation = t.rotation();
        cam.orthographic = c->orthographic;
        cam.orthographicSize = c->orthographicSize;
        cam.fieldOfView = c->fieldOfView;
        cam.aspect = c->aspect();
        cam.backgroundColor = c->backgroundColor;
    }

    lights.ForEach([&](Light2D* l, uint64_t) {
        if (!l->IsAlive() || !l->isActiveAndEnabled()) return;
        // Global lights do not add up: the one enabled last wins, as the walk goes in enable
        // order. Point lights are all collected.
        if (l->global) {
            _list.globalLightColor = l->color;
            _list.globalLightIntensity = l->intensity;
        } else {
            _list.pointLights.push_back({l->transform().position(), l->color, l->intensity, l->outerRadius});
        }
    });

    spriteRenderers.ForEach([&](SpriteRenderer* sr, uint64_t seq) {
        if (!sr->IsAlive() || !sr->isActiveAndEnabled() || !sr->sprite) return;
        SpriteDraw d;
        d.key = {SortingLayers::ValueOf(sr->sortingLayerName), sr->sortingOrder, seq};
        d.sprite = sr->sprite;
        d.localToWorld = sr->transform().localToWorldMatrix();
        d.size = sr->drawnSize();
        d.color = sr->color;
        d.flipX = sr->flipX;
        d.flipY = sr->flipY;
        d.rendererId = sr->GetInstanceID();
        _list.sprites.push_back(std::move(d));
    });
    // The sequence in each key is unique within its registry, so no two sprites compare equal and
    // an unstable sort cannot swap them from frame to frame.
    std::sort(_list.sprites.begin(), _list.sprites.end(),
              [](const SpriteDraw& a, const SpriteDraw& b) { return a.key < b.key; });

    // The systems are put in order (each has a key of its own), then their particles listed.
    // An idle system holds no particle, so the busy ones are all there is to draw.
    _systems.clear();
    for (const auto& [seq, ps] : _busy) {
        // Calling particles() applies the motion still pending, so the positions and colours
        // copied below are current.
        if (!ps->IsAlive() || !ps->isActiveAndEnabled() || ps->particles().empty()) continue;
        _systems.emplace_back(SortKey{SortingLayers::ValueOf(ps->sortingLayerName), ps->sortingOrder, seq}, ps);
    }
    std::sort(_systems.begin(), _systems.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Particles of one system share its key and stay together in birth order, so this list needs
    // no sort of its own.
    for (const auto& [key, ps] : _systems)
        for (const auto& p : ps->particles()) _list.particles.push_back({key, p.position, p.size, p.color, ps->particleSprite});

    trailRenderers.ForEach([&](TrailRenderer* tr, uint64_t seq) {
        if (!tr->IsAlive() || !tr->isActiveAndEnabled()) return;
        StripDraw d;
        d.points = TakePoints();
        tr->GetPositions(d.points);
        // Recorded points lie at least minVertexDistance apart, so the current position is added
        // to make the trail reach its object. It goes only into the list, not into the trail, and
        // is skipped when equal to the last point to avoid a segment of zero length.
        if (tr->emitting) {
            const Vec3 head = tr->transform().position();
            if (d.points.empty() || d.points.back() != head) d.points.push_back(head);
        }
        // One point makes no segment, so the trail is left out and its buffer goes back to the
        // pool.
        if (d.points.size() < 2) {
            if (d.points.capacity() > 0) _sparePoints.push_back(std::move(d.points));
            return;
        }
        d.key = {SortingLayers::ValueOf(tr->sortingLayerName), tr->sortingOrder, seq};
        d.startWidth = tr->startWidth;
        d.endWidth = tr->endWidth;
        d.startColor = tr->startColor;
        d.endColor = tr->endColor;
        d.rendererId = tr->GetInstanceID();
        _list.trails.push_back(std::move(d));
    });
    std::sort(_list.trails.begin(), _list.trails.end(), [](const StripDraw& a, const StripDraw& b) { return a.key < b.key; });

    lineRenderers.ForEach([&](LineRenderer* lr, uint64_t seq) {
        if (!lr->IsAlive() || !lr->isActiveAndEnabled() || lr->positions.size() < 2) return;
        StripDraw d;
        d.key = {SortingLayers::ValueOf(lr->sortingLayerName), lr->sortingOrder, seq};
        d.points = TakePoints();
        // Local positions go through the transform's matrix, so both kinds reach the list in world
        // space.
        if (lr->useWorldSpace) {
            d.points.assign(lr->positions.begin(), lr->positions.end());
        } else {
            const Matrix4x4 m = lr->transform().localToWorldMatrix();
            d.points.reserve(lr->positions.size());
            for (Vec3 p : lr->positions) d.points.push_back(m.MultiplyPoint3x4(p));
        }
        d.startWidth = lr->startWidth;
        d.endWidth = lr->endWidth;
        d.startColor = lr->startColor;
        d.endColor = lr->endColor;
        d.loop = lr->loop;
        d.rendererId = lr->GetInstanceID();
        _list.lines.push_back(std::move(d));
    });
    std::sort(_list.lines.begin(), _list.lines.end(), [](const StripDraw& a, const StripDraw& b) { return a.key < b.key; });

    // A source may remove itself (or another) while running: walk a copy (its storage kept).
    _sourcesCopy.assign(_canvasSources.begin(), _canvasSources.end());
    // A source removed by an earlier one during this walk still runs this time, because the copy
    // holds it.
    for (auto& [key, fn] : _sourcesCopy)
        if (fn) fn(_list);
    // Releases whatever the copied functions captured now, rather than at the next build.
    _sourcesCopy.clear();
}

// ---- render components ---------------------------------------------------------------------------

Vec2 SpriteRenderer::drawnSize() const {
    // The component's own size counts only in the other modes. In Simple mode the sprite decides,
    // and a missing sprite gives a zero size.
    if (drawMode != SpriteDrawMode::Simple) return size;
    const Sprite* s = sprite.get();
    return s ? s->size : Vec2{};
}

// Add ignores a slot that is already registered and Remove one that is not, so OnDestroy may
// follow OnDisable. The same holds for the lines, trails and lights below.
void SpriteRenderer::OnEnable() { RenderModule::Get().spriteRenderers.Add(this, _slot); }
void SpriteRenderer::OnDisable() { RenderModule::Get().spriteRenderers.Remove(_slot); }
void SpriteRenderer::OnDestroy() { RenderModule::Get().spriteRenderers.Remove(_slot); }

// A negative count empties the line; growing it adds default points at the origin.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }
void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}
Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}
void LineRenderer::OnEnable() { RenderModule::Get().lineRenderers.Add(this, _slot); }
void LineRenderer::OnDisable() { RenderModule::Get().lineRenderers.Remove(_slot); }
void LineRenderer::OnDestroy() { RenderModule::Get().lineRenderers.Remove(_slot); }

void TrailRenderer::Clear() { _points->clear(); }
Vec3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? _points.value[static_cast<size_t>(index)].position : Vec3{};
}
std::vector<Vec3> TrailRenderer::GetPositions() const {
    std::vector<Vec3> out;
    GetPositions(out);
    return out;
}
void TrailRenderer::GetPositions(std::vector<Vec3>& out) const {
    const Points& pts = _points.value;
    out.clear();
    out.reserve(pts.live());
    // Entries before first have expired but still sit in the buffer until Advance trims it.
    for (size_t i = pts.first; i < pts.buffer.size(); ++i) out.push_back(pts.buffer[i].position);
}
void TrailRenderer::Advance(float now) {
    Points& pts = _points.value;
    // Points are recorded at rising times, so the expired ones are the oldest.
    while (pts.first < pts.buffer.size() && now - pts.buffer[pts.first].time >= time) ++pts.first;
    // Expired points are skipped by index and erased in bulk, so the survivors are not shifted
    // every frame. With 8 expired, a buffer of 16 is trimmed, while one of 20 waits until 10 have
    // expired.
    if (pts.first == pts.buffer.size()) {
        pts.clear();
    } else if (pts.first >= 8 && pts.first * 2 >= pts.buffer.size()) {
        pts.buffer.erase(pts.buffer.begin(), pts.buffer.begin() + static_cast<std::ptrdiff_t>(pts.first));
        pts.first = 0;
    }
    // Expiry has already run above, so a trail that stops emitting shrinks away point by point.
    if (!emitting || !isActiveAndEnabled()) return;
    const Vec3 pos = transform().position();
    // The count is tested first because back() needs a non-empty buffer. An object at rest records
    // a new point once its last one has expired.
    if (pts.live() == 0 || Vec3::Distance(pts.buffer.back().position, pos) >= minVertexDistance)
        pts.buffer.push_back({pos, now});
}
void TrailRenderer::OnEnable() { RenderModule::Get().trailRenderers.Add(this, _slot); }
void TrailRenderer::OnDisable() { RenderModule::Get().trailRenderers.Remove(_slot); }
void TrailRenderer::OnDestroy() { RenderModule::Get().trailRenderers.Remove(_slot); }

// Enabling a light again gives it a new, higher key, so a global light that is switched off and on
// takes over from the others.
void Light2D::OnEnable() { RenderModule::Get().lights.Add(this, _slot); }
void Light2D::OnDisable() { RenderModule::Get().lights.Remove(_slot); }
void Light2D::OnDestroy() { RenderModule::Get().lights.Remove(_slot); }

} // namespace Eng
