// Every engine call on an object whose destroy callbacks have run throws MissingObjectError,
// reads included; inside its own OnDisable and OnDestroy the dying object still works.
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// Checks that a coroutine which outlives its component, or the whole object, gets
// MissingObjectError from the engine call it then makes. A test hands a `Case` to
// `RunAfterDestroy`, which builds a small hierarchy, starts the view's routine, destroys the
// target and steps frames until the routine has made its call. The view notes the outcome in its
// own fields, and the test reads them through the shared pointer it gets back. The routine's delay
// and the number of frames stepped must match, or the call comes too early or not at all.
class Marker : public Behaviour {};

// A view whose routine outlives it: after the wait it tries one engine call.
class View : public Behaviour {
public:
    // Must be set before the wait ends: an empty std::function throws bad_function_call, which
    // `TryAfter` does not catch.
    std::function<void(View&)> call;
    GameObject* object = nullptr; // taken while alive; the routine keeps their memory
    // Stored up front because fetching it later through `transform()` would itself throw, and the
    // case would then test the wrong call.
    Transform* xform = nullptr;
    bool threwMissing = false;
    bool returned = false;
    std::vector<std::string> selfOps; // what worked inside the teardown callbacks

    // Sets one flag or the other once the wait is over. If both are still false, the routine never
    // got as far as the call, or something else was thrown.
    Task<void> TryAfter(Task<void> wait) {
        co_await wait;
        try {
            call(*this);
            returned = true;
        } catch (const MissingObjectError&) {
            threwMissing = true;
        }
    }

protected:
    void OnDisable() override { TrySelf("OnDisable"); }
    void OnDestroy() override { TrySelf("OnDestroy"); }

private:
    // Logs the hook's name only if both the write and the lookup go through. A throw is swallowed
    // here and shows up as a name missing from `selfOps`.
    void TrySelf(const char* hook) {
        try {
            transform().SetLocalPosition({1, 2, 3});
            (void)gameObject().GetComponent<Marker>();
            selfOps.push_back(hook);
        } catch (const MissingObjectError&) {
        }
    }
};

struct Case {
    const char* name;
    std::function<void(View&)> call;
};

class DestroyedAccess : public EngineTest {
protected:
    // Runs `call` from a routine that resumes after the view (or its whole object) is gone.
    // The view's memory is held here, so its results can be read after the routine ends.
    std::shared_ptr<View> RunAfterDestroy(const Case& k, bool destroyObject) {
        auto* root = GameObject::Create("root");
        auto* go = GameObject::Create("view", &root->transform());
        GameObject::Create("child", &go->transform())->AddComponent<Marker>();
        go->AddComponent<Marker>();
        auto* view = go->AddComponent<View>();
        view->call = k.call;
        view->object = go;
        view->xform = &go->transform();
        // The wait covers the three Frame() calls below: one while alive, one that ends with the
        // destroy callbacks, one to resume in. A delay of 2 would resume before those callbacks
        // had run.
        view->TryAfter(Tasks::DelayFrame(3)).Forget();
        auto held = std::static_pointer_cast<View>(view->shared_from_this());
        Frame();
        if (destroyObject) Destroy(go);
        else Destroy(view);
        Frame(); // destroy callbacks run at the end of this frame
        Frame(); // the routine resumes here
        return held;
    }
};

const std::vector<Case>& Calls() {
    static const std::vector<Case> cases = {
        {"gameObject()", [](View& v) { (void)v.gameObject(); }},
        {"transform()", [](View& v) { (void)v.transform(); }},
        {"GetComponent", [](View& v) { (void)v.GetComponent<Marker>(); }},
        {"tag()", [](View& v) { (void)v.tag(); }},
    };
    return cases;
}

} // namespace

// Runs each call both ways, since a component must refuse calls even when its object lives on.
// `selfOps` also proves that both teardown hooks ran once, in order, with the object still usable.
TEST_F(DestroyedAccess, AComponentCallAfterItsDestroyThrows) {
    for (bool wholeObject : {true, false}) {
        for (const Case& k : Calls()) {
            SCOPED_TRACE(std::string(k.name) + (wholeObject ? " (object destroyed)" : " (component destroyed)"));
            auto view = RunAfterDestroy(k, wholeObject);
            EXPECT_TRUE(view->threwMissing);
            EXPECT_FALSE(view->returned);
            EXPECT_EQ(view->selfOps, (std::vector<std::string>{"OnDisable", "OnDestroy"}));
        }
    }
}

// Only whole-object destruction applies here: with just the view destroyed, its object and
// transform would still be alive and these calls would be legal.
TEST_F(DestroyedAccess, ObjectAndTransformCallsAfterTheObjectIsDestroyedThrow) {
    const std::vector<Case> cases = {
        {"GameObject::transform", [](View& v) { (void)v.object->transform(); }},
        {"GameObject::GetComponent", [](View& v) { (void)v.object->GetComponent<Marker>(); }},
        {"GameObject::GetComponents", [](View& v) { (void)v.object->GetComponents<Marker>(); }},
        {"GameObject::GetComponentInChildren", [](View& v) { (void)v.object->GetComponentInChildren<Marker>(true); }},
        {"GameObject::GetComponentsInChildren", [](View& v) { (void)v.object->GetComponentsInChildren<Marker>(true); }},
        {"GameObject::GetComponentInParent", [](View& v) { (void)v.object->GetComponentInParent<Marker>(true); }},
        {"GameObject::AddComponent", [](View& v) { (void)v.object->AddComponent<Marker>(); }},
        {"GameObject::SetActive", [](View& v) { v.object->SetActive(false); }},
        {"SetLocalPosition", [](View& v) { v.xform->SetLocalPosition({1, 0, 0}); }},
        {"SetPosition", [](View& v) { v.xform->SetPosition({1, 0, 0}); }},
        {"SetLocalRotation", [](View& v) { v.xform->SetLocalRotation(Quat::Euler({0, 0, 30})); }},
        {"SetRotation", [](View& v) { v.xform->SetRotation(Quat::Euler({0, 0, 30})); }},
        {"SetLocalEulerAngles", [](View& v) { v.xform->SetLocalEulerAngles({0, 0, 30}); }},
        {"SetEulerAngles", [](View& v) { v.xform->SetEulerAngles({0, 0, 30}); }},
        {"SetLocalScale", [](View& v) { v.xform->SetLocalScale({2, 2, 2}); }},
        {"SetPositionAndRotation", [](View& v) { v.xform->SetPositionAndRotation({1, 0, 0}, Quat::Euler({0, 0, 30})); }},
        {"Rotate", [](View& v) { v.xform->Rotate(0, 0, 10); }},
        {"Translate", [](View& v) { v.xform->Translate({1, 0, 0}); }},
        {"SetParent", [](View& v) { v.xform->SetParent(nullptr); }},
        {"SetSiblingIndex", [](View& v) { v.xform->SetSiblingIndex(0); }},
        {"SetAsFirstSibling", [](View& v) { v.xform->SetAsFirstSibling(); }},
        {"SetAsLastSibling", [](View& v) { v.xform->SetAsLastSibling(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto view = RunAfterDestroy(k, true);
        EXPECT_TRUE(view->threwMissing);
        EXPECT_FALSE(view->returned);
    }
}
