/*
 * Switches pages by reacting to their toggles. Start prepares the pages, picks the first index,
 * adds the listeners and only then turns that page's toggle on, so the first page opens through
 * OnChangeTab just as later ones do.
 */
#include "src/ui/sheets/TabContainer.h"

#include "src/ui/sheets/ToggleGroupPublish.h"

#include <stdexcept>

namespace MorvaGames::Core::UINavigator {

void TabContainer::SetUp() {
    auto* group = gameObject().GetComponent<ToggleGroupPublish>();
    for (auto& tab : tabs) {
        if (!tab) continue;
        if (group && tab->toggleThisTab) tab->toggleThisTab->SetGroup(group);
        tab->gameObject().SetActive(false);
    }
    if (tabs.empty() || !tabs.front()) throw std::logic_error("[TabContainer] " + gameObject().name() + " has no first page");
    tabs.front()->gameObject().SetActive(true);
}

void TabContainer::SetInitTab() { initTab = 0; }

void TabContainer::InitTab(int32_t tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int32_t>(tabs.size())) return;
    const Eng::Ref<Tab>& tab = tabs[static_cast<size_t>(tabIndex)];
    if (tab && tab->toggleThisTab) tab->toggleThisTab->SetIsOn(true);
}

void TabContainer::Start() {
    SetUp();
    SetInitTab();
    for (auto& tab : tabs) {
        if (!tab || !tab->toggleThisTab) continue;
        // The listener owns copies of both handles, so it does nothing if the container or the
        // page has been destroyed.
        Eng::Ref<TabContainer> self(this);
        Eng::Ref<Tab> page = tab;
        tab->toggleThisTab->onValueChanged.AddListener([self, page](bool) {
            if (self) self->OnChangeTab(page).Forget();
        });
    }
    InitTab(initTab);
}

Eng::Task<void> TabContainer::OnChangeTab(Eng::Ref<Tab> tab) {
    if (!tab || !tab->toggleThisTab) co_return;
    if (tab->toggleThisTab->isOn()) {
        tab->gameObject().SetActive(true);
        co_await tab->OnShow();
    } else {
        // The page stays active until OnHide completes, and is tested again because it may be
        // destroyed during that wait.
        co_await tab->OnHide();
        if (tab) tab->gameObject().SetActive(false);
    }
}

} // namespace MorvaGames::Core::UINavigator
