/*
 * Runs each test on its own engine, which advances only when the test calls Frame or Frames, by
 * 1/60 s per step unless told otherwise. Log lines are captured alongside, under a mutex, so they
 * can be written and counted from different threads.
 */
#pragma once
// Shared helpers for engine tests: a fresh headless engine per test and a log capture.
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace TestSupport {

// Records every log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        // `this` is the key under which the destructor removes the listener again.
        Eng::Log::AddListener(this, [this](const std::string& message, const std::string&, Eng::LogType type) {
            std::lock_guard lock(_mutex);
            _lines.push_back({type, message});
        });
    }
    ~LogCapture() { Eng::Log::RemoveListener(this); }

    int Count(Eng::LogType type) const {
        std::lock_guard lock(_mutex);
        int n = 0;
        for (auto& l : _lines)
            if (l.type == type) ++n;
        return n;
    }
    // Counts matching lines of any log type; a line holding the text twice counts once.
    int CountContaining(const std::string& text) const {
        std::lock_guard lock(_mutex);
        int n = 0;
        for (auto& l : _lines)
            if (l.message.find(text) != std::string::npos) ++n;
        return n;
    }
    // Returns a copy, so the caller can walk it without the lock.
    std::vector<std::string> Messages() const {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out;
        for (auto& l : _lines) out.push_back(l.message);
        return out;
    }

private:
    struct Line {
        Eng::LogType type;
        std::string message;
    };
    // Mutable so that the const readers can lock it.
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
};

class EngineTest : public ::testing::Test {
protected:
    void Frame(float dt = 1.0f / 60.0f) { engine.Step(dt); }
    void Frames(int n, float dt = 1.0f / 60.0f) { engine.StepFrames(n, dt); }

    // Declared before `log`, so the capture is destroyed first and removes its listener while the
    // engine still exists.
    Eng::Engine engine;
    LogCapture log;
};

} // namespace TestSupport
