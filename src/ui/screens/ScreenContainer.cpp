/*
 * Keeps one static stack of screens that Push and Pop change, while the container that woke last
 * supplies the parent for new copies. Waking clears the stack, starting fills it with the placed
 * children and destruction empties it. Push and Pop await the screens' transitions, so other code
 * can run, and see the stack, between their steps.
 */
#include "src/ui/screens/ScreenContainer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Scheduler.h"

#include <stdexcept>

namespace MorvaGames::Core::UINavigator {

namespace {
Eng::Transform* RegisteredParent() {
    UIContainer* container = ScreenContainer::Container.get();
    if (!container || !container->TransformContainer())
        throw std::runtime_error("[ScreenContainer] No screen container is registered");
    return container->TransformContainer();
}
} // namespace

void ScreenContainer::Awake() {
    UIContainer::Awake();
    stackScreen = {};
    Container = Eng::Ref<UIContainer>(this);
}

void ScreenContainer::Start() { EnterPlacedScreens().Forget(); }

void ScreenContainer::OnDestroy() {
    // The stack is moved out first, so code that runs during the destruction sees an empty stack
    // and cannot disturb this loop.
    auto screens = std::move(stackScreen);
    stackScreen = {};
    for (auto& screen : screens)
        if (Screen* s = screen.get()) Eng::Destroy(&s->gameObject());
}

Eng::Task<void> ScreenContainer::EnterPlacedScreens() {
    UIContainer* container = Container.get();
    if (!container) co_return;
    Eng::Transform& parent = container->transform();
    for (int i = 0; i < parent.childCount(); ++i)
        if (Screen* screen = parent.GetChild(i)->gameObject().GetComponent<Screen>()) stackScreen.emplace_back(screen);
    if (stackScreen.empty()) co_return;
    // Screens below the top are left as a push would have left them: inactive, so that a pop
    // activates them and plays their enter instead of uncovering a transparent screen.
    for (size_t i = 0; i + 1 < stackScreen.size(); ++i)
        if (Screen* below = stackScreen[i].get()) below->gameObject().SetActive(false);
    Eng::Ref<Screen> top = stackScreen.back();
    if (top) co_await top->OnPushEnter();
}

Eng::Task<Screen*> ScreenContainer::Push(std::string keyAddressable) {
    Eng::GameObject* copy = co_await UIContainer::SpawnGO(keyAddressable, RegisteredParent());
    Eng::Ref<Screen> screen(copy->GetComponent<Screen>());
    if (!screen) co_return nullptr;
    if (!stackScreen.empty()) {
        // Copied by value: the stack may change during the await below, which would leave a
        // reference into it dangling.
        Eng::Ref<Screen> top = stackScreen.back();
        if (top) co_await top->OnPushExit(screen.get());
        else stackScreen.pop_back();
    }
    // The new screen joins the stack only after its enter has finished; until then Count and Pop
    // do not see it.
    co_await screen->OnPushEnter();
    stackScreen.push_back(screen);
    co_await Eng::Tasks::NextFrame();
    co_return screen.get();
}

Eng::Task<void> ScreenContainer::Pop() {
    if (stackScreen.empty()) {
        co_await Eng::Tasks::NextFrame();
        co_return;
    }
    // No await stands between reading and removing the top, so an overlapping Pop takes the next
    // screen and not this one again. From A, B, C with B inactive: C leaves the stack, B enters,
    // then C exits and is destroyed.
    Eng::Ref<Screen> removed = stackScreen.back();
    stackScreen.pop_back();
    if (!stackScreen.empty()) {
        Eng::Ref<Screen> uncovered = stackScreen.back();
        if (!uncovered) {
            stackScreen.pop_back();
        } else if (!uncovered->gameObject().activeSelf()) {
            uncovered->gameObject().SetActive(true);
            co_await uncovered->OnPopEnter();
        }
    }
    // A removed screen that was already destroyed has nothing left to play or destroy.
    if (removed) {
        co_await removed->OnPopExit();
        Eng::Destroy(&removed->gameObject());
    }
    co_await Eng::Tasks::NextFrame();
}

} // namespace MorvaGames::Core::UINavigator
