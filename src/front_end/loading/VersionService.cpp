/*
 * Fetches the version document, checks its shape and publishes the cleaned version text in a
 * shared static. GetPayloadAsync drives the chain: GetJsonAsync delivers the body, Parse turns it
 * into a record, and NewVersion is written last.
 */
#include "src/front_end/loading/VersionService.h"

#include "engine/platform/HttpGet.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// The document's text as the game shows it: no control characters, at most the cap (cut on a
// whole UTF-8 character).
std::string PlainText(const std::string& text) {
    std::string out;
    // Bytes are read as unsigned, since a signed char would make UTF-8 bytes from 0x80 up negative
    // and drop them.
    for (unsigned char c : text)
        if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
    std::size_t chars = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. With 33 two-byte
        // characters, the cut comes at i = 64, the start of the 33rd, leaving 32 whole ones.
        if ((static_cast<unsigned char>(out[i]) & 0xC0) == 0x80) continue;
        if (chars == VersionService::kMaxVersionLength) return out.substr(0, i);
        ++chars;
    }
    return out;
}

} // namespace

Eng::Task<std::string> VersionService::GetJsonAsync(std::string url, int timeoutSec, Eng::CancellationToken ct) {
    std::string body = co_await Eng::Http::GetAsync(std::move(url), timeoutSec);
    // Cancellation is noticed only once the request has ended; it does not shorten the wait.
    if (ct.IsCancellationRequested()) throw std::runtime_error("the version request was cancelled");
    co_return body;
}

VersionDataModel VersionService::Parse(const std::string& body) {
    const nlohmann::json doc = nlohmann::json::parse(body); // throws on a body that is not JSON
    if (!doc.is_object()) throw std::runtime_error("the version document is not a JSON object");
    VersionDataModel model;
    const auto it = doc.find("version");
    if (it != doc.end() && !it->is_null()) {
        if (!it->is_string()) throw std::runtime_error("the version document's 'version' is not text");
        model.version = PlainText(it->get<std::string>());
    }
    return model;
}

Eng::Task<VersionDataModel> VersionService::GetPayloadAsync(std::string url, int timeoutSec, Eng::CancellationToken ct) {
    const std::string body = co_await GetJsonAsync(std::move(url), timeoutSec, ct);
    VersionDataModel model = Parse(body);
    // Reached only after a successful parse, so a failure leaves the previous version in place.
    NewVersion = model.version;
    co_return model;
}
