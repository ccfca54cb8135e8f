#pragma once
#include "src/front_end/loading/VersionDataModel.h"

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include <cstddef>
#include <string>

// Reads the remote version document.
class VersionService {
public:
    VersionService() = delete;

    // Longest version text kept from the document; a longer one is cut to this many characters.
    static constexpr std::size_t kMaxVersionLength = 32;

    // The version of the last document read; empty until one has been read.
    static inline std::string NewVersion;

    // One GET of `url` with a whole-request timeout of `timeoutSec` seconds; completes with the
    // body text, or fails with the request's error text.
    static Eng::Task<std::string> GetJsonAsync(std::string url, int timeoutSec, Eng::CancellationToken ct = {});
    // Awaits GetJsonAsync and reads the body as a JSON object into a VersionDataModel; keeps its
    // version (as plain text: control characters dropped, capped at kMaxVersionLength) in
    // NewVersion. Fails on a failed request, a body that is not a JSON object, or a `version`
    // that is present but not text.
    static Eng::Task<VersionDataModel> GetPayloadAsync(std::string url, int timeoutSec, Eng::CancellationToken ct = {});

    // The document body read into a record, by the rules of GetPayloadAsync (throws on a bad body).
    static VersionDataModel Parse(const std::string& body);
};
