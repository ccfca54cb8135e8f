#pragma once
#include <functional>
#include <string>

namespace Eng::UrlOpener {

// Opens a web address in the desktop's browser. Only http and https addresses are opened; on the
// desktop the address goes to `xdg-open` as its only argument, never through a shell. Returns
// whether the address was handed on.
bool Open(const std::string& url);

// Replaces how addresses are opened (tests record them); an empty function restores the desktop.
void SetHandler(std::function<void(const std::string&)> handler);

} // namespace Eng::UrlOpener
