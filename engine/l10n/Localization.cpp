/*
 * Finds texts by table and key in the selected locale, and pushes new texts to handlers when that
 * locale changes. A lookup runs from LocalizedString through LocalizationSettings to TableLocked,
 * which loads a JSON file on first use and caches the outcome. One process-wide Service holds the
 * locales, the cache and the list of strings to notify, behind one mutex; handlers run after it is
 * released, because they may look up texts themselves. Each string owns its handler block, and the
 * service refers to it weakly. Locales and the tables folder must be set before a lookup can
 * succeed.
 */
#include "engine/l10n/Localization.h"

#include "engine/log/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <set>

namespace Eng {

// Held by shared_ptr so that a notification in progress can keep the block after its
// LocalizedString is destroyed; a null owner then tells the loop to stop.
struct LocalizationSettings::StringState {
    LocalizedString* owner = nullptr; // cleared when the string goes away
    std::vector<LocalizedString::Handler> handlers;
    uint64_t trackedIn = 0; // the registry generation it was added to (0 = never)
};

namespace {

// The outcome of one load: a table, or the reason there is none. Failures are cached too, so a bad
// file is not read again until the cache is cleared.
struct CachedTable {
    std::optional<StringTable> table;
    std::string error;
};

struct Service {
    // Not recursive: code holding it must not call a function that locks it again. The helpers
    // ending in Locked take the Service and expect the caller to hold the lock.
    std::mutex mutex;
    std::vector<Locale> locales;
    std::filesystem::path root;
    std::string selected; // code of the selected locale; empty = none chosen yet
    // Keyed by locale code, then table name. The root folder is not part of the key.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<CachedTable>, std::less<>> tables;
    // Keyed by table, then entry key, without the locale: an entry missing in both "en" and "fr"
    // is warned about once.
    std::set<std::pair<std::string, std::string>, std::less<>> warnedMissing;
    std::set<std::filesystem::path> reportedFiles;
    // Weak, so being listed here does not keep a string's handlers alive; NotifyLocaleChanged
    // drops the expired ones.
    std::vector<std::weak_ptr<LocalizationSettings::StringState>> strings;
    uint64_t generation = 1; // advanced by Reset, which forgets the registry
    Event<const Locale&> selectedChanged;
};

Service& S() {
    static Service s;
    return s;
}

// Accepts a single plain path component, since the name becomes part of a file path: "menu.v2"
// passes, while "a/b", "a..b" and an empty name fail. Letters outside ASCII fail as well.
bool SafeName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// An empty result means refused. With root "/data", code "en" and table "common_table" it gives
// "/data/en/common_table.json".
std::filesystem::path TablePathIn(const std::filesystem::path& root, std::string_view code, std::string_view table) {
    if (root.empty() || !SafeName(code) || !SafeName(table)) return {};
    return root / std::string(code) / (std::string(table) + ".json");
}

// The code in force: the chosen one, else the first available locale. Call under the lock.
std::string SelectedCodeLocked(const Service& s) {
    // While the fallback is in force, `selected` stays empty, so a new locale list can change the
    // locale without any choice being made.
    if (!s.selected.empty()) return s.selected;
    return s.locales.empty() ? std::string() : s.locales.front().code;
}

// Answers an invalid Locale when the code is unknown or empty; callers test IsValid.
Locale LocaleByCodeLocked(const Service& s, const std::string& code) {
    for (const auto& l : s.locales)
        if (l.code == code) return l;
    return {};
}

// Finds or reads a table. Messages to log are appended to `errors` (logged by the caller once
// the lock is released).
std::shared_ptr<CachedTable> TableLocked(Service& s, std::string_view code, std::string_view table,
                                         std::vector<std::string>& errors) {
    auto key = std::make_pair(std::string(code), std::string(table));
    auto it = s.tables.find(key);
    if (it != s.tables.end()) return it->second;

    auto entry = std::make_shared<CachedTable>();
    const std::filesystem::path file = TablePathIn(s.root, code, table);
    // TablePathIn is also empty when there is no root, so this case is tested first to give the
    // right reason.
    if (s.root.empty()) {
        entry->error = fmt::format("no string-table folder is set (table '{}', locale '{}')", table, code);
    } else if (file.empty()) {
        entry->error = fmt::format("the table name '{}' or locale code '{}' is not a plain file name", table, code);
    } else {
        entry->table = StringTable::LoadFile(file, &entry->error);
    }
    if (!entry->table) {
        // A refused name has no path, so "code/table" takes its place to keep the error to one
        // report.
        const std::filesystem::path reportKey = file.empty() ? std::filesystem::path(key.first + "/" + key.second) : file;
        if (s.reportedFiles.insert(reportKey).second) errors.push_back("Localization: " + entry->error);
    }
    // Stored whether or not the load worked. The key is moved from here, so its last use has to
    // come before this.
    s.tables.emplace(std::move(key), entry);
    return entry;
}

void LogAll(const std::vector<std::string>& errors, LogType type) {
    for (const auto& e : errors) Log::Write(type, e);
}

void CallHandler(const LocalizedString::Handler& h, const std::string& text) {
    // A handler that throws is logged and does not keep the remaining handlers from being called.
    try {
        h(text);
    } catch (...) {
        Log::Exception(std::current_exception(), "LocalizedString change handler");
    }
}

} // namespace

// ---- StringTable ----------------------------------------------------------------------------

std::optional<StringTable> StringTable::Parse(std::string_view json, const std::string& source, std::string* error) {
    std::string parseError;
    std::optional<Json> doc = ParseJson(json, &parseError);
    if (!doc) {
        if (error) *error = fmt::format("the string table '{}' is not valid JSON: {}", source, parseError);
        return std::nullopt;
    }
    if (!doc->is_object()) {
        if (error)
            *error = fmt::format("the string table '{}' must be a JSON object of key -> text, not {}", source,
                                 JsonTypeName(*doc));
        return std::nullopt;
    }
    StringTable table;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        if (!it.value().is_string()) {
            Log::Warning(fmt::format("Localization: the entry '{}' of '{}' is {}, not text; it is left out", it.key(),
                                     source, JsonTypeName(it.value())));
            continue;
        }
        table._entries[it.key()] = it.value().get<std::string>();
    }
    return table;
}

