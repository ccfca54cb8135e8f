/*
 * Keeps typed key-value settings in memory and stores them as one JSON object in the persistent
 * data directory. Public calls work through a Locked object, which holds the mutex of the one
 * shared State and logs collected messages after releasing it. Lookups and edits first make sure
 * the values belong to the current data directory, loading them if needed. Edits only mark the
 * store dirty; the frame callback writes them after a delay, while pause, quit and an explicit
 * save write at once.
 */
#include "engine/platform/Prefs.h"

#include "engine/log/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include <map>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace Eng {

namespace {

constexpr const char* kFileName = "prefs.json";
// Counted from the first frame that saw a change, and later changes do not restart it: one seen at
// 10.0 and another made at 10.9 are both written by the first frame at 11.0 or later.
constexpr float kSaveDelaySeconds = 1.0f;

using Value = std::variant<int32_t, float, std::string>;

struct State {
    std::mutex mutex;
    // The transparent comparator lets find() take a string_view without building a string.
    std::map<std::string, Value, std::less<>> values;
    bool loaded = false;
    fs::path folder;  // the data directory the values belong to
    bool dirty = false;
    std::optional<float> dirtySince;  // unscaled time at which OnFrame first saw the change
};

State& S() {
    static State state;
    return state;
}

// Holds the store's lock; messages collected meanwhile are logged once it is released, so a log
// listener never runs under the lock.
class Locked {
public:
    // The mutex is not recursive, so a thread must not create a second Locked while it holds one;
    // the methods below call each other on the same object instead.
    Locked() : _lock(S().mutex) {}
    ~Locked() {
        _lock.unlock();
        for (auto& [error, text] : _messages) error ? Log::Error(text) : Log::Warning(text);
    }
    State& s = S();

    void Warn(std::string text) { _messages.emplace_back(false, std::move(text)); }
    void Fail(std::string text) { _messages.emplace_back(true, std::move(text)); }

    // Replaces the values in memory, unsaved changes included. The store counts as loaded before
    // the file is read, so a failed read leaves it empty and is not repeated on every access.
    void Load(const fs::path& folder) {
        s.values.clear();
        s.loaded = true;
        s.folder = folder;
        s.dirty = false;
        s.dirtySince.reset();
        auto read = Files::ReadAllBytes(AbsolutePath(folder / kFileName));
        if (!read.ok) {
            if (!read.missing) Warn("Prefs: could not read " + std::string(kFileName) + " (" + read.error +
                                    "); starting with no stored settings");
            return;
        }
        std::string error;
        auto json = ParseJson(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()),
                              &error);
        if (!json || !json->is_object()) {
            Warn("Prefs: " + std::string(kFileName) + " is damaged (" + (json ? "not an object" : error) +
                 "); starting with no stored settings");
            return;
        }
        int skipped = 0;
        for (const auto& [key, item] : json->items()) {
            // The number's JSON form picks the stored type: 5 becomes an int32_t and 5.0 a float.
            // An integer outside int32_t, such as 3000000000, is skipped and counted.
            if (item.is_number_integer()) {
                int32_t number = 0;
                try {
                    FromJsonValue(item, number);
                } catch (const JsonTypeError&) {
                    ++skipped;
                    continue;
                }
                s.values[key] = number;
            } else if (item.is_number_float()) {
                float number = 0;
                try {
                    FromJsonValue(item, number);
                } catch (const JsonTypeError&) {
                    ++skipped;
                    continue;
                }
                s.values[key] = number;
            } else if (item.is_string()) {
                s.values[key] = item.get<std::string>();
            } else {
                ++skipped;
            }
        }
        if (skipped > 0)
            Warn("Prefs: skipped " + std::to_string(skipped) + " unreadable entries in " + std::string(kFileName));
    }

    // Loads on first use; on a change of data directory, saves what is pending into the old one
    // and loads the new one.
    void EnsureLoaded() {
        fs::path folder = Files::PersistentDataPath();
        if (s.loaded && folder == s.folder) return;
        // Must come before Load, which clears the values and changes the folder that Save writes
        // to.
        if (s.loaded && s.dirty) Save();
        Load(folder);
    }

