/*
 * Checks that an address has an http or https prefix and passes it to the installed handler, or to
 * a spawned xdg-open when the handler is empty. The check runs first, so a handler is held to the
 * same rule.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/log/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace Eng::UrlOpener {

namespace {

std::function<void(const std::string&)>& Handler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

// rfind with position 0 can match only at the start, and the comparison is case-sensitive.
bool IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

void OpenOnDesktop(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    // posix_spawnp returns its error code rather than setting errno, hence strerror(rc).
    if (rc != 0) {
        Log::Warning(std::string("[UrlOpener] cannot run xdg-open: ") + std::strerror(rc));
        return;
    }
    // xdg-open hands the address on and exits at once; collect it so no zombie is left.
    int status = 0;
    // A signal can interrupt the wait; only that case is retried.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("[UrlOpener] not a web address, not opened: " + url);
        return false;
    }
    if (Handler()) Handler()(url);
    else OpenOnDesktop(url);
    return true;
}

void SetHandler(std::function<void(const std::string&)> handler) { Handler() = std::move(handler); }

} // namespace Eng::UrlOpener
