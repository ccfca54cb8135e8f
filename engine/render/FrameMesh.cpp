/*
 * Turns one frame's DrawList into a flat vertex array and an ordered list of mesh commands, in
 * window pixels with y pointing down. Build resets the buffers, projects the world items through
 * the camera, then lays the canvas items over them. The emit methods turn an item into triangles
 * between Begin, which records the state, and EndTriangles, which adds the command or merges it
 * into the one before. Light, scale and clip are members that Build, BuildWorld and BuildCanvas
 * set before emitting.
 */
#include "engine/render/FrameMesh.h"

#include "engine/render/ShapeRaster.h"

#include <algorithm>
#include <cmath>

namespace Eng {

namespace {

constexpr float kPi = 3.14159265358979f;

Color Clamp(Color c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)};
}

Color Gray(Color c) {
    const float v = c.grayscale();
    return {v, v, v, c.a};
}

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Clip rectangles count only when clipping is on, since _clip may still hold an earlier item's
// rectangle. Text commands never match, so they keep their place between triangle runs.
bool SameState(const MeshCommand& a, const MeshCommand& b) {
    return a.kind == MeshCommand::Kind::Triangles && b.kind == MeshCommand::Kind::Triangles && a.texture == b.texture &&
           a.sprite == b.sprite && a.level == b.level && a.grayscale == b.grayscale && a.additive == b.additive &&
           a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}

} // namespace

void FrameMesh::Build(const DrawList& list, int width, int height) {
    _vertices.clear();
    _commands.clear();
    _width = std::max(1, width);
    _height = std::max(1, height);
    _clipped = false;
    _light = Color(list.globalLightColor.r * list.globalLightIntensity, list.globalLightColor.g * list.globalLightIntensity,
                   list.globalLightColor.b * list.globalLightIntensity, 1.0f);
    _pixelsPerUnit = 0;
    _background = list.camera.present ? Clamp(list.camera.backgroundColor * _light).WithAlpha(1.0f) : Color::black();
    if (list.camera.present) BuildWorld(list);
    BuildCanvas(list);
}

Vec2 FrameMesh::ToScreen(Vec3 world) const {
    // The offset is rotated into camera space and its depth dropped. With a 200 x 100 window,
    // _halfW = 10 and _halfH = 5, q = (5, 2.5) lands on (150, 25).
    const Vec3 q = _camInverse * (world - _camPos);
    return {(q.x / _halfW * 0.5f + 0.5f) * static_cast<float>(_width), (0.5f - q.y / _halfH * 0.5f) * static_cast<float>(_height)};
}

// ---- command and vertex buffers ----------------------------------------------------------------

void FrameMesh::Begin(MeshTexture texture, const Sprite* sprite, int level, bool gray, bool additive) {
    _current = MeshCommand{};
    _current.texture = texture;
    // Left null for the shared textures, so draws that come from different sprites can still
    // merge.
    _current.sprite = texture == MeshTexture::Sprite ? sprite : nullptr;
    _current.level = level;
    _current.grayscale = gray;
    _current.additive = additive;
    _current.clipped = _clipped;
    _current.clip = _clip;
    _current.first = static_cast<uint32_t>(_vertices.size());
}

void FrameMesh::EndTriangles() {
    _current.count = static_cast<uint32_t>(_vertices.size()) - _current.first;
    if (_current.count == 0) return;
    if (!_commands.empty()) {
        MeshCommand& last = _commands.back();
        if (SameState(last, _current) && last.first + last.count == _current.first) {
            last.count += _current.count;
            return;
        }
    }
    _commands.push_back(_current);
}

void FrameMesh::PushVertex(Vec2 p, Color c, Vec2 uv) { _vertices.push_back({p.x, p.y, c, uv.x, uv.y}); }

