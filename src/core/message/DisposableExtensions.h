#pragma once
#include "src/core/message/IDisposable.h"

#include "engine/core/Component.h"

#include <concepts>
#include <memory>
#include <stdexcept>

namespace MorvaMessage {

class DisposableExtensions {
public:
    DisposableExtensions() = delete;

    // Disposes `disposable` when `component` is destroyed; this ties a bus subscription to the
    // component's life. The registration cannot be withdrawn; a handle disposed earlier is just
    // disposed again, which does nothing. A component that is already destroyed disposes the
    // handle at once (waiting for a destroy notification that already went would leave the
    // handler subscribed with a dead receiver).
    template <class D>
        requires std::derived_from<D, IDisposable>
    static void DisposeOnDestroy(std::shared_ptr<D> disposable, Eng::Component& component) {
        if (!disposable) throw std::invalid_argument("disposable");
        component.AddDestroyListener([d = std::move(disposable)] { d->Dispose(); });
    }
    template <class D>
        requires std::derived_from<D, IDisposable>
    static void DisposeOnDestroy(std::shared_ptr<D> disposable, Eng::Component* component) {
        if (!component) throw std::invalid_argument("component");
        DisposeOnDestroy(std::move(disposable), *component);
    }
};

} // namespace MorvaMessage
