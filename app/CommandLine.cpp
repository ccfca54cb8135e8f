/*
 * Turns the program's arguments into Options through one table, kFlags, which drives both parsing
 * and the usage text. ParseCommandLine looks up each argument with FindFlag, takes the next
 * argument as its value when the table entry names one, and calls the entry's function to store
 * it. Problems travel as plain strings, where empty means success, and nothing here throws on bad
 * input or prints. PrepareDataDir is a separate step that touches the disk, so a caller runs it
 * only after parsing has succeeded.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace App {
namespace {

namespace fs = std::filesystem;

// Reads a flag's value into the options; returns the problem, or empty when the value is good.
using Apply = std::string (*)(Options& options, std::string_view flag, std::string_view value);

// A flag keeps no state of its own: the lambdas in kFlags capture nothing, so they convert to
// plain function pointers and the table can be constexpr.
struct Flag {
    std::string_view name;
    std::string_view value;  // the value's name in the usage; empty for a flag without a value
    std::string_view help;
    Apply apply;
};

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Writes `into` only on success, so a refused value leaves the earlier number in place. Zero is
// accepted.
std::string ReadCount(int64_t& into, std::string_view flag, std::string_view value) {
    int64_t n = 0;
    const char* end = value.data() + value.size();
    auto [p, ec] = std::from_chars(value.data(), end, n);
    // A number too far below zero is also out of range, but "too large" would mislead there, so it
    // falls through to the general message.
    if (ec == std::errc::result_out_of_range && !value.starts_with('-'))
        return std::string(flag) + ": " + Quoted(value) + " is too large (at most " +
               std::to_string(std::numeric_limits<int64_t>::max()) + ")";
    // `p != end` refuses trailing text: "12x" parses as 12 but stops at the x. An empty value
    // gives an error code, as do leading spaces or a plus sign.
    if (ec != std::errc() || p != end || n < 0)
        return std::string(flag) + " needs a non-negative whole number, got " + Quoted(value);
    into = n;
    return {};
}

// Four non-negative whole numbers separated by commas, left, top, right and bottom.
std::string ReadSafeArea(Options& o, std::string_view flag, std::string_view value) {
    // The order of these pointers is the order of the numbers on the command line.
    int* edges[] = {&o.safeLeft, &o.safeTop, &o.safeRight, &o.safeBottom};
    const char* p = value.data();
    const char* end = value.data() + value.size();
    for (size_t k = 0; k < 4; ++k) {
        int n = 0;
        auto [next, ec] = std::from_chars(p, end, n);
        const bool last = k == 3;
        // The first three numbers must be followed by a comma and the fourth by the end of the
        // text. "10,0,10" fails at its third number, where the end comes instead of a comma, and
        // "1,2,3,4,5" fails at its fourth. `next == end` is tested first because `*next` may not
        // be read there.
        if (ec != std::errc() || n < 0 || (last ? next != end : (next == end || *next != ',')))
            return std::string(flag) + " needs four non-negative whole numbers L,T,R,B, got " + Quoted(value);
        *edges[k] = n;
        p = last ? next : next + 1;
    }
    return {};
}

// One line per option; adding an option is adding its line (and its field in Options).
constexpr Flag kFlags[] = {
    {"--headless", "", "run without a window (null renderer and audio)",
     [](Options& o, std::string_view, std::string_view) { o.headless = true; return std::string(); }},
    {"--frames", "N", "stop after N frames",
     [](Options& o, std::string_view f, std::string_view v) { return ReadCount(o.frames, f, v); }},
    {"--data-dir", "DIR", "keep saves and settings in DIR (created when missing)",
     [](Options& o, std::string_view, std::string_view v) {
         o.dataDir = std::string(v);
         // Tells an explicit empty directory from an absent flag: both leave dataDir empty, but
         // only the first must reach PrepareDataDir and be refused.
         o.dataDirGiven = true;
         return std::string();
     }},
    {"--scene", "NAME", "start at the scene NAME instead of the first one",
     [](Options& o, std::string_view, std::string_view v) { o.scene = std::string(v); return std::string(); }},
    {"--screenshot", "FILE", "write frame N (--frames N, default 1) as a PNG and quit",
     [](Options& o, std::string_view, std::string_view v) { o.screenshot = std::string(v); return std::string(); }},
    {"--fullscreen", "", "start in fullscreen (F11 or Alt+Enter toggles)",
     [](Options& o, std::string_view, std::string_view) { o.fullscreen = true; return std::string(); }},
    {"--orientation", "O", "landscape-left (default) or landscape-right, as the screen reports it",
     [](Options& o, std::string_view f, std::string_view v) {
         if (v != "landscape-left" && v != "landscape-right")
             return std::string(f) + " takes landscape-left or landscape-right, got " + Quoted(v);
         o.landscapeRight = v == "landscape-right";
         return std::string();
     }},
    {"--console", "", "add the developer log console (a Log button, bottom left)",
     [](Options& o, std::string_view, std::string_view) { o.console = true; return std::string(); }},
    {"--open", "KEY[:BATTLE]", "push the screen KEY once the home screen shows, for battle BATTLE (a look at one screen)",
     [](Options& o, std::string_view f, std::string_view v) {
         // "home:3" splits into the key "home" and battle 3. Without a colon, substr takes the
         // whole text and openBattle is left alone. "home:" is refused because an empty number
         // does not parse, and ":3" because the key is empty.
         const size_t colon = v.find(':');
         o.openScreen = std::string(v.substr(0, colon));
         if (o.openScreen.empty()) return std::string(f) + " needs a screen key, got " + Quoted(v);
         if (colon == std::string_view::npos) return std::string();
         const std::string_view id = v.substr(colon + 1);
         auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), o.openBattle);
         if (ec != std::errc() || end != id.data() + id.size() || o.openBattle < 0)
             return std::string(f) + " takes KEY:BATTLE with a whole battle number, got " + Quoted(v);
         return std::string();
     }},
    {"--safe-area", "L,T,R,B", "pixels kept clear at the left, top, right and bottom edges",
     [](Options& o, std::string_view f, std::string_view v) { return ReadSafeArea(o, f, v); }},
};

// Matches the whole name exactly, so "--frames=5" is not found; the value has to be a separate
// argument. The pointer refers to the static table and stays valid; null means unknown.
const Flag* FindFlag(std::string_view name) {
    for (const Flag& flag : kFlags)
        if (flag.name == name) return &flag;
    return nullptr;
}

} // namespace

ParseResult ParseCommandLine(std::span<const std::string_view> args) {
    ParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Tested before the table lookup, since help has no entry there. Earlier arguments were
        // all good or parsing would have stopped, so help never comes with an error.
        if (arg == "--help" || arg == "-h") {
            result.options.help = true;
            return result;
        }
        const Flag* flag = FindFlag(arg);
        if (!flag) {
            result.error = "unknown option " + Quoted(arg);
            return result;
        }
        std::string_view value;
        // Only two leading dashes mark an option here. In "--frames -5" the -5 is taken as the
        // value, and ReadCount then refuses it with its own message.
        if (!flag->value.empty()) {
            // A following option is not taken as the value: "--frames --headless" lacks its N.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                result.error = std::string(arg) + " needs a value: " + std::string(arg) + " " + std::string(flag->value);
                return result;
            }
            // Advancing `i` here keeps the loop from reading the value again as an option.
            value = args[++i];
        }
        // A repeated option runs its function again, so "--frames 5 --frames 9" ends with 9. After
        // an error the options may be partly filled.
        result.error = flag->apply(result.options, arg, value);
        if (!result.ok()) return result;
    }
    return result;
}

std::string Usage() {
    std::string usage = "usage: artillery";
    for (const Flag& flag : kFlags) {
        usage += " [" + std::string(flag.name);
        if (!flag.value.empty()) usage += " " + std::string(flag.value);
        usage += "]";
    }
    usage += " [--help]\n";
    for (const Flag& flag : kFlags) {
        std::string left = std::string(flag.name);
        if (!flag.value.empty()) left += " " + std::string(flag.value);
        // Pads to 16 columns but leaves at least two spaces before the help: "--frames N" grows
        // from 10 to 16, while "--orientation O" has 15 and grows to 17.
        left.resize(std::max<size_t>(left.size() + 2, 16), ' ');
        usage += "  " + left + std::string(flag.help) + "\n";
    }
    // Help is absent from kFlags, so its line is written by hand, spaced to the same 16 columns.
    usage += "  --help          print this help and exit\n";
    return usage;
}

std::string PrepareDataDir(const std::string& dir) {
    if (dir.empty()) return "--data-dir needs a directory, got an empty string";
    const fs::path path(dir);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) return "the data directory " + Quoted(dir) + " exists but is not a directory";
    } else if (!fs::create_directories(path, ec) && ec) {
        return "cannot create the data directory " + Quoted(dir) + ": " + ec.message();
    }
    // Permission bits do not tell the whole story (read-only mounts, special file systems, the
    // super-user), so a file is written and removed.
    const fs::path probe = path / (".write-check-" + std::to_string(::getpid()));
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        // The flush forces the byte out of the stream's buffer; without it a full disk could go
        // unnoticed until the file closes.
        if (!(out << 'x') || !out.flush()) {
            out.close();
            fs::remove(probe, ec);
            return "the data directory " + Quoted(dir) + " is not writable";
        }
    }
    // The block above has closed the stream by now. A failed removal is ignored, since the write
    // already proved the point.
    fs::remove(probe, ec);
    return {};
}

} // namespace App
