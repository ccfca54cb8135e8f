#pragma once
// The daily quiz screen "prefab_quiz_screen".
namespace Content {

inline constexpr const char* kQuizScreenKey = "prefab_quiz_screen";
// The day's allowance is one more than this: five questions a day.
inline constexpr int kQuizMaxQuestionsInDay = 4;

// Registers the screen.
void RegisterQuizContent();

} // namespace Content
