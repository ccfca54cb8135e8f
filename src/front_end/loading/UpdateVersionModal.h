#pragma once
#include "src/ui/dialogs/Alert.h"

#include "engine/ui/Button.h"

namespace Velk21::Loading {

// The update alert ("prefab_update_version"): shows the published version and offers the store
// page. Its update button leaves the alert open; the positive button closes it.
class UpdateVersionModal : public MorvaGames::Core::UINavigator::Alert {
public:
    // Opens the store page.
    Eng::Ref<Eng::Button> btnUpdate;
    // Shows VersionService::NewVersion as plain text (never read as markup).
    Eng::Ref<Eng::Text> txtVersion;

    // Opens the configured store page (never an address from the document).
    void OnClickUpdate();

protected:
    // The alert's wake step, then the version label.
    void Awake() override;
    // The view's start step, then binds the update button.
    void Start() override;
};

} // namespace Velk21::Loading
