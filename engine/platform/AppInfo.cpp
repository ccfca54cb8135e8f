#include "engine/platform/AppInfo.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace Eng::AppInfo {

namespace {

// The user's home directory: $HOME, else the password database, else the working directory.
std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr &&
                                                  entry->pw_dir[0] == '/')
        return entry->pw_dir;
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path("/tmp") : cwd;
}

// An XDG base directory: the variable when it holds an absolute path (relative values are
// ignored, as the base directory rules say), else the fallback under the home directory.
std::filesystem::path XdgDirectory(const char* variable, const char* homeRelativeFallback) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        return value;
    return HomeDirectory() / homeRelativeFallback;
}

} // namespace

const std::string& Identifier() {
    static const std::string id = "com.artillerycampaign.game";
    return id;
}

const std::string& ProductName() {
    static const std::string name = "Artillery Campaign";
    return name;
}

const std::string& Version() {
    static const std::string version = "1.0.0";
    return version;
}

const std::string& DataFolderName() {
    static const std::string folder = "artillery-campaign";
    return folder;
}

std::filesystem::path DefaultDataDirectory() {
    return XdgDirectory("XDG_DATA_HOME", ".local/share") / DataFolderName();
}

std::filesystem::path DefaultConfigDirectory() {
    return XdgDirectory("XDG_CONFIG_HOME", ".config") / DataFolderName();
}

} // namespace Eng::AppInfo
