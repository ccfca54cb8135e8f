/*
 * Stores each engine log message under `_lock` and, while the panel is shown, posts it to the main
 * thread for the list adapter. A post can outlive the console, so it carries a shared Alive record
 * instead of `this`; a static table maps each attached console to its record. Attach and Detach
 * keep that table and the log listener in step. The buttons toggle the panel, clear the entries,
 * or hand a copy of them to `_writer`.
 */
#include "src/core/debugger/ZephDebugger.h"

#include "src/core/debugger/LogListViewAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/MainThread.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"

#include <fmt/format.h>

#include <memory>

namespace ZephDebuggerCore {

namespace {
// What a post to the main thread checks before it touches the console: set once when the
// console wakes, cleared (on the main thread) when it is destroyed.
struct Alive {
    std::atomic<bool> alive{true};
    ZephDebugger* console = nullptr;
};
std::mutex& AliveMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::pair<const ZephDebugger*, std::shared_ptr<Alive>>>& AliveTable() {
    static std::vector<std::pair<const ZephDebugger*, std::shared_ptr<Alive>>> table;
    return table;
}
std::shared_ptr<Alive> AliveOf(const ZephDebugger* console) {
    std::lock_guard lock(AliveMutex());
    for (auto& [c, a] : AliveTable())
        if (c == console) return a;
    return nullptr;
}
} // namespace

// Lock, numbering, panel flag and writer start fresh, so the copy's first entry is number 1 again.
// It captures nothing until its own Awake attaches it.
ZephDebugger::ZephDebugger(const ZephDebugger& other)
    : Eng::Behaviour(other), cgLogPanel(other.cgLogPanel), logListViewAdapter(other.logListViewAdapter),
      btnWriteToFile(other.btnWriteToFile), btnClearLog(other.btnClearLog), btnOpenLogPanel(other.btnOpenLogPanel),
      btnCloseLogPanel(other.btnCloseLogPanel), txtDetailLog(other.txtDetailLog) {}

void ZephDebugger::Attach() {
    {
        std::lock_guard lock(AliveMutex());
        auto alive = std::make_shared<Alive>();
        alive->console = this;
        AliveTable().emplace_back(this, std::move(alive));
    }
    // The record is in the table before the listener is added, so the first message can already
    // find it.
    Eng::Log::AddListener(this, [this](const std::string& message, const std::string& stack, Eng::LogType type) {
        HandleLog(message, stack, type);
    });
}

void ZephDebugger::Detach() {
    Eng::Log::RemoveListener(this);
    std::lock_guard lock(AliveMutex());
    std::erase_if(AliveTable(), [this](auto& entry) {
        if (entry.first != this) return false;
        // Queued posts share ownership of the record, so erasing the table entry does not free it
        // under them; they read the cleared flag and return.
        entry.second->alive = false;
        return true;
    });
}

void ZephDebugger::Awake() {
    Detach(); // attached once, however often it wakes
    Attach();
    using Handler = Eng::Event<>::Handler;
    if (auto* b = btnWriteToFile.get()) b->onClick.AddListener(Handler::Bind(this, &ZephDebugger::WriteLogsToFile));
    if (auto* b = btnClearLog.get()) b->onClick.AddListener(Handler::Bind(this, &ZephDebugger::OnClearLog));
    if (auto* b = btnOpenLogPanel.get()) b->onClick.AddListener(Handler::Bind(this, &ZephDebugger::SetActiveLogPanel));
    if (auto* b = btnCloseLogPanel.get()) b->onClick.AddListener(Handler::Bind(this, &ZephDebugger::SetActiveLogPanel));
}

void ZephDebugger::OnDestroy() {
    Detach();
    _writer.WaitIdle();
}

void ZephDebugger::HandleLog(const std::string& logString, const std::string& stackTrace, Eng::LogType type) {
    Numbered entry{LogModel{logString, stackTrace, type}, 0};
    {
        std::lock_guard lock(_lock);
        // Numbering and appending share one lock, so `_logs` stays in number order whichever
        // threads log.
        entry.number = _nextNumber++;
        _logs.push_back(entry);
    }
    if (!_isShow.load()) return;
    std::shared_ptr<Alive> alive = AliveOf(this);
    if (!alive) return;
    Eng::MainThread::Post([alive, entry = std::move(entry)] {
        if (!alive->alive.load()) return;
        if (auto* adapter = alive->console->logListViewAdapter.get()) adapter->AddPosted(entry.model, entry.number);
    });
}

std::vector<LogModel> ZephDebugger::Logs() const {
    std::lock_guard lock(_lock);
    std::vector<LogModel> out;
    out.reserve(_logs.size());
    for (const auto& e : _logs) out.push_back(e.model);
    return out;
}

ZephDebugger::Snapshot ZephDebugger::TakeSnapshot() const {
    Snapshot out;
    std::lock_guard lock(_lock);
    out.entries.reserve(_logs.size());
    for (const auto& e : _logs) out.entries.push_back(e.model);
    // `_nextNumber` belongs to the next entry, so the newest has one less: 1 - 1 = 0 before the
    // first message. Clearing does not reset it: after 7 messages and a clear this is still 7.
    out.lastNumber = _nextNumber - 1;
    return out;
}

void ZephDebugger::SetActiveLogPanel() {
    const bool show = !_isShow.load();
    _isShow = show;
    if (auto* panel = cgLogPanel.get()) panel->gameObject().SetActive(show);
}

void ZephDebugger::OnClearLog() {
    {
        std::lock_guard lock(_lock);
        _logs.clear();
    }
    // Called with the lock released: ClearItems refills from this console, whose Logs and
    // TakeSnapshot take `_lock`, and a thread must not lock a std::mutex twice.
    if (auto* adapter = logListViewAdapter.get()) adapter->ClearItems();
}

std::string ZephDebugger::LogFileName() {
    const Eng::DateTime now = Eng::Clock::LocalNow();
    return fmt::format("log_{:04}{:02}{:02}_{:02}{:02}{:02}.txt", now.Year(), now.Month(), now.Day(), now.Hour(), now.Minute(),
                       now.Second());
}

void ZephDebugger::WriteLogsToFile() {
    _writer.Append(Eng::Files::PersistentDataPath() / LogFileName(), Logs());
}

} // namespace ZephDebuggerCore
