/*
 * Fills the update alert's version label on waking and wires its update button to the store page,
 * after the base alert's own step each time.
 */
#include "src/front_end/loading/UpdateVersionModal.h"

#include "src/front_end/loading/VersionService.h"
#include "src/front_end/loading/VersionSettings.h"

#include "engine/platform/UrlOpener.h"

namespace Velk21::Loading {

void UpdateVersionModal::Awake() {
    Alert::Awake();
    if (Eng::Text* label = txtVersion.get()) {
        label->SetRichText(false);
        // The text is copied once, so the version must have been read before the alert wakes.
        label->SetText(VersionService::NewVersion);
    }
}

void UpdateVersionModal::Start() {
    Alert::Start();
    if (Eng::Button* button = btnUpdate.get()) button->onClick.AddListener([this] { OnClickUpdate(); });
}

void UpdateVersionModal::OnClickUpdate() { Eng::UrlOpener::Open(VersionSettings::StoreUrl()); }

} // namespace Velk21::Loading