    bool Save() {
        Json json = Json::object();
        for (const auto& [key, value] : s.values)
            std::visit([&, &key = key](const auto& v) { json[key] = ToJsonValue(v); }, value);
        const std::string text = DumpJson(json);
        auto written = Files::WriteAllBytes(AbsolutePath(s.folder / kFileName),
                                            std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        if (!written.ok) {
            Fail("Prefs: could not save " + std::string(kFileName) + " (" + written.error + ")");
            s.dirtySince.reset();  // try again a second later
            return false;
        }
        s.dirty = false;
        s.dirtySince.reset();
        return true;
    }

    void Set(std::string_view key, Value value) {
        EnsureLoaded();
        auto it = s.values.find(key);
        // Setting an equal value causes no write. The comparison includes the type, so replacing
        // int 1 with float 1.0 is a change.
        if (it != s.values.end() && it->second == value) return;
        if (it != s.values.end())
            it->second = std::move(value);
        else
            s.values.emplace(std::string(key), std::move(value));
        s.dirty = true;
    }

    // Null when the key is absent or holds another type; nothing is converted. The pointer refers
    // into the map, so use it only while this Locked lives.
    template<class T>
    const T* Get(std::string_view key) {
        EnsureLoaded();
        auto it = s.values.find(key);
        return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
    }

private:
    std::unique_lock<std::mutex> _lock;
    std::vector<std::pair<bool, std::string>> _messages;
};

} // namespace

// The temporary lives until the end of the statement, so the lock covers the whole call.
void Prefs::SetInt(std::string_view key, int32_t value) { Locked().Set(key, value); }

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    Locked locked;
    const int32_t* value = locked.Get<int32_t>(key);
    return value ? *value : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) { Locked().Set(key, value); }

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    Locked locked;
    const float* value = locked.Get<float>(key);
    return value ? *value : defaultValue;
}

void Prefs::SetString(std::string_view key, std::string_view value) { Locked().Set(key, std::string(value)); }

// The result is copied before `locked` is destroyed, thus still under the lock.
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    Locked locked;
    const std::string* value = locked.Get<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

// True for a value of whatever type, even where a typed getter would return its default.
bool Prefs::HasKey(std::string_view key) {
    Locked locked;
    locked.EnsureLoaded();
    return locked.s.values.find(key) != locked.s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    Locked locked;
    locked.EnsureLoaded();
    auto it = locked.s.values.find(key);
    if (it == locked.s.values.end()) return;
    locked.s.values.erase(it);
    locked.s.dirty = true;
}

void Prefs::DeleteAll() {
    Locked locked;
    locked.EnsureLoaded();
    if (locked.s.values.empty()) return;
    locked.s.values.clear();
    locked.s.dirty = true;
}

// Writes even when nothing has changed.
bool Prefs::Save() {
    Locked locked;
    locked.EnsureLoaded();
    return locked.Save();
}

void Prefs::Reload() {
    Locked locked;
    locked.Load(Files::PersistentDataPath());
}

void Prefs::OnFrame(float unscaledTime) {
    Locked locked;
    State& s = locked.s;
    // Does not load the store, so a run that never uses settings reads no file here.
    if (!s.loaded || !s.dirty) return;
    // A time earlier than the recorded one restarts the delay; otherwise a clock set back from 500
    // to 0 would hold up the save until 501.
    if (!s.dirtySince || unscaledTime < *s.dirtySince) {
        s.dirtySince = unscaledTime;
        return;
    }
    if (unscaledTime - *s.dirtySince >= kSaveDelaySeconds) locked.Save();
}

// The flag is ignored: pausing and resuming both save pending changes.
void Prefs::OnApplicationPause(bool) {
    Locked locked;
    if (locked.s.loaded && locked.s.dirty) locked.Save();
}

void Prefs::OnQuit() {
    Locked locked;
    if (locked.s.loaded && locked.s.dirty) locked.Save();
}

} // namespace Eng