// s runs from p[0] to p[3] and t from p[0] to p[1], so a part of the quad is a range in s and t.
// p[2] is not read: the quad is taken as a parallelogram. Given uvs are ordered bottom-left,
// top-left, top-right, bottom-right.
void FrameMesh::PushQuad(const Quad& q, float s0, float t0, float s1, float t1, Color color, const Vec2* uv) {
    const Vec2 o = q.p[0], u = q.p[3] - q.p[0], v = q.p[1] - q.p[0];
    auto at = [&](float s, float t) { return o + u * s + v * t; };
    const Vec2 bl = at(s0, t0), tl = at(s0, t1), tr = at(s1, t1), br = at(s1, t0);
    // Wholly off the window: nothing to draw.
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    if ((bl.x < 0 && tl.x < 0 && tr.x < 0 && br.x < 0) || (bl.x > w && tl.x > w && tr.x > w && br.x > w) ||
        (bl.y < 0 && tl.y < 0 && tr.y < 0 && br.y < 0) || (bl.y > h && tl.y > h && tr.y > h && br.y > h))
        return;
    // Texture rows run top first: t = 1 is v = 0.
    const Vec2 uvBL = uv ? uv[0] : Vec2{s0, 1 - t0}, uvTL = uv ? uv[1] : Vec2{s0, 1 - t1};
    const Vec2 uvTR = uv ? uv[2] : Vec2{s1, 1 - t1}, uvBR = uv ? uv[3] : Vec2{s1, 1 - t0};
    const Color c = Clamp(color);
    PushVertex(tl, c, uvTL);
    PushVertex(tr, c, uvTR);
    PushVertex(br, c, uvBR);
    PushVertex(tl, c, uvTL);
    PushVertex(br, c, uvBR);
    PushVertex(bl, c, uvBL);
}

// ---- shapes ------------------------------------------------------------------------------------

void FrameMesh::EmitShape(const Sprite* sprite, const Quad& q, Color color, bool gray, float s0, float t0, float s1, float t1) {
    if (gray) color = Gray(color);
    if (color.a <= 0) return;
    const float lu = Length(q.p[3] - q.p[0]), lv = Length(q.p[1] - q.p[0]);
    if (!sprite || sprite->shape == SpriteShape::Rect) {
        Begin(MeshTexture::None);
        PushQuad(q, s0, t0, s1, t1, color);
        EndTriangles();
        return;
    }
    const Rect b = sprite->bounds();
    const bool whole = s0 <= 0 && t0 <= 0 && s1 >= 1 && t1 >= 1;
    // The radius follows the smaller scale: bounds of 2 x 1 drawn at 200 x 50 pixels scale by 100
    // and 50, so a radius of 0.25 becomes 12.5 pixels. Bounds without area skip this branch and
    // use the sprite texture.
    if (sprite->shape == SpriteShape::RoundedRect && b.width > 0 && b.height > 0) {
        // A part of a panel (a filling bar) is a shorter panel with the same corners.
        const float radius = sprite->cornerRadius * std::min(lu / b.width, lv / b.height);
        if (whole) {
            EmitRounded(q, radius, color);
        } else {
            // Only the quad shrinks; a bar filled to 0.4 keeps the radius computed for the full
            // panel.
            const Vec2 o = q.p[0], u = q.p[3] - q.p[0], v = q.p[1] - q.p[0];
            const Quad part{{o + u * s0 + v * t0, o + u * s0 + v * t1, o + u * s1 + v * t1, o + u * s1 + v * t0}};
            EmitRounded(part, radius, color);
        }
        return;
    }
    const float extent = std::max(lu, lv);
    if (sprite->shape == SpriteShape::Circle) {
        Begin(MeshTexture::Disc, nullptr, ShapeRaster::LevelFor(extent));
    } else {
        Begin(MeshTexture::Sprite, sprite, ShapeRaster::LevelFor(extent), gray && sprite->shape == SpriteShape::Image);
    }
    PushQuad(q, s0, t0, s1, t1, color);
    EndTriangles();
}

