/*
 * Derives a per-game identifier for the machine and reads the battery charge, keeping both in one
 * mutex-guarded state so that repeated calls are cheap. An identifier request tries the override,
 * then the cached value, and only then the sources, where a valid machine id is hashed and a
 * stored or newly generated id is the fallback. Replacing the sources drops the cached identifier,
 * while the override leaves it alone. The battery figure is cached by time instead, and a failed
 * reading is cached too.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/log/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace Eng {

namespace {

struct State {
    std::mutex mutex;
    std::optional<std::string> override_;
    std::optional<std::string> cached;
    std::optional<DeviceInfo::IdSources> sources;

    DateTime batteryReadAt{};
    bool batteryKnown = false;
    float battery = -1.0f;
};

State& S() {
    static State state;
    return state;
}

// The first line of a small text file, trimmed; empty when unreadable.
std::string ReadSmallText(const fs::path& path) {
    // Reads at most 256 bytes, so a longer first line is cut. A shorter file still works because
    // gcount() gives the real length: "  42\n" comes back as "42". A blank first line gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(256, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (auto end = text.find_first_of("\r\n"); end != std::string::npos) text.resize(end);
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

bool AllOf(const std::string& text, const char* allowed) {
    // Empty text is refused explicitly, since find_first_not_of finds nothing wrong in it.
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

// A machine id is 32 hex digits ("uninitialized" during a first boot does not count).
bool IsMachineId(const std::string& text) { return text.size() == 32 && AllOf(text, "0123456789abcdefABCDEF"); }

// What we generate: a UUID; accept any short hex-and-dash text so an id written earlier stays.
bool IsStoredId(const std::string& text) { return text.size() <= 64 && AllOf(text, "0123456789abcdef-"); }

std::string ComputeId(const DeviceInfo::IdSources& sources) {
    for (const auto& file : sources.machineIdFiles) {
        std::string machineId = ReadSmallText(file);
        // A file whose first line is not a full machine id is passed over and the next one is
        // tried.
        if (IsMachineId(machineId)) {
            // Lower-casing first makes the same id hash equally whichever case the file uses.
            std::transform(machineId.begin(), machineId.end(), machineId.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // The salt is part of the result: changing the application identifier or this text
            // gives every machine that has a machine id a new identifier.
            return Crypto::Sha256Hex(AppInfo::Identifier() + "/device-id/1/" + machineId);
        }
    }
    if (std::string stored = ReadSmallText(sources.fallbackFile); IsStoredId(stored)) return stored;
    std::string id = Crypto::NewUuid();
    std::string line = id + "\n";
    auto written = Files::WriteAllBytes(AbsolutePath(sources.fallbackFile),
                                        std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
    // A failed write still yields a usable id, which the caller caches for this run, but the next
    // run will not find it.
    if (!written.ok) Log::Warning("DeviceInfo: could not keep the generated device id (" + written.error + ")");
    return id;
}

} // namespace

DeviceInfo::IdSources DeviceInfo::DefaultIdSources() {
    return IdSources{{"/etc/machine-id", "/var/lib/dbus/machine-id"}, AppInfo::DefaultConfigDirectory() / "device-id"};
}

void DeviceInfo::SetIdSources(IdSources sources) {
    std::lock_guard lock(S().mutex);
    S().sources = std::move(sources);
    S().cached.reset();
}

std::string DeviceInfo::DeviceUniqueIdentifier() {
    // Held while the id is computed, so two first callers cannot each generate and store a
    // different one.
    std::lock_guard lock(S().mutex);
    State& s = S();
    if (s.override_) return *s.override_;
    if (!s.cached) {
        if (!s.sources) s.sources = DefaultIdSources();
        s.cached = ComputeId(*s.sources);
    }
    return *s.cached;
}

void DeviceInfo::SetDeviceIdOverride(std::optional<std::string> id) {
    std::lock_guard lock(S().mutex);
    // Passing nullopt removes the override and brings back the computed identifier, which was
    // never overwritten.
    S().override_ = std::move(id);
}

float DeviceInfo::BatteryLevel() {
    // The gauge asks every fixed step; the kernel's figure changes slowly, so read it at most
    // every few seconds.
    const TimeSpan kRefresh = TimeSpan::FromSeconds(5);
    std::lock_guard lock(S().mutex);
    State& s = S();
    const DateTime now = Clock::UtcNow();
    // A clock set back counts as a refresh too.
    if (s.batteryKnown && now >= s.batteryReadAt && now - s.batteryReadAt < kRefresh) return s.battery;

    float level = -1.0f;
    std::error_code ec;
    std::vector<fs::path> batteries;
    for (fs::directory_iterator it("/sys/class/power_supply", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with("BAT")) batteries.push_back(it->path());
    // Directory order is unspecified; sorting makes the choice among several batteries repeatable.
    std::sort(batteries.begin(), batteries.end());
    for (const auto& battery : batteries) {
        std::string text = ReadSmallText(battery / "capacity");
        int percent = -1;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
        // The whole text must be a number, so "87" gives 0.87 while "87%" or an empty file moves
        // on to the next battery. A reading of 103 is capped to 1.0.
        if (error == std::errc() && end == text.data() + text.size() && percent >= 0) {
            level = static_cast<float>(std::min(percent, 100)) / 100.0f;
            break;
        }
    }
    s.battery = level;
    // Set even when nothing was found, so a machine without a battery does not scan the folder on
    // each call.
    s.batteryKnown = true;
    s.batteryReadAt = now;
    return level;
}

} // namespace Eng
