#pragma once
// Gives the quiz the bank of the selected language before the quiz starts: the files
// "quiz/quiz_<language code>.json" of the content data, read once each; the English bank when a
// language has none.
#include "src/front_end/quiz/QuizComp.h"

#include "engine/core/Component.h"

#include <filesystem>
#include <string>

namespace Content {

class QuizBankText : public Eng::Behaviour {
public:
    Eng::Ref<MorvaGames::Velk21::Quiz::QuizComp> quiz;

    // The bank text for a language code (cached); empty, with an error logged, when neither that
    // language's file nor the English one can be read.
    static const std::string& BankFor(const std::string& languageCode);
    // The bank file of a language code.
    static std::filesystem::path BankPath(const std::string& languageCode);

protected:
    void Awake() override;
};

} // namespace Content
