/*
 * Loads the quiz question text for a language from disk, falls back to English, keeps each result
 * in memory and hands it to the quiz component on Awake.
 */
#include "content/front_end/quiz/QuizBankText.h"

#include "src/game_data/records/CatalogueLoader.h"

#include "engine/l10n/Localization.h"
#include "engine/log/Log.h"

#include <fstream>
#include <map>
#include <sstream>

namespace Content {

namespace {
// Returns nullopt only when the file cannot be opened; an empty file gives an empty string, which
// does not trigger the English fallback.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

std::filesystem::path QuizBankText::BankPath(const std::string& languageCode) {
    return DefaultContentDataDirectory() / "quiz" / ("quiz_" + languageCode + ".json");
}

const std::string& QuizBankText::BankFor(const std::string& languageCode) {
    // Entries are never erased and map nodes do not move, so the returned references stay valid as
    // more languages are added.
    static std::map<std::string, std::string> banks;
    if (auto it = banks.find(languageCode); it != banks.end()) return it->second;
    // Codes come from the locale list; anything else is not a file name.
    const bool plain = !languageCode.empty() && languageCode.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") ==
                                                    std::string::npos;
    std::optional<std::string> text = plain ? ReadText(BankPath(languageCode)) : std::nullopt;
    if (!text && languageCode != "en") {
        Eng::Log::Warning("[QuizBankText] no quiz bank for language '" + languageCode + "'; the English one is used");
        text = ReadText(BankPath("en"));
    }
    if (!text) Eng::Log::Error("[QuizBankText] the quiz bank " + BankPath("en").string() + " cannot be read");
    // The result is stored under the requested code even when it is the English text or empty, so
    // a failed read is not retried.
    return banks.emplace(languageCode, text.value_or("")).first->second;
}

void QuizBankText::Awake() {
    if (auto* q = quiz.get()) q->textAssetDataQuiz = BankFor(Eng::LocalizationSettings::SelectedLocale().code);
}

} // namespace Content
