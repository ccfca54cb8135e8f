#pragma once
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

#include <string>

namespace Content {

// A way to look at one screen without tapping to it (the command line's --open): once the home
// screen is on top, pushes `key`; a ready-to-battle screen is filled for `battle`, and on the
// campaign map `battle` opens its detail sheet. A modal's key shows the modal instead, with its
// `battle`-th tab open when it has tabs.
class ScreenPreview : public Eng::Behaviour {
public:
    std::string key;
    int battle = 0;

    // The screen to open in every later home scene ("" for none), and its battle.
    static void Set(std::string screenKey, int battleId);
    static const std::string& Key();
    static int Battle();

protected:
    void Update() override;

private:
    Eng::Task<void> Open();
    bool _opened = false;
};

} // namespace Content
