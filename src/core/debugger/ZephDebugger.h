#pragma once
// The in-game log console: captures every engine log message from any thread, keeps them for its
// whole life, lists them in its panel while the panel is shown, shows one in full, clears them and
// appends them to "log_yyyyMMdd_HHmmss.txt" in the data directory.
//
// Capture takes only the console's lock (the info level stays cheap however much is logged);
// entries reach the list on the main thread, and only while the panel is shown. The file is
// written by a worker, never by the frame. Nothing is called and nothing is logged while the
// lock is held.
#include "src/core/debugger/LogFileWriter.h"
#include "src/core/debugger/LogModel.h"

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ZephDebuggerCore {

class LogListViewAdapter;

class ZephDebugger : public Eng::Behaviour {
public:
    // An entry with its arrival number (1, 2, ...), so that a list filled from a copy skips the
    // entries it already holds when their posts arrive.
    struct Numbered {
        LogModel model;
        uint64_t number = 0;
    };

    ZephDebugger() = default;
    // A copy (Instantiate) takes the editor references; it starts with no entries of its own.
    ZephDebugger(const ZephDebugger& other);
    ZephDebugger& operator=(const ZephDebugger&) = delete;

    Eng::Ref<Eng::CanvasGroup> cgLogPanel; // its object's active flag is the panel's visibility
    Eng::Ref<LogListViewAdapter> logListViewAdapter;
    Eng::Ref<Eng::Button> btnWriteToFile;
    Eng::Ref<Eng::Button> btnClearLog;
    Eng::Ref<Eng::Button> btnOpenLogPanel;
    Eng::Ref<Eng::Button> btnCloseLogPanel;
    Eng::Ref<Eng::Text> txtDetailLog;

    // The receiver of the engine's log: appends the entry (any thread) and, while the panel is
    // shown, hands it to the main thread for the list.
    void HandleLog(const std::string& logString, const std::string& stackTrace, Eng::LogType type);
    // Appends every entry, three lines each, to a file named after the local time (on a worker).
    void WriteLogsToFile();
    // Empties the entries and the list.
    void OnClearLog();
    // Shows the panel when hidden and hides it when shown.
    void SetActiveLogPanel();

    // A copy of the entries, taken under the lock.
    std::vector<LogModel> Logs() const;
    // The entries and the number of the newest entry ever logged (0 for none), in one copy.
    struct Snapshot {
        std::vector<LogModel> entries;
        uint64_t lastNumber = 0;
    };
    Snapshot TakeSnapshot() const;
    bool isShow() const { return _isShow.load(); }
    // "log_" + local time as yyyyMMdd_HHmmss + ".txt".
    static std::string LogFileName();
    // Waits until the file writes asked for so far have finished (tests, shutdown).
    void WaitForFileWrites() { _writer.WaitIdle(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Attach();
    void Detach();

    mutable std::mutex _lock;
    std::vector<Numbered> _logs;
    uint64_t _nextNumber = 1;
    std::atomic<bool> _isShow{false};
    LogFileWriter _writer;
};

} // namespace ZephDebuggerCore
