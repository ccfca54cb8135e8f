#pragma once
#include "src/battle/hud/OpenPanelButton.h"
#include "src/ui/widgets/UIDragItem.h"

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace MorvaGames::Velk21::IngameUICommon {

// The mini-map panel: two needles dragged along the map measure the distance between them.
class MiniMapView : public Eng::Behaviour {
public:
    static constexpr const char* DistanceFormat = "{0}m";
    // Metres of battlefield per map unit between the needles.
    static constexpr float kMetresPerUnit = 25.0f / 12.0f;

    Eng::Ref<Eng::Button> btnClose;
    Eng::Ref<OpenPanelButton> openPanelButton;
    Eng::Ref<UIDragItem> needleRed;
    Eng::Ref<UIDragItem> needleBlue;
    Eng::Ref<Eng::Text> txtDistance;

    // The distance = |x of the red needle - x of the blue one| (anchored positions) x 25/12,
    // shown as "{0}m" cut toward zero to whole metres.
    void CalculateDistance();
    // Toggles the panel of openPanelButton.
    void OnClickClose();
    // A needle's drag handler.
    void OnDragNeedle(Eng::PointerEventData& data);

    float Distance() const { return _distance; }

protected:
    // Binds btnClose and subscribes to both needles' drags.
    void Awake() override;
    void Start() override;
    // A needle hands on its drag before it moves: measure again once the frame's drags are done,
    // so the label shows where the needles ended up.
    void LateUpdate() override;

private:
    float _distance = 0.0f;
    bool _isDragged = false;
};

} // namespace MorvaGames::Velk21::IngameUICommon
