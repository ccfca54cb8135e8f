#pragma once
// The game's command line: the options, their parsing and the check of the data folder.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace App {

// What the command line asks for; the defaults are a windowed run that never stops by itself.
struct Options {
    bool headless = false;   // run without a window
    int64_t frames = -1;     // stop after this many frames; -1 runs until the game quits
    std::string dataDir;     // keep saves and settings here; empty keeps the user's data folder
    bool dataDirGiven = false;
    bool help = false;       // print the usage and stop
    std::string scene;       // start at this scene; empty starts at the game's first scene
    std::string screenshot;  // write the last frame to this PNG file and quit (needs the window)
    bool fullscreen = false; // start the window in fullscreen
    bool landscapeRight = false; // the screen reports landscape-right instead of landscape-left
    bool console = false;    // add the developer log console at start
    std::string openScreen;  // push this screen once the home screen shows (for a look at it)
    int openBattle = 0;      // the battle the opened screen shows
    int safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0; // pixels kept clear at each edge
};

// Result of parsing: the options, or the reason the command line was refused.
struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
    bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name, in order; the first problem refuses the whole
// line. `--help` (or `-h`) stops parsing and asks for the usage.
ParseResult ParseCommandLine(std::span<const std::string_view> args);

// The usage text, one line per option, built from the same table the parser reads.
std::string Usage();

// Makes sure `dir` can hold the game's files: it is created when missing, and must then be a
// directory a file can be written into. Returns the problem in plain words, or empty when usable.
std::string PrepareDataDir(const std::string& dir);

} // namespace App