std::optional<StringTable> StringTable::LoadFile(const std::filesystem::path& file, std::string* error) {
    FileReadResult r = Files::ReadAllBytes(AbsolutePath(file));
    if (!r.ok) {
        if (error) {
            *error = r.missing ? fmt::format("the string table '{}' does not exist", file.string())
                               : fmt::format("the string table '{}' cannot be read: {}", file.string(), r.error);
        }
        return std::nullopt;
    }
    // A view into the bytes of `r`, not a copy; `r` has to live until Parse returns.
    std::string_view text(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
    return Parse(text, file.string(), error);
}

// The pointer leads into the table's own map, so it lasts only as long as the entry does.
const std::string* StringTable::Find(std::string_view key) const {
    auto it = _entries.find(std::string(key));
    return it == _entries.end() ? nullptr : &it->second;
}

// ---- LocalizationSettings -------------------------------------------------------------------

void LocalizationSettings::SetAvailableLocales(std::vector<Locale> locales) {
    auto& s = S();
    Locale changedTo;
    {
        std::lock_guard lock(s.mutex);
        for (auto& l : locales)
            if (l.identifier.empty()) l.identifier = l.code;
        // Compares the code in force rather than `selected`, so a change of fallback counts too:
        // with nothing chosen, going from [en, fr] to [fr, en] moves from "en" to "fr" and is
        // reported.
        const std::string before = SelectedCodeLocked(s);
        s.locales = std::move(locales);
        if (!s.selected.empty() && !LocaleByCodeLocked(s, s.selected).IsValid()) s.selected.clear();
        const std::string after = SelectedCodeLocked(s);
        // An empty new list leaves no locale to report, so nobody is notified.
        if (after != before && !after.empty()) changedTo = LocaleByCodeLocked(s, after);
    }
    // Called after the lock is released, because the handlers' texts are looked up under the same
    // mutex.
    if (changedTo.IsValid()) NotifyLocaleChanged(changedTo);
}

// This is the service's own list, not a copy: SetAvailableLocales and Reset change what the
// reference shows.
const std::vector<Locale>& LocalizationSettings::AvailableLocales() { return S().locales; }

int LocalizationSettings::IndexOfLocale(std::string_view code) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    for (size_t i = 0; i < s.locales.size(); ++i)
        if (s.locales[i].code == code) return static_cast<int>(i);
    return -1;
}

void LocalizationSettings::SetTablesRoot(std::filesystem::path root) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Fixed against the working directory of this moment, so a later change of directory does not
    // move the tables.
    if (!root.empty() && root.is_relative()) root = std::filesystem::absolute(root);
    s.root = std::move(root);
    // Entries from the old folder would otherwise keep answering for the new one.
    s.tables.clear();
    s.reportedFiles.clear();
}

std::filesystem::path LocalizationSettings::TablesRoot() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.root;
}

std::filesystem::path LocalizationSettings::TablePath(std::string_view localeCode, std::string_view table) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return TablePathIn(s.root, localeCode, table);
}

Locale LocalizationSettings::SelectedLocale() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return LocaleByCodeLocked(s, SelectedCodeLocked(s));
}

