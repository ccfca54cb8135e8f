#pragma once
// Locales, string tables and localised strings.
//
// Content sets the available locales (their order is the order the language list relies on) and
// the folder of the string tables: one JSON file per locale and table,
// "<root>/<locale code>/<table>.json", holding a flat object of entry key -> text. Tables are
// read on first use and kept. Everything here runs on the main thread.
#include "engine/core/Delegate.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Eng {

struct Locale {
    std::string code;       // "en", "vi", "fr": names the folder of the locale's tables
    std::string name;       // "English", "Tiếng Việt", "Français"
    std::string identifier; // e.g. "en-US"; the code when left empty

    bool IsValid() const { return !code.empty(); }
    bool operator==(const Locale& o) const { return code == o.code; }
};

// The entries of one table in one locale.
class StringTable {
public:
    // Reads a table file; nullopt with `error` naming the file when it is missing, unreadable,
    // not JSON or not an object. An entry whose value is not text is left out, with a warning.
    static std::optional<StringTable> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
    // The same from JSON text (`source` names it in messages).
    static std::optional<StringTable> Parse(std::string_view json, const std::string& source,
                                            std::string* error = nullptr);

    const std::string* Find(std::string_view key) const;
    size_t size() const { return _entries.size(); }
    const std::unordered_map<std::string, std::string>& entries() const { return _entries; }
    void Set(std::string key, std::string text) { _entries[std::move(key)] = std::move(text); }

private:
    std::unordered_map<std::string, std::string> _entries;
};

// The localisation service: locales, the selected one, and the string tables.
class LocalizationSettings {
public:
    // Content: the locales in their fixed order. When the selected locale is not among them,
    // the first one is selected (and SelectedLocaleChanged raised).
    static void SetAvailableLocales(std::vector<Locale> locales);
    static const std::vector<Locale>& AvailableLocales();
    // Index of the locale with `code`, or -1.
    static int IndexOfLocale(std::string_view code);

    // Content: the folder holding "<code>/<table>.json". Forgets the tables read so far.
    static void SetTablesRoot(std::filesystem::path root);
    static std::filesystem::path TablesRoot();

    // The selected locale (the first available one until another is chosen; an invalid Locale
    // when there are none).
    static Locale SelectedLocale();
    // Selects an available locale (matched by code). Selecting the one in force does nothing; an
    // unknown locale is refused with a warning. On a change, SelectedLocaleChanged is raised and
    // then every LocalizedString with handlers reports its new text, before this returns.
    static void SetSelectedLocale(const Locale& locale);
    // Same, by position in AvailableLocales(); false (with a warning) when out of range.
    static bool SelectLocaleAt(int index);
    static Event<const Locale&>& SelectedLocaleChanged();

    // The text of `key` in `table` for the selected locale. A missing entry (or a table that
    // cannot be read, or no locale) answers MissingEntryText(table, key) and logs a warning once
    // per table and key; a table file that cannot be read is logged as an error once.
    static std::string GetLocalizedString(std::string_view table, std::string_view key);
    // The same without the marker: nullopt when there is no such entry.
    static std::optional<std::string> TryGetLocalizedString(std::string_view table, std::string_view key);
    // "[missing: <table>/<key>]".
    static std::string MissingEntryText(std::string_view table, std::string_view key);

    // The table of a locale (read on first use); nullptr, with `error` set, when it cannot be
    // read. Content checks use it to verify every table of every locale. The pointer stays
    // valid until the tables are forgotten (ClearTableCache, SetTablesRoot, Reset).
    static const StringTable* GetTable(std::string_view localeCode, std::string_view table,
                                       std::string* error = nullptr);
    // Path of a table file; empty when the code or table name could leave the folder (only
    // letters, digits, '-', '_' and '.' are allowed, and no "..").
    static std::filesystem::path TablePath(std::string_view localeCode, std::string_view table);

    // Tables are read again on next use (after content changed them on disk).
    static void ClearTableCache();
    // Forgets everything: locales, root, tables, handlers, the warnings already given (tests).
    static void Reset();

    // Internal: the handlers of one LocalizedString.
    struct StringState;

private:
    friend class LocalizedString;
    static void Track(const std::shared_ptr<StringState>& state);
    static void NotifyLocaleChanged(const Locale& selected);
};

// A reference to one entry of a string table that reports its text in the selected locale.
// Copies take the table and entry, never the handlers.
class LocalizedString {
public:
    using Handler = Delegate<void(const std::string&)>;

    // The change report: a handler added here is called at once with the current text, and again
    // with the new text after every locale change, until it is removed.
    class StringChangedEvent {
    public:
        void AddListener(Handler handler);
        void RemoveListener(const Handler& handler); // the last equal handler
        StringChangedEvent& operator+=(Handler handler) {
            AddListener(std::move(handler));
            return *this;
        }
        StringChangedEvent& operator-=(const Handler& handler) {
            RemoveListener(handler);
            return *this;
        }
        size_t count() const;

    private:
        friend class LocalizedString;
        explicit StringChangedEvent(LocalizedString* owner) : _owner(owner) {}
        StringChangedEvent(const StringChangedEvent&) = delete;
        StringChangedEvent& operator=(const StringChangedEvent&) = delete;
        LocalizedString* _owner;
    };

    LocalizedString() = default;
    LocalizedString(std::string table, std::string entry)
        : TableReference(std::move(table)), TableEntryReference(std::move(entry)) {}
    LocalizedString(const LocalizedString& other);
    LocalizedString(LocalizedString&& other) noexcept;
    LocalizedString& operator=(const LocalizedString& other); // handlers stay; they get the new text
    LocalizedString& operator=(LocalizedString&& other) noexcept; // the same: handlers stay
    ~LocalizedString();

    std::string TableReference;      // table name, e.g. "common_table"
    std::string TableEntryReference; // entry key, e.g. "weapon_10"

    bool IsEmpty() const { return TableReference.empty() || TableEntryReference.empty(); }
    // The text in the selected locale, asked anew at each call.
    std::string GetLocalizedString() const;
    // Reports the current text to every handler now (after the table or key was changed).
    void RefreshString();

    StringChangedEvent StringChanged{this};

private:
    friend class LocalizationSettings;
    using State = LocalizationSettings::StringState;
    State& EnsureState();

    std::shared_ptr<State> _state; // made when the first handler is added
};

} // namespace Eng
