#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"

#include <cstdint>
#include <string>

// What a feature button opens.
enum class ButtonFeatureType : int32_t { ComingSoon = 0, Screen = 1, Modal = 2 };

// A menu button that pushes a screen or opens a modal by asset key, or announces its feature as
// coming soon with a toast.
class ButtonFeature : public Eng::Behaviour {
public:
    ButtonFeatureType buttonFeatureType = ButtonFeatureType::ComingSoon;
    // Asset key of the screen or modal to open.
    std::string keyFeatureUI;
    Eng::Ref<Eng::Button> btnFeature;
    // Marks the button as coming soon: shown exactly for ComingSoon; optional.
    Eng::Ref<Eng::GameObject> comingSoonObject;

    // Screen: pushes keyFeatureUI; Modal: opens it with no title; anything else: the
    // "coming soon" toast for 1.5 s. Nothing is awaited.
    void OnClickButton();


protected:
    void Awake() override;
};
