#pragma once
// The developer log console: a persistent canvas over every other, with a small "Log" button in
// the bottom-left corner that opens the panel (list, detail, clear, save to file, close). It is
// a developer tool: the start-up list carries it only when it is switched on (--console).
namespace Content {

inline constexpr const char* kLogConsoleTemplate = "DataResources/LogConsole";
// Rows the console's list shows at once.
inline constexpr int kLogConsoleRows = 14;

// Whether the start-up list includes the console (off unless set before the game starts).
void SetLogConsoleEnabled(bool enabled);
bool LogConsoleEnabled();

// Registers the console template.
void RegisterLogConsoleContent();

} // namespace Content
