#pragma once
#include "src/ui/screens/Screen.h"

namespace MorvaGames::Velk21::Quiz {

// The daily quiz's screen; the quiz itself is its QuizComp.
class QuizScreen : public Core::UINavigator::Screen {};

} // namespace MorvaGames::Velk21::Quiz
