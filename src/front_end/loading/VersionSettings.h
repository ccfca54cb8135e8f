#pragma once
#include <string>

namespace Velk21::Loading {

// Where the version check looks and where its alert sends the player, and the version it compares
// with. Each is a setting of the run; empty values fall back to the defaults below.
struct VersionSettings {
    // The remote version document (HTTPS, no query).
    static inline std::string documentUrl;
    // The game's page in the application store.
    static inline std::string storeUrl;
    // The application's own version text.
    static inline std::string appVersion;

    static constexpr const char* kDefaultDocumentUrl = "https://versions.artillery-campaign.example/v1/version.json";
    static constexpr const char* kStoreHost = "https://store.artillery-campaign.example";

    // The document address in use.
    static std::string DocumentUrl();
    // The store page in use: the store host, "/store/apps/details" and the application id.
    static std::string StoreUrl();
    // The version text in use (the platform's own by default).
    static std::string AppVersion();
    // Back to the defaults.
    static void Reset();
};

} // namespace Velk21::Loading
