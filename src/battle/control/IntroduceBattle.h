#pragma once
#include "src/game_data/records/GameEnums.h"

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <functional>
#include <string>

namespace Velk21::GameBattleController {

// The battle's intro: on the first visit of a battle a tutorial panel comes first; the intro
// panel then fades in, its text a second later; the skip button starts the battle.
class IntroduceBattle : public Eng::Behaviour {
public:
    Eng::Ref<Eng::GameObject> goIntroduce;
    Eng::Ref<Eng::CanvasGroup> panelIntroduce;
    Eng::Ref<Eng::Text> txtTextIntroBattle;
    IDMapBattle iDBattle = IDMapBattle::None; // whose tutorial flag it reads and writes
    Eng::Ref<Eng::CanvasGroup> panelTutorial;
    Eng::Ref<Eng::Button> btnCloseTutorial;
    Eng::Ref<Eng::Button> btnSkip;

    // The stored flag of a battle whose tutorial panel was shown.
    static std::string TutorialKey(IDMapBattle battle);

    // Clears the intro, binds the skip button, keeps `onComplete`, then shows the tutorial panel
    // (first visit: the flag is stored now) or goes straight to the intro's fades.
    void StartIntroduce(std::function<void()> onComplete);
    // Intro panel transparent, intro hidden.
    void Clear();
    // Unbinds itself from the close button, shows the intro and fades the panel in over 1 s;
    // then the text fades in over 1 s after a 1 s delay.
    void OnCloseTutorial();
    // The skip button: raises the completion callback, then hides the intro.
    void OnCloseIntro();
    void EndIntro() { Hide(); }
    void Show();
    void Hide();


private:
    std::function<void()> _onComplete;
};

} // namespace Velk21::GameBattleController
