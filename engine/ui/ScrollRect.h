#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging (with inertia) or by
// code.
//
// The content is a child of the viewport placed from its top-left corner (the scroll rect sets
// its anchors and pivot to (0, 1)); its sizeDelta is its size. The scroll offset is how far the content has
// moved: x to the left, y up, each in [0, content size - viewport size] (0 when the content
// fits). Normalised positions follow the usual convention: horizontal 0 at the left end,
// vertical 1 at the top. Drags move the content with the pointer (screen pixels converted to
// canvas units); onValueChanged is raised after every change of the offset.
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/math/Vec.h"
#include "engine/ui/EventSystem.h"

namespace Eng {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // The moving rectangle; setting it places its anchors and pivot at the top-left.
    RectTransform* content() const { return _content.get(); }
    void SetContent(RectTransform* content);
    // The visible area; the own rectangle when unset.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool horizontal = false;
    bool vertical = true;
    // After a drag the content keeps moving and slows down by decelerationRate per second.
    bool inertia = true;
    float decelerationRate = 0.135f;

    // Canvas units, see the header comment.
    Vec2 scrollOffset() const;
    void SetScrollOffset(Vec2 offset);
    Vec2 maxScrollOffset() const;
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    // Canvas units per second of the inertial motion.
    Vec2 velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    // Raised with normalizedPosition() after the offset changed.
    Event<Vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    Vec2 ClampOffset(Vec2 offset) const;
    float PixelsPerUnit() const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    Vec2 _velocity{};
    Vec2 _lastOffset{};
    bool _dragging = false;
    int _dragPointer = 0;
};

} // namespace Eng
