/*
 * Turns the quiz bank's JSON text into questions that can be asked, collecting a message for each
 * problem instead of failing. A fault in the root ends the reading with no questions, while a
 * fault in one entry drops just that entry. ProblemOf holds the checks on content, made after the
 * entry has been converted to a record.
 */
#include "src/front_end/quiz/QuizsData.h"

#include <algorithm>

namespace MorvaGames::Velk21::Quiz {

namespace {
// Why the question cannot be asked, or empty when it can.
std::string ProblemOf(const QuizDataModel& q, std::size_t answerSlots) {
    if (q.question.empty()) return "it has no question text";
    // Even with no buttons a question needs one answer.
    const std::size_t needed = std::max<std::size_t>(answerSlots, 1);
    if (q.answers.size() < needed)
        return "it has " + std::to_string(q.answers.size()) + " answers, " + std::to_string(needed) + " are shown";
    // The right answer must be visible: with 4 answers and 3 buttons, a result of 3 is refused
    // although that answer exists. With no buttons, all answers count as shown.
    const std::size_t shown = answerSlots == 0 ? q.answers.size() : answerSlots;
    if (q.result < 0 || static_cast<std::size_t>(q.result) >= shown)
        return "its right answer " + std::to_string(q.result) + " is not among the " + std::to_string(shown) +
               " answers shown";
    return {};
}
} // namespace

QuizBankReading ReadQuizBank(std::string_view json, std::size_t answerSlots) {
    QuizBankReading reading;
    std::string error;
    std::optional<Eng::Json> root = Eng::ParseJson(json, &error);
    if (!root) {
        reading.problems.push_back("the bank is not JSON: " + error);
        return reading;
    }
    if (!root->is_object() || !root->contains("questions") || !(*root)["questions"].is_array()) {
        reading.problems.push_back("the bank has no \"questions\" array");
        return reading;
    }
    const Eng::Json& questions = (*root)["questions"];
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const std::string where = "question " + std::to_string(i) + " left out: ";
        if (!questions[i].is_object()) {
            reading.problems.push_back(where + "it is not an object");
            continue;
        }
        QuizDataModel q;
        try {
            // A wrong field type throws; catching it inside the loop keeps the other questions.
            Eng::FromJsonValue(questions[i], q);
        } catch (const Eng::JsonTypeError& e) {
            reading.problems.push_back(where + e.what());
            continue;
        }
        if (std::string problem = ProblemOf(q, answerSlots); !problem.empty()) {
            reading.problems.push_back(where + problem);
            continue;
        }
        reading.data.questions.push_back(std::move(q));
    }
    return reading;
}

} // namespace MorvaGames::Velk21::Quiz