void LocalizationSettings::SetSelectedLocale(const Locale& locale) {
    auto& s = S();
    Locale selected;
    {
        std::lock_guard lock(s.mutex);
        // Takes the stored locale with that code, so the caller's Locale needs only its code
        // filled in.
        selected = LocaleByCodeLocked(s, locale.code);
        if (selected.IsValid()) {
            const std::string shown = SelectedCodeLocked(s);
            // Recorded even when it is already in force as the fallback: choosing "en" while it is
            // first in the list keeps it selected if a later list puts "fr" first.
            s.selected = selected.code;
            if (shown == selected.code) return; // already the one in force
        }
    }
    if (!selected.IsValid()) {
        Log::Warning(fmt::format("Localization: the locale '{}' is not available; the selection stays", locale.code));
        return;
    }
    NotifyLocaleChanged(selected);
}

// Works in two phases: under the lock it takes strong references to the living strings and prunes
// the rest, then, unlocked, it raises the event and calls the handlers. The caller must not hold
// the mutex.
void LocalizationSettings::NotifyLocaleChanged(const Locale& selected) {
    auto& s = S();
    std::vector<std::shared_ptr<StringState>> strings;
    {
        std::lock_guard lock(s.mutex);
        std::vector<std::weak_ptr<StringState>> live;
        for (auto& w : s.strings) {
            if (auto p = w.lock()) {
                strings.push_back(p);
                live.push_back(w);
            }
        }
        s.strings.swap(live);
    }
    s.selectedChanged.Invoke(selected);
    for (auto& state : strings) {
        if (!state->owner || state->handlers.empty()) continue;
        // Read after the event, so if a listener there selected yet another locale, the handlers
        // get the text of the newest one.
        const std::string text = state->owner->GetLocalizedString();
        // A copy, since a handler may add or remove listeners and so change the list being walked.
        // One removed during the round is still called in it.
        const auto handlers = state->handlers;
        for (const auto& h : handlers) {
            // The previous handler may have destroyed the string; `state` is still valid and its
            // owner is null.
            if (!state->owner) break;
            CallHandler(h, text);
        }
    }
}

bool LocalizationSettings::SelectLocaleAt(int index) {
    Locale target;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        // Tested for negative first, as -1 cast to size_t would be a huge index. The locale is
        // copied because SetSelectedLocale takes the lock itself.
        if (index >= 0 && static_cast<size_t>(index) < s.locales.size()) target = s.locales[static_cast<size_t>(index)];
    }
    if (!target.IsValid()) {
        Log::Warning(fmt::format("Localization: there is no locale at position {}; the selection stays", index));
        return false;
    }
    SetSelectedLocale(target);
    return true;
}

Event<const Locale&>& LocalizationSettings::SelectedLocaleChanged() { return S().selectedChanged; }

std::string LocalizationSettings::MissingEntryText(std::string_view table, std::string_view key) {
    return fmt::format("[missing: {}/{}]", table, key);
}

std::optional<std::string> LocalizationSettings::TryGetLocalizedString(std::string_view table, std::string_view key) {
    auto& s = S();
    std::vector<std::string> errors;
    std::optional<std::string> out;
    {
        std::lock_guard lock(s.mutex);
        const std::string code = SelectedCodeLocked(s);
        if (!code.empty()) {
            auto entry = TableLocked(s, code, table, errors);
            // The text is copied while the lock is held, so the result does not depend on the
            // table staying in the cache.
            if (entry->table)
                if (const std::string* text = entry->table->Find(key)) out = *text;
        }
    }
    LogAll(errors, LogType::Error);
    return out;
}

std::string LocalizationSettings::GetLocalizedString(std::string_view table, std::string_view key) {
    if (auto text = TryGetLocalizedString(table, key)) return *std::move(text);
    auto& s = S();
    bool warn = false;
    std::string code;
    {
        std::lock_guard lock(s.mutex);
        code = SelectedCodeLocked(s);
        // True only for the first insertion of the pair. ClearTableCache and SetTablesRoot keep
        // this set, so after them the same entry is not warned about again; Reset empties it.
        warn = s.warnedMissing.emplace(std::string(table), std::string(key)).second;
    }
    if (warn) {
        if (code.empty())
            Log::Warning(fmt::format("Localization: no locale is available for '{}' of table '{}'", key, table));
        else
            Log::Warning(fmt::format("Localization: no entry '{}' in table '{}' (locale '{}')", key, table, code));
    }
    return MissingEntryText(table, key);
}

