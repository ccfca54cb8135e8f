/*
 * Resolves each version-check setting at the moment it is asked for: a non-empty override wins,
 * otherwise a default is used, so changes and Reset affect the next call.
 */
#include "src/front_end/loading/VersionSettings.h"

#include "engine/platform/AppInfo.h"

namespace Velk21::Loading {

std::string VersionSettings::DocumentUrl() { return documentUrl.empty() ? kDefaultDocumentUrl : documentUrl; }

std::string VersionSettings::StoreUrl() {
    // An override is used whole, without the application id being appended.
    if (!storeUrl.empty()) return storeUrl;
    return std::string(kStoreHost) + "/store/apps/details?id=" + Eng::AppInfo::Identifier();
}

std::string VersionSettings::AppVersion() { return appVersion.empty() ? Eng::AppInfo::Version() : appVersion; }

void VersionSettings::Reset() {
    documentUrl.clear();
    storeUrl.clear();
    appVersion.clear();
}

} // namespace Velk21::Loading
