#pragma once
#include "src/ui/sheets/Tab.h"

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace MorvaGames::Core::UINavigator {

// Tab pages, one visible at a time, chosen by toggles joined in the ToggleGroupPublish on this
// object. The page toggles start off; the first page opens through InitTab when the container
// starts. Needs at least one page.
class TabContainer : public Eng::Behaviour {
public:
    // The pages, in order.
    std::vector<Eng::Ref<Tab>> tabs;
    // Index of the page opened first (the base SetInitTab sets 0).
    int32_t initTab = 0;

    // Turns the toggle of page `tabIndex` on.
    void InitTab(int32_t tabIndex);
    // Chooses the first page: the base sets initTab to 0.
    virtual void SetInitTab();
    // Joins the pages' toggles to the group and leaves only the first page's object active.
    virtual void SetUp();
    // Toggle on: activates the page and shows it; off: hides it, then deactivates it.
    Eng::Task<void> OnChangeTab(Eng::Ref<Tab> tab);


protected:
    void Start() override;
};

} // namespace MorvaGames::Core::UINavigator
