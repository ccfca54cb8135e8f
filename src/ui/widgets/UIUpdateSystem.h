#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace MorvaGames::Core::UINavigator {

class UIUpdateComp;

// Each frame walks the shared list of UIUpdateComps from the last entry to the first and calls
// OnUpdate on each whose own object is active. Every UIUpdateSystem walks the same list, so a
// scene holds one.
class UIUpdateSystem : public Eng::Behaviour {
public:
    // Appends `comp` (it may be listed more than once).
    static void Register(UIUpdateComp* comp);
    // Removes the first entry that is `comp`.
    static void UnRegister(UIUpdateComp* comp);
    // The shared list, shared by the whole process (entries of destroyed components read empty).
    static std::vector<Eng::Ref<UIUpdateComp>>& listComps();

protected:
    void Update() override;
};

} // namespace MorvaGames::Core::UINavigator