// Builds the panel from a middle column, two edges and four corners that do not overlap, so a
// translucent colour is not blended twice.
void FrameMesh::EmitRounded(const Quad& q, float radiusPx, Color color) {
    const float lu = Length(q.p[3] - q.p[0]), lv = Length(q.p[1] - q.p[0]);
    if (lu <= 0 || lv <= 0) return;
    // At most half the shorter side, so opposite corners meet without crossing: 12.5 on a 10 x 50
    // quad becomes 5, and the middle column has no width.
    const float r = std::clamp(radiusPx, 0.0f, std::min(lu, lv) * 0.5f);
    const float ru = r / lu, rv = r / lv;
    Begin(MeshTexture::None);
    PushQuad(q, ru, 0, 1 - ru, 1, color);      // middle column
    PushQuad(q, 0, rv, ru, 1 - rv, color);     // left edge
    PushQuad(q, 1 - ru, rv, 1, 1 - rv, color); // right edge
    EndTriangles();
    // Below half a pixel the corners are plain untextured squares, which can merge with the body's
    // command.
    if (r < 0.5f) {
        Begin(MeshTexture::None);
        PushQuad(q, 0, 0, ru, rv, color);
        PushQuad(q, 0, 1 - rv, ru, 1, color);
        PushQuad(q, 1 - ru, 1 - rv, 1, 1, color);
        PushQuad(q, 1 - ru, 0, 1, rv, color);
        EndTriangles();
        return;
    }
    // The quarter disc is full at its bottom-left: mirror it so that it faces the panel's centre.
    Begin(MeshTexture::QuarterDisc, nullptr, 64);
    // Entries follow PushQuad's order bl, tl, tr, br. The full point of the disc, (0, 1), goes to
    // the vertex nearest the panel's centre: entry 0 in tr, 3 in tl, 2 in bl and 1 in br.
    const Vec2 tr[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const Vec2 tl[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    const Vec2 bl[4] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const Vec2 br[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    PushQuad(q, 1 - ru, 1 - rv, 1, 1, color, tr);
    PushQuad(q, 0, 1 - rv, ru, 1, color, tl);
    PushQuad(q, 0, 0, ru, rv, color, bl);
    PushQuad(q, 1 - ru, 0, 1, rv, color, br);
    EndTriangles();
}

// Draws the filled sector as a fan of triangles from the quad's centre to its outline; a textured
// shape is cut out by its texture, not by the fan.
void FrameMesh::EmitRadial(const Sprite* sprite, const Quad& q, Color color, bool gray, float amount, int origin) {
    if (gray) color = Gray(color);
    if (color.a <= 0 || amount <= 0) return;
    const float lu = Length(q.p[3] - q.p[0]), lv = Length(q.p[1] - q.p[0]);
    if (!sprite || sprite->shape == SpriteShape::Rect) {
        Begin(MeshTexture::None);
    } else if (sprite->shape == SpriteShape::Circle) {
        Begin(MeshTexture::Disc, nullptr, ShapeRaster::LevelFor(std::max(lu, lv)));
    } else {
        Begin(MeshTexture::Sprite, sprite, ShapeRaster::LevelFor(std::max(lu, lv)), gray && sprite->shape == SpriteShape::Image);
    }
    // Start direction: 0 bottom, 1 right, 2 top, 3 left; the fill runs clockwise.
    const float start = (origin == 1 ? 0.0f : origin == 2 ? 0.5f : origin == 3 ? 1.0f : -0.5f) * kPi;
    const float sweep = std::min(amount, 1.0f) * 2.0f * kPi;
    // A full turn takes 96 steps of 3.75 degrees and a quarter 24; tiny amounts still get 4.
    const int steps = std::max(4, static_cast<int>(std::ceil(96.0f * std::min(amount, 1.0f))));
    const Vec2 o = q.p[0], u = q.p[3] - q.p[0], v = q.p[1] - q.p[0];
    const Color c = Clamp(color);
    // Dividing by the larger component pushes the direction out to the square's border: 45 degrees
    // gives (1, 1). The divisor is at least about 0.707, so never zero.
    auto edge = [&](float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        const float m = std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
    };
    const Vec2 centre{0.5f, 0.5f};
    Vec2 prev = edge(start);
    for (int i = 1; i <= steps; ++i) {
        const Vec2 next = edge(start - sweep * static_cast<float>(i) / static_cast<float>(steps));
        for (Vec2 st : {centre, prev, next}) PushVertex(o + u * st.x + v * st.y, c, {st.x, 1 - st.y});
        prev = next;
    }
    EndTriangles();
}

// Turns a polyline into a ribbon of two triangles per segment. The two member arrays are scratch
// space, refilled on every call.
void FrameMesh::EmitStrip(const StripDraw& strip, bool headFirst) {
    _stripPoints.clear();
    _stripLength.clear();
    for (const Vec3& p : strip.points) _stripPoints.push_back(ToScreen(p));
    if (strip.loop && !_stripPoints.empty()) _stripPoints.push_back(_stripPoints.front());
    const size_t n = _stripPoints.size();
    if (n < 2) return;
    float total = 0;
    _stripLength.push_back(0);
    for (size_t i = 1; i < n; ++i) {
        total += Length(_stripPoints[i] - _stripPoints[i - 1]);
        _stripLength.push_back(total);
    }
    // Points that all coincide give no ribbon, and sideAt divides by this total.
    if (total <= 0) return;
    Begin(MeshTexture::None);
    auto sideAt = [&](size_t i, Vec2& left, Vec2& right, Color& c) {
        // The share of the length, not of the point count: lengths 0, 30, 100 give 0.3 at the
        // second point, or 0.7 for a trail.
        float t = _stripLength[i] / total; // 0 at the first point
        if (headFirst) t = 1 - t;          // trails: the start values belong to the newest point
        const float w = (strip.startWidth + (strip.endWidth - strip.startWidth) * t) * _pixelsPerUnit;
        c = Clamp(Color::LerpUnclamped(strip.startColor, strip.endColor, t) * _light);
        // Light must not change opacity, so alpha is taken from the unlit blend.
        c.a = std::clamp(Color::LerpUnclamped(strip.startColor, strip.endColor, t).a, 0.0f, 1.0f);
        Vec2 d = i + 1 < n ? _stripPoints[i + 1] - _stripPoints[i] : _stripPoints[i] - _stripPoints[i - 1];
        // An inner point uses the line between its neighbours, so both segments share one averaged
        // side and the ribbon has no gap.
        if (i > 0 && i + 1 < n) d = _stripPoints[i + 1] - _stripPoints[i - 1];
        const float len = Length(d);
        // Where the path turns straight back the neighbours can coincide; a fixed direction avoids
        // dividing by zero.
        d = len > 1e-6f ? d / len : Vec2{1, 0};
        const Vec2 normal{-d.y * std::max(w, 0.0f) * 0.5f, d.x * std::max(w, 0.0f) * 0.5f};
        left = _stripPoints[i] + normal;
        right = _stripPoints[i] - normal;
    };
    Vec2 l0, r0, l1, r1;
    Color c0, c1;
    sideAt(0, l0, r0, c0);
    for (size_t i = 1; i < n; ++i) {
        sideAt(i, l1, r1, c1);
        PushVertex(l0, c0, {});
        PushVertex(r0, c0, {});
        PushVertex(l1, c1, {});
        PushVertex(r0, c0, {});
        PushVertex(r1, c1, {});
        PushVertex(l1, c1, {});
        l0 = l1;
        r0 = r1;
        c0 = c1;
    }
    EndTriangles();
}

// ---- world -------------------------------------------------------------------------------------

void FrameMesh::BuildWorld(const DrawList& list) {
    const CameraView& cam = list.camera;
    // ToScreen and the pixel sizes below read these camera fields, so they are set before any item
    // is projected.
    _camPos = cam.position;
    _camInverse = cam.rotation.Inverse();
    _halfH = std::max(cam.orthographicSize, 1e-4f);
    _halfW = _halfH * static_cast<float>(_width) / static_cast<float>(_height);
    _pixelsPerUnit = static_cast<float>(_height) / (2.0f * _halfH);

    list.WorldOrder(_order);
    for (const auto& [kind, index] : _order) {
        switch (kind) {
        case DrawList::ItemKind::Sprite: {
            const SpriteDraw& d = list.sprites[index];
            const Sprite* s = d.sprite.get();
            if (!s) break;
            const Rect b = s->bounds();
            // Scales the sprite's own size to the drawn size. A flip negates the scale, so it
            // mirrors about the local origin rather than the middle of the bounds.
            const float sx = (s->size.x != 0 ? d.size.x / s->size.x : 1.0f) * (d.flipX ? -1.0f : 1.0f);
            const float sy = (s->size.y != 0 ? d.size.y / s->size.y : 1.0f) * (d.flipY ? -1.0f : 1.0f);
            auto corner = [&](float x, float y) { return ToScreen(d.localToWorld.MultiplyPoint3x4({x * sx, y * sy, 0})); };
            Quad q{{corner(b.xMin(), b.yMin()), corner(b.xMin(), b.yMax()), corner(b.xMax(), b.yMax()), corner(b.xMax(), b.yMin())}};
            EmitShape(s, q, s->color * d.color * _light, false);
            break;
        }
        case DrawList::ItemKind::Particle: {
            const ParticleDraw& p = list.particles[index];
            const Vec2 c = ToScreen(p.position);
            const float h = p.size * 0.5f * _pixelsPerUnit;
            if (h <= 0.05f) break;
            // Built in pixels, so a particle stays upright whatever the camera's rotation. Window
            // y points down: the bottom corners are at c.y + h.
            Quad q{{{c.x - h, c.y + h}, {c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}}};
            const Sprite* s = p.sprite.get();
            const Color tint = (s ? s->color : Color::white()) * p.color * _light;
            if (s) {
                EmitShape(s, q, tint, false);
            } else {
                Begin(MeshTexture::Disc, nullptr, ShapeRaster::LevelFor(2 * h));
                PushQuad(q, 0, 0, 1, 1, tint);
                EndTriangles();
            }
            break;
        }
        case DrawList::ItemKind::Trail: EmitStrip(list.trails[index], true); break;
        case DrawList::ItemKind::Line: EmitStrip(list.lines[index], false); break;
        }
    }

    // Lights come after the world items and before the canvas, so they brighten the world and not
    // the interface.
    for (const PointLightDraw& l : list.pointLights) {
        const Vec2 c = ToScreen(l.position);
        const float r = l.radius * _pixelsPerUnit;
        if (r <= 0.5f || l.intensity <= 0) continue;
        Begin(MeshTexture::Glow, nullptr, 128, false, true);
        const Quad q{{{c.x - r, c.y + r}, {c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}}};
        // Intensity goes into alpha, capped at 1: with alpha 0.3, intensity 2 gives 0.6 and
        // intensity 4 gives 1.
        PushQuad(q, 0, 0, 1, 1, l.color.WithAlpha(std::min(1.0f, l.intensity * l.color.a)));
        EndTriangles();
    }
}

// ---- canvases ----------------------------------------------------------------------------------

void FrameMesh::BuildCanvas(const DrawList& list) {
    const float h = static_cast<float>(_height);
    for (size_t i = 0; i < list.canvas.size(); ++i) {
        const CanvasDraw& d = list.canvas[i];
        _clipped = d.clipped;
        // Canvas y points up, so the rectangle's upper edge becomes its window y: with h = 600, y
        // = 100 and height 50 the top is 450.
        if (d.clipped) _clip = Rect(d.clipRect.x, h - d.clipRect.yMax(), d.clipRect.width, d.clipRect.height);
        Quad q;
        for (int k = 0; k < 4; ++k) q.p[k] = {d.corners[static_cast<size_t>(k)].x, h - d.corners[static_cast<size_t>(k)].y};
        if (d.kind == CanvasDrawKind::Text) {
            float x0 = q.p[0].x, x1 = x0, y0 = q.p[0].y, y1 = y0;
            for (const Vec2& p : q.p) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            // Text adds no vertices, only its index and the box around its corners. Its command
            // still sits in sequence, between the items before and after it.
            MeshCommand t;
            t.kind = MeshCommand::Kind::Text;
            t.clipped = _clipped;
            t.clip = _clip;
            t.canvasIndex = static_cast<uint32_t>(i);
            t.textRect = Rect(x0, y0, x1 - x0, y1 - y0);
            t.first = static_cast<uint32_t>(_vertices.size());
            _commands.push_back(t);
            continue;
        }
        const Sprite* s = d.sprite.get();
        Color color = d.color * (s ? s->color : Color::white());
        if (d.preserveAspect && s && s->bounds().height > 0) {
            const float lu = Length(q.p[3] - q.p[0]), lv = Length(q.p[1] - q.p[0]);
            const float aspect = s->bounds().width / s->bounds().height;
            if (lv > 0 && lu / lv > aspect) {
                // Too wide: 200 x 50 with aspect 2 gives w = 0.5, so 100 pixels, with a quarter of
                // the width free on each side.
                const float w = aspect * lv / lu;
                const Vec2 o = q.p[0] + (q.p[3] - q.p[0]) * ((1 - w) * 0.5f), du = (q.p[3] - q.p[0]) * w;
                q = Quad{{o, o + (q.p[1] - q.p[0]), o + (q.p[1] - q.p[0]) + du, o + du}};
            } else if (lu > 0 && aspect > 0) {
                // Too tall: 50 x 100 with aspect 2 gives hh = 0.25, so 25 pixels, centred.
                const float hh = (lu / aspect) / lv;
                const Vec2 o = q.p[0] + (q.p[1] - q.p[0]) * ((1 - hh) * 0.5f), dv = (q.p[1] - q.p[0]) * hh;
                q = Quad{{o, o + dv, o + dv + (q.p[3] - q.p[0]), o + (q.p[3] - q.p[0])}};
            }
        }
        const float f = std::clamp(d.fillAmount, 0.0f, 1.0f);
        switch (d.fillMethod) {
        case CanvasFillMethod::Horizontal:
            // Origin 1 fills from the far end: f = 0.25 draws s from 0.75 to 1.
            if (d.fillOrigin == 1) EmitShape(s, q, color, d.grayscale, 1 - f, 0, 1, 1);
            else EmitShape(s, q, color, d.grayscale, 0, 0, f, 1);
            break;
        case CanvasFillMethod::Vertical:
            if (d.fillOrigin == 1) EmitShape(s, q, color, d.grayscale, 0, 1 - f, 1, 1);
            else EmitShape(s, q, color, d.grayscale, 0, 0, 1, f);
            break;
        case CanvasFillMethod::Radial360:
            // A full circle needs no fan, and EmitShape also gives a RoundedRect its unstretched
            // corners.
            if (f >= 1) EmitShape(s, q, color, d.grayscale);
            else EmitRadial(s, q, color, d.grayscale, f, d.fillOrigin);
            break;
        case CanvasFillMethod::None:
        default: EmitShape(s, q, color, d.grayscale); break;
        }
    }
    _clipped = false;
}

} // namespace Eng
