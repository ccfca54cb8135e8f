#pragma once
// A headless engine with a data directory of its own and a fixed device id, for the save-file
// store and the holders. Awaited tasks are driven by stepping frames.
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "src/game_data/storage/LocalStorage.h"
#include "src/game_data/storage/SaveKey.h"

#include "engine/platform/Crypto.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace PersistenceTesting {

inline constexpr const char* kDeviceId = "device-7f3a9c1e";

using TestSupport::MakeTempFolder;

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
inline std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Holds the file completions instead of handing them to the main thread, so a test can run them
// when it chooses. The file worker adds to the list while the test reads it, hence the lock.
class HeldCompletions {
public:
    HeldCompletions() {
        Eng::Files::SetDispatcher([this](std::function<void()> fn) {
            std::lock_guard lock(_mutex);
            _held.push_back(std::move(fn));
        });
    }
    ~HeldCompletions() { Release(); }
    HeldCompletions(const HeldCompletions&) = delete;
    HeldCompletions& operator=(const HeldCompletions&) = delete;

    size_t Count() const {
        std::lock_guard lock(_mutex);
        return _held.size();
    }
    // The completions held so far, in the order they came; the list starts over.
    std::vector<std::function<void()>> Take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_held, {});
    }
    // Hands later completions to the main thread again (once every request so far has finished)
    // and returns those still held.
    std::vector<std::function<void()>> Release() {
        Eng::Files::Flush();
        Eng::Files::SetDispatcher(nullptr);
        return Take();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _held;
};

class PersistenceTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        _root = MakeTempFolder("persistence-");
        _data = _root / "data";
        Eng::Files::SetPersistentDataPath(_data);
        Eng::DeviceInfo::SetDeviceIdOverride(kDeviceId);
    }
    void TearDown() override {
        // Let every started write and its completion finish before the folder goes.
        Drain();
        Eng::Files::SetDispatcher(nullptr);
        Eng::Files::SetPersistentDataPath({});
        Eng::DeviceInfo::SetDeviceIdOverride(std::nullopt);
        std::filesystem::remove_all(_root);
    }

    // Finishes the file requests made so far and runs a frame, so their completions (and the
    // awaiting routines) run in its task pass.
    void Pump() {
        Eng::Files::Flush();
        Frame();
    }
    void Drain() {
        for (int i = 0; i < 4; ++i) Pump();
    }

    // Steps frames until the task completes, then returns its result.
    template <class T>
    T Await(Eng::Task<T> task, int maxFrames = 50) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) Pump();
        if (!task.IsCompleted()) throw std::runtime_error("the task did not complete");
        return task.GetResult();
    }
    void Await(Eng::Task<void> task, int maxFrames = 50) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) Pump();
        if (!task.IsCompleted()) throw std::runtime_error("the task did not complete");
        task.GetResult();
    }

    // The file's bytes ("<missing>" when it does not exist).
    std::vector<uint8_t> FileBytes(const std::string& name) {
        auto read = Eng::Files::ReadAllBytes(name);
        return read.ok ? read.bytes : Bytes("<missing>");
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(Eng::Files::WriteAllBytes(name, bytes).ok);
    }
    // The deciphered text of a save file under the built-in key ("<undecipherable>" otherwise).
    std::string PlainTextOf(const std::string& name) {
        auto plain = Eng::Crypto::AesCbcDecrypt(SaveKeySetting::DefaultKey(), FileBytes(name));
        return plain ? std::string(plain->begin(), plain->end()) : "<undecipherable>";
    }
    // A save file of this plaintext, as the store writes them.
    static std::vector<uint8_t> Encipher(const std::string& plain,
                                         const Eng::Crypto::Key128& key = SaveKeySetting::DefaultKey()) {
        return Eng::Crypto::AesCbcEncrypt(key, std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
    }
    std::vector<std::string> DataFolderEntries() {
        std::vector<std::string> names;
        if (std::filesystem::exists(_data))
            for (const auto& e : std::filesystem::directory_iterator(_data)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path _root;
    std::filesystem::path _data;
};

} // namespace PersistenceTesting
