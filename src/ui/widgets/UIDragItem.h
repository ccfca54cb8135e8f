#pragma once
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/math/Vec.h"
#include "engine/render/Registry.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"

#include <string>
#include <vector>

namespace Eng {
class Button;
class Camera;
class RectTransform;
} // namespace Eng

enum class DragType { MOVE = 0, ROTATE = 1, SCALE = 2 };
// Axes a move follows: bit 1 horizontal, bit 2 vertical.
enum class DirHVType { nothing = 0, HORIZONTAL = 1, VERTICAL = 2, everything = 3 };

// A drag handle: hands every drag event to its subscribers and, with isEffectUIDrag, moves,
// rotates or resizes dragObj with the pointer.
//
// Canvas sizes are converted to screen pixels with the canvas's scale, so the move bounds and
// the resize follow the pointer on a scaled canvas too (at scale 1 nothing changes).
class UIDragItem : public Eng::Behaviour,
                   public Eng::IPointerDownHandler,
                   public Eng::IDragHandler,
                   public Eng::IPointerUpHandler {
public:
    using DragCallback = Eng::Delegate<void(Eng::PointerEventData&)>;

    Eng::Ref<Eng::RectTransform> dragObj;
    bool isEffectUIDrag = false;
    DragType dragType = DragType::MOVE;
    DirHVType dirType = DirHVType::nothing;
    // Factor on the pointer delta of a move.
    float ratio = 1.0f;
    // Made non-interactable while dragging (optional).
    Eng::Ref<Eng::Button> buttonDisableWhenDrag;
    // Bounds of the width and height in a resize (the minimum wins when they cross).
    float minSize = 0.0f;
    float maxSize = 0.0f;
    // Resize width and height by the same amount.
    bool isContrain = false;
    // Keep a move inside `canvas`, `offset` inside its edges.
    bool limitOnCanvas = false;
    Eng::Ref<Eng::RectTransform> canvas;
    Eng::Vec2 offset{};
    // Scene object whose camera converts screen points; empty: the main camera.
    std::string cameraName;

    // Adds `callback`, once: an equal callback already held is removed first.
    void Subscribe(DragCallback callback);
    // Removes the callback equal to `callback` (same receiver and method).
    void UnSubscribe(const DragCallback& callback);
    // How many callbacks are held.
    size_t CallbackCount() const { return _callbacks.value.size(); }

    Eng::RectTransform* DragRect() const { return dragObj.get(); }
    // Width and height of dragObj's rectangle.
    Eng::Vec2 Scale() const;
    // Sets dragObj's size delta.
    void ResetSize(Eng::Vec2 size);
    void SetMinMaxSize(float min, float max);
    void SetObjectDrag(Eng::RectTransform* obj);

    // The move bounds computed at start (world position).
    Eng::Vec2 minCanvasPosition() const { return _minCanvasPosition; }
    Eng::Vec2 maxCanvasPosition() const { return _maxCanvasPosition; }
    // The pointer's side of the rectangle at the last resize step; zero after a release.
    Eng::Vec3 prevDir() const { return _prevDir; }
    Eng::Camera* cameraViewport() const { return _cameraViewport.get(); }

    void OnPointerDown(Eng::PointerEventData& data) override;
    void OnDrag(Eng::PointerEventData& data) override;
    void OnPointerUp(Eng::PointerEventData& data) override;


protected:
    void Start() override;
    // Hidden mid-drag, the handle never gets its release: give the button back now.
    void OnDisable() override;

private:
    void Move(const Eng::PointerEventData& data);
    void Rotate(const Eng::PointerEventData& data);
    void Resize(const Eng::PointerEventData& data);
    Eng::Vec3 ToViewport(Eng::Vec3 screen) const;
    static Eng::Task<void> EnableNextFrame(Eng::Ref<Eng::Button> button);

    Eng::detail::Transient<std::vector<DragCallback>> _callbacks;
    Eng::Vec2 _minCanvasPosition{};
    Eng::Vec2 _maxCanvasPosition{};
    Eng::Vec3 _prevDir{};
    Eng::Ref<Eng::Camera> _cameraViewport;
    // A drag made the button non-interactable and no release has given it back yet.
    bool _buttonHeld = false;
};
