#pragma once
#include "src/ui/sheets/SheetContainerType.h"

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

#include <vector>

namespace MorvaGames::Core::UINavigator {

// Sheets that slide in from an edge of `canvas` and fade in while their toggle is on, and slide
// out and fade out when it turns off or their cancel button is pressed. Code opens a sheet by
// setting its toggle.
class DynamicSheetContainer : public Eng::Behaviour {
public:
    // Listen to every sheet's toggle.
    bool isAutoOperation = true;
    // True: sheets stay active and only slide and fade; false: each sheet's object is also
    // activated and deactivated.
    bool activeSelfSheet = true;
    // The area whose edges the sheets slide to.
    Eng::Ref<Eng::RectTransform> canvas;
    // Several sheets may be open at once.
    bool allowMultiActive = false;
    // No sheet needs to be open.
    bool allowSwitchOff = false;
    // The sheets in order; the first one is the default.
    std::vector<SheetContainerType> sheets;
    // Seconds of the slide; the fade takes twice as long.
    float duration = 0.25f;
    // The edge of every sheet; NONE lets each sheet use its own position.
    ScreenPosition sheetPosition = ScreenPosition::NONE;
    // Optional shade, active while a sheet is open.
    Eng::Ref<Eng::CanvasGroup> overlay;

    // Reacts to a change of `toggle`: on switches to its sheet, off closes it.
    void TransitionOn(Eng::Toggle* toggle);
    // Turns the active sheet's toggle off (only with activeSelfSheet on).
    void TransitionOff();
    // With allowMultiActive on: every sheet's toggle on, or off, in list order.
    void TransitionOnAll();
    void TransitionOffAll();
    // Makes `sheet` the active sheet and plays its transition by its toggle's value.
    void TransitionSheet(SheetContainerType* sheet);
    // Plays one sheet's open (`isOn`) or close transition; completes when the fade ends.
    Eng::Task<void> TransitionSheetAsync(SheetContainerType* sheet, bool isOn);

    // The last sheet passed through TransitionSheet and not closed since, or nullptr.
    SheetContainerType* ActiveSheet() const { return activeSheet; }
    // Where a sheet of size `size` and `pivot` sits, open or closed, on a canvas of `canvasSize`.
    static Eng::Vec2 SheetPlace(ScreenPosition position, Eng::Vec2 canvasSize, Eng::Vec2 size, Eng::Vec2 pivot,
                                bool isPivotEffectPosition, bool isOn);


protected:
    void Start() override;

private:
    SheetContainerType* Find(const Eng::Toggle* toggle);
    void OnSheetToggle(int index);

    SheetContainerType* activeSheet = nullptr;
};

} // namespace MorvaGames::Core::UINavigator
