/*
 * Switches the notification dot's object; without one the call does nothing.
 */
#include "src/game_data/report_views/NotifyFeatureView.h"

void NotifyFeatureView::ShowNotify(bool isOn) {
    if (graphicNotify) graphicNotify->SetActive(isOn);
}
