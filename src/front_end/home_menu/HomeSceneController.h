#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace Velk21::HomeMenu {

// The home scene's start: reports the day's login to the missions (on every start of the scene,
// after loading and after each battle), shows the extra objects and pushes the home screen.
class HomeSceneController : public Eng::Behaviour {
public:
    // Scene objects shown when the scene starts, in list order.
    std::vector<Eng::Ref<Eng::GameObject>> extraObjects;

    // Asset key of the home screen.
    static constexpr const char* kHomeScreenKey = "main_home_screen";

protected:
    void Start() override;
};

} // namespace Velk21::HomeMenu
