#pragma once
// A fresh, empty folder under the system's temporary directory, for tests that touch files.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace TestSupport {

// Makes a new folder named `prefix` plus a unique suffix; the caller removes it.
inline std::filesystem::path MakeTempFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

} // namespace TestSupport
