#pragma once
#include "engine/tasks/Task.h"

#include <cstddef>
#include <string>

namespace Eng::Http {

// Largest response body GetAsync accepts by default: 64 KiB.
inline constexpr std::size_t kDefaultMaxBody = 64 * 1024;

// One HTTP(S) GET of `url` off the main thread, completing on the main thread with the body of a
// 2xx answer. Fails with std::runtime_error carrying the transfer's error text on anything else:
// no network, a certificate or host name that does not verify, an HTTP status of 400 or more, no
// answer within `timeoutSec` seconds for the whole request, a body over `maxBody` bytes, or a
// scheme other than http and https (redirects included, at most 5).
Task<std::string> GetAsync(std::string url, int timeoutSec, std::size_t maxBody = kDefaultMaxBody);

} // namespace Eng::Http
