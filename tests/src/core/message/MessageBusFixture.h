#pragma once
// The message bus tests' fixture: a fresh engine per test, the error log lines, and handles
// disposed at the end. The bus is process-wide and never reset, so every test uses payload types
// of its own.
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace BusTesting {

using namespace MorvaMessage;

class LogLines {
public:
    LogLines() {
        Eng::Log::AddListener(this, [this](const std::string& message, const std::string&, Eng::LogType type) {
            std::lock_guard lock(_mutex);
            if (type == Eng::LogType::Error) _errors.push_back(message);
        });
    }
    ~LogLines() { Eng::Log::RemoveListener(this); }
    std::vector<std::string> errors() const {
        std::lock_guard lock(_mutex);
        return _errors;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _errors;
};

// The bus outlives every test: each test disposes what it subscribed (through Subscribe), so no
// handler with dead captures is left behind (for --gtest_repeat, say).
class MessageBus : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& h : _handles) h->Dispose();
    }
    // MorvaPipe::Subscriber, remembering the handle for the tear-down.
    template <class T, class... Args>
    std::shared_ptr<IDisposable> Subscribe(Args&&... args) {
        auto handle = MorvaPipe::Subscriber<T>(std::forward<Args>(args)...);
        _handles.push_back(handle);
        return handle;
    }
    template <class T>
    static int32_t Count() {
        auto broker = std::dynamic_pointer_cast<Broker<T>>(MorvaPipe::Publisher<T>());
        return broker ? broker->SubscriberCount() : -1;
    }

    Eng::Engine engine;
    LogLines log;
    std::vector<std::shared_ptr<IDisposable>> _handles;
};

// A scene component that listens to any payload with an int `value`.
class BusListener : public Eng::Behaviour {
public:
    int calls = 0;
    int lastValue = 0;
    int otherCalls = 0;

    template <class P>
    void On(P p) {
        ++calls;
        lastValue = p.value;
    }
    template <class P>
    void OnOther(P) {
        ++otherCalls;
    }
};

inline BusListener* MakeListener(const char* name = "listener") {
    return Eng::GameObject::Create(name)->AddComponent<BusListener>();
}

} // namespace BusTesting
