#pragma once
#include <filesystem>
#include <string>

namespace Eng::AppInfo {

// Application identifier (reverse domain), as the store page link carries it.
const std::string& Identifier();

// Product name shown to the player (window title).
const std::string& ProductName();

// The application's own version text, "1.0.0".
const std::string& Version();

// Name of the folder that holds this game's files inside the user's data and config directories.
const std::string& DataFolderName();

// $XDG_DATA_HOME (or ~/.local/share) / DataFolderName(). Not created here.
std::filesystem::path DefaultDataDirectory();

// $XDG_CONFIG_HOME (or ~/.config) / DataFolderName(). Not created here.
std::filesystem::path DefaultConfigDirectory();

} // namespace Eng::AppInfo
