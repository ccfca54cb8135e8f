/*
 * Finds the parts of one grid row by child name and switches its header on and off. CollectViews
 * has to run first; the header methods then do nothing for parts the template lacks.
 */
#include "src/front_end/inventory/MyCellGroupViewsHolder.h"

#include "engine/core/GameObject.h"

namespace Velk21::Inventory {

void MyCellGroupViewsHolder::CollectViews(Eng::GameObject& row) {
    root = &row;
    auto* fitter = row.GetComponent<Eng::ContentSizeFitter>();
    // A fitter already on the template is reused, so the row never gets a second one here.
    if (!fitter) fitter = row.AddComponent<Eng::ContentSizeFitter>();
    fitter->verticalFit = Eng::ContentSizeFitter::FitMode::PreferredSize;
    fitter->SetEnabled(true);
    contentSizeFitterComponent = fitter;
    _HeaderPanel = row.transform().Find("HeaderPanel");
    if (_HeaderPanel)
        if (Eng::Transform* fit = _HeaderPanel->Find("HeaderPanelFit"))
            if (Eng::Transform* text = fit->Find("HeaderText")) _HeaderText = text->gameObject().GetComponent<Eng::Text>();
    Eng::Transform* slots = row.transform().Find("Cells");
    // The fallback keeps _Cells set, which the adapter needs to add slots.
    _Cells = slots ? slots : &row.transform();
}

void MyCellGroupViewsHolder::ShowHeader(const std::string& text) {
    if (_HeaderPanel) _HeaderPanel->gameObject().SetActive(true);
    if (_HeaderText) _HeaderText->SetText(text);
}

void MyCellGroupViewsHolder::ClearHeader() {
    if (_HeaderPanel) _HeaderPanel->gameObject().SetActive(false);
}

} // namespace Velk21::Inventory
