#pragma once
#include <string>

// The remote version document: only `version` is read; a missing member reads as empty.
struct VersionDataModel {
    // The published version of the game, in the form of the application's own version text.
    std::string version;
};
