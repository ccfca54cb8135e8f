/*
 * Measures the gap between two draggable needles and writes it on a label. It measures at the
 * start, on each drag and once more in the LateUpdate after a drag, with _isDragged carrying the
 * request from one to the other. Only the needles' x counts, so moving one straight up or down
 * leaves the distance unchanged.
 */
#include "src/battle/hud/MiniMapView.h"

#include "engine/l10n/Format.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <cstdint>

namespace MorvaGames::Velk21::IngameUICommon {

void MiniMapView::Awake() {
    if (Eng::Button* b = btnClose.get()) b->onClick += Eng::Event<>::Handler::Bind(this, &MiniMapView::OnClickClose);
    for (UIDragItem* needle : {needleRed.get(), needleBlue.get()})
        if (needle) needle->Subscribe(UIDragItem::DragCallback::Bind(this, &MiniMapView::OnDragNeedle));
}

void MiniMapView::Start() { CalculateDistance(); }

void MiniMapView::LateUpdate() {
    if (!_isDragged) return;
    _isDragged = false;
    CalculateDistance();
}

void MiniMapView::OnDragNeedle(Eng::PointerEventData&) {
    CalculateDistance();
    _isDragged = true;
}

void MiniMapView::CalculateDistance() {
    const UIDragItem* red = needleRed.get();
    const UIDragItem* blue = needleBlue.get();
    const Eng::RectTransform* redRect = red ? red->DragRect() : nullptr;
    const Eng::RectTransform* blueRect = blue ? blue->DragRect() : nullptr;
    // With a needle or its rectangle missing, the last distance and label stay.
    if (!redRect || !blueRect) return;
    // Needles at x -20 and 30 are 50 units apart: 50 x 25/12 is about 104.17, shown as 104m.
    _distance = std::fabs(redRect->anchoredPosition().x - blueRect->anchoredPosition().x) * kMetresPerUnit;
    if (Eng::Text* text = txtDistance.get())
        text->SetText(Eng::Format(DistanceFormat, static_cast<int64_t>(std::trunc(_distance))));
}

void MiniMapView::OnClickClose() {
    // ClickOpen toggles, so this closes the panel as long as that button counts it as shown.
    if (OpenPanelButton* panel = openPanelButton.get()) panel->ClickOpen();
}

} // namespace MorvaGames::Velk21::IngameUICommon