const StringTable* LocalizationSettings::GetTable(std::string_view localeCode, std::string_view table,
                                                  std::string* error) {
    auto& s = S();
    std::vector<std::string> errors;
    std::shared_ptr<CachedTable> entry;
    {
        std::lock_guard lock(s.mutex);
        // The code is not checked against the available locales, so a table can be examined before
        // its locale is offered.
        entry = TableLocked(s, localeCode, table, errors);
    }
    LogAll(errors, LogType::Error);
    if (!entry->table) {
        if (error) *error = entry->error;
        return nullptr;
    }
    // Outlives the local `entry` because the cache holds its own reference to the same object.
    return &*entry->table;
}

void LocalizationSettings::ClearTableCache() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.tables.clear();
    s.reportedFiles.clear();
}

void LocalizationSettings::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.locales.clear();
    s.root.clear();
    s.selected.clear();
    s.tables.clear();
    s.warnedMissing.clear();
    s.reportedFiles.clear();
    s.strings.clear();
    // Living strings keep their handler blocks but are no longer notified of locale changes. The
    // new number makes Track accept them again at their next AddListener.
    ++s.generation;
    s.selectedChanged.RemoveAllListeners();
}

void LocalizationSettings::Track(const std::shared_ptr<StringState>& state) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Listed once per generation; a second listing would call every handler of the string twice
    // for each change.
    if (state->trackedIn == s.generation) return;
    state->trackedIn = s.generation;
    s.strings.push_back(state);
}

// ---- LocalizedString ------------------------------------------------------------------------

LocalizedString::LocalizedString(const LocalizedString& other)
    : TableReference(other.TableReference), TableEntryReference(other.TableEntryReference) {}

// The handlers move along with the block. StringChanged is not in this list, so its default
// initialiser ties it to the new object.
LocalizedString::LocalizedString(LocalizedString&& other) noexcept
    : TableReference(std::move(other.TableReference)),
      TableEntryReference(std::move(other.TableEntryReference)),
      _state(std::move(other._state)) {
    // The block still names the moved-from string, whose destructor no longer reaches it; without
    // this line notifications would use a stale owner.
    if (_state) _state->owner = this;
}

LocalizedString& LocalizedString::operator=(const LocalizedString& other) {
    if (this == &other) return *this;
    TableReference = other.TableReference;
    TableEntryReference = other.TableEntryReference;
    // Handlers are called with the new text before the assignment returns.
    RefreshString();
    return *this;
}

LocalizedString& LocalizedString::operator=(LocalizedString&& other) noexcept {
    // Like the copy: this string's handlers stay and get the new text; the other's stay with it.
    if (this == &other) return *this;
    TableReference = std::move(other.TableReference);
    TableEntryReference = std::move(other.TableEntryReference);
    RefreshString();
    return *this;
}

LocalizedString::~LocalizedString() {
    // Stops a notification that is under way from using this string any further.
    if (_state) _state->owner = nullptr;
}

std::string LocalizedString::GetLocalizedString() const {
    return LocalizationSettings::GetLocalizedString(TableReference, TableEntryReference);
}

void LocalizedString::RefreshString() {
    if (!_state || _state->handlers.empty()) return;
    // Keeps the block alive if a handler destroys this string; from the first call on, the loop
    // uses only locals.
    auto state = _state;
    const std::string text = GetLocalizedString();
    const auto handlers = state->handlers;
    for (const auto& h : handlers) {
        if (!state->owner) break;
        CallHandler(h, text);
    }
}

// Creates the block on demand, so a string without handlers costs no allocation and is not
// tracked.
LocalizedString::State& LocalizedString::EnsureState() {
    if (!_state) {
        _state = std::make_shared<State>();
        _state->owner = this;
    }
    return *_state;
}

void LocalizedString::StringChangedEvent::AddListener(Handler handler) {
    // An empty handler is ignored, neither stored nor called.
    if (!handler) return;
    LocalizedString& owner = *_owner;
    State& state = owner.EnsureState();
    state.handlers.push_back(handler);
    LocalizationSettings::Track(owner._state);
    // Called last, when the handler is already listed and tracked, so it can remove itself during
    // this first call. The list received a copy, which leaves the parameter intact for the call
    // even if the list changes.
    CallHandler(handler, owner.GetLocalizedString());
}

void LocalizedString::StringChangedEvent::RemoveListener(const Handler& handler) {
    auto& state = _owner->_state;
    if (!state) return;
    auto& hs = state->handlers;
    // Searches from the back so the latest equal handler goes: removing a from [a, b, a] leaves
    // [a, b].
    for (auto it = hs.rbegin(); it != hs.rend(); ++it) {
        if (*it == handler) {
            // The base of a reverse iterator lies one past its element, so it is advanced by one
            // to make erase hit the match.
            hs.erase(std::next(it).base());
            return;
        }
    }
}

size_t LocalizedString::StringChangedEvent::count() const {
    return _owner->_state ? _owner->_state->handlers.size() : 0;
}

} // namespace Eng
