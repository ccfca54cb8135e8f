#pragma once
// The quiz bank: a JSON text whose "questions" each have the question, its answers, the 0-based
// index of the right answer ("result") and a note (read, never shown).
#include "engine/platform/Json.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MorvaGames::Velk21::Quiz {

struct QuizDataModel {
    std::string question;
    std::vector<std::string> answers;
    int32_t result = 0;
    std::string note;
};
ENG_JSON_RECORD(QuizDataModel, question, answers, result, note)

struct QuizsData {
    std::vector<QuizDataModel> questions;
};

// A bank as read, with what was wrong with it: a text that is not a JSON object with a
// "questions" array keeps no question; a question that cannot be asked with `answerSlots`
// answer buttons (too few answers, a right answer that is not among those shown, a wrong type,
// an empty question) is left out. Each problem is one line naming the question's position.
struct QuizBankReading {
    QuizsData data;
    std::vector<std::string> problems;
};
QuizBankReading ReadQuizBank(std::string_view json, std::size_t answerSlots);

} // namespace MorvaGames::Velk21::Quiz
