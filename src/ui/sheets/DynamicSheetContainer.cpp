/*
 * Slides and fades sheets as their toggles change. A change reaches TransitionOn, which finds the
 * sheet by its toggle and either closes it or hands it to TransitionSheet; that one closes the
 * previous sheet where only one may be open, records the new one and starts TransitionSheetAsync,
 * which takes its target from SheetPlace. Cancel buttons go through the active sheet's toggle as
 * well. activeSheet is a raw pointer into the sheets vector, so adding or removing entries can
 * invalidate it.
 */
#include "src/ui/sheets/DynamicSheetContainer.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UITweens.h"

namespace MorvaGames::Core::UINavigator {

void DynamicSheetContainer::Start() {
    for (size_t i = 0; i < sheets.size(); ++i) {
        SheetContainerType& sheet = sheets[i];
        if (isAutoOperation && sheet.toggle) {
            // The listener holds a Ref and an index instead of a pointer to the sheet, so it does
            // nothing once the container is gone and looks the sheet up afresh if the list has
            // moved.
            Eng::Ref<DynamicSheetContainer> self(this);
            const int index = static_cast<int>(i);
            sheet.toggle->onValueChanged.AddListener([self, index](bool) {
                if (self) self->OnSheetToggle(index);
            });
        }
        if (sheet.cancelButton)
            sheet.cancelButton->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &DynamicSheetContainer::TransitionOff));
    }
    // The toggle is read here, not set: if it is on, the first sheet opens; if it is off, its
    // closing transition plays.
    if (!allowSwitchOff && !sheets.empty()) TransitionOn(sheets.front().toggle.get());
}

void DynamicSheetContainer::OnSheetToggle(int index) {
    if (index < static_cast<int>(sheets.size())) TransitionOn(sheets[static_cast<size_t>(index)].toggle.get());
}

SheetContainerType* DynamicSheetContainer::Find(const Eng::Toggle* toggle) {
    // Without this test a null toggle would match the first sheet whose own toggle is empty.
    if (!toggle) return nullptr;
    for (auto& sheet : sheets)
        if (sheet.toggle.get() == toggle) return &sheet;
    return nullptr;
}

void DynamicSheetContainer::TransitionOn(Eng::Toggle* toggle) {
    SheetContainerType* sheet = Find(toggle);
    if (!sheet) {
        if (allowSwitchOff) TransitionOff();
        return;
    }
    if (toggle->isOn()) {
        TransitionSheet(sheet);
        return;
    }
    // Closed through its own toggle: it is no longer the open sheet, so turning the toggle on
    // again opens it again (a container with a single sheet would otherwise never reopen it).
    if (activeSheet == sheet) activeSheet = nullptr;
    TransitionSheetAsync(sheet, false).Forget();
}

void DynamicSheetContainer::TransitionOff() {
    if (!activeSelfSheet || !activeSheet || !activeSheet->toggle) return;
    // Only the toggle changes here; the closing itself is left to the toggle's listener, through
    // TransitionOn.
    activeSheet->toggle->SetIsOn(false);
}

void DynamicSheetContainer::TransitionOnAll() {
    if (!allowMultiActive) return;
    for (auto& sheet : sheets)
        if (sheet.toggle) sheet.toggle->SetIsOn(true);
}

void DynamicSheetContainer::TransitionOffAll() {
    if (!allowMultiActive) return;
    for (auto& sheet : sheets)
        if (sheet.toggle) sheet.toggle->SetIsOn(false);
}

void DynamicSheetContainer::TransitionSheet(SheetContainerType* sheet) {
    if (!sheet) return;
    // While one sheet must stay open, asking again for the active one does nothing; with
    // allowSwitchOff on, its transition is played again.
    if (sheet == activeSheet && !allowSwitchOff) return;
    // The sheet asked for is not closed on its own behalf while it opens.
    if (activeSheet && activeSheet != sheet && !allowMultiActive && activeSheet->rectTransform &&
        activeSheet->canvasGroup && activeSheet->toggle)
        TransitionSheetAsync(activeSheet, false).Forget();
    activeSheet = sheet;
    TransitionSheetAsync(sheet, sheet->toggle && sheet->toggle->isOn()).Forget();
}

Eng::Vec2 DynamicSheetContainer::SheetPlace(ScreenPosition position, Eng::Vec2 canvasSize, Eng::Vec2 size,
                                            Eng::Vec2 pivot, bool isPivotEffectPosition, bool isOn) {
    const float W = canvasSize.x, H = canvasSize.y, w = size.x, h = size.y;
    // Places are offsets from the canvas centre, y upwards. In this branch a sheet 400 high at
    // BOTTOM of a canvas 1920 high gets y = -960 open and -1360 closed.
    if (isPivotEffectPosition) {
        // On the edge when open, one full size beyond it when closed.
        const float left = isOn ? -W / 2 : -W / 2 - w;
        const float right = isOn ? W / 2 : W / 2 + w;
        switch (position) {
        case ScreenPosition::TOP: return {0, isOn ? H / 2 : H / 2 + h};
        case ScreenPosition::BOTTOM: return {0, isOn ? -H / 2 : -H / 2 - h};
        case ScreenPosition::LEFT: return {left, 0};
        case ScreenPosition::RIGHT: return {right, 0};
        // Corner sheets slide sideways only, so their y is the same open and closed.
        case ScreenPosition::TOPLEFT: return {left, H / 2};
        case ScreenPosition::TOPRIGHT: return {right, H / 2};
        case ScreenPosition::BOTTOMLEFT: return {left, -H / 2};
        case ScreenPosition::BOTTOMRIGHT: return {right, -H / 2};
        default: return {0, 0};
        }
    }
    const float px = pivot.x, py = pivot.y;
    // Pivot places that centre the sheet on the canvas: a width of 400 gives -200 for a pivot x of
    // 0, and 0 for a pivot x of 0.5.
    const float centreX = w * (px - 0.5f), centreY = h * (py - 0.5f);
    // The sheet touches the canvas edge from inside when open and from outside when closed. With W
    // = 1000, w = 200 and px = 0.5, left is -400 open and -600 closed.
    const float left = isOn ? -W / 2 + w * px : -W / 2 - w * (1 - px);
    const float right = isOn ? W / 2 - w * (1 - px) : W / 2 + w * px;
    // These are the open heights; TOP and BOTTOM work out their closed ones in the switch, while
    // corners use these in both states.
    const float top = H / 2 - h * (1 - py), bottom = -H / 2 + h * py;
    switch (position) {
    case ScreenPosition::TOP: return {centreX, isOn ? top : H / 2 + h * py};
    case ScreenPosition::BOTTOM: return {centreX, isOn ? bottom : -H / 2 - h * (1 - py)};
    case ScreenPosition::LEFT: return {left, centreY};
    case ScreenPosition::RIGHT: return {right, centreY};
    case ScreenPosition::TOPLEFT: return {left, top};
    case ScreenPosition::TOPRIGHT: return {right, top};
    case ScreenPosition::BOTTOMLEFT: return {left, bottom};
    case ScreenPosition::BOTTOMRIGHT: return {right, bottom};
    default: return {0, 0};
    }
}

Eng::Task<void> DynamicSheetContainer::TransitionSheetAsync(SheetContainerType* sheet, bool isOn) {
    if (!sheet) co_return;
    // The sheet's record may move if the list changes while this runs: keep what is needed.
    const ScreenPosition position = sheetPosition == ScreenPosition::NONE ? sheet->position : sheetPosition;
    Eng::Ref<Eng::CanvasGroup> group = sheet->canvasGroup;
    Eng::Ref<Eng::RectTransform> rect = sheet->rectTransform;
    const bool pivotFree = sheet->isPivotEffectPosition;
    const Eng::Vec2 offset = sheet->offset;
    const bool toggleActive = !activeSelfSheet;

    Eng::Vec2 canvasSize = canvas ? Eng::Vec2{canvas->rect().width, canvas->rect().height} : Eng::Vec2{};
    Eng::Vec2 size = rect ? Eng::Vec2{rect->rect().width, rect->rect().height} : Eng::Vec2{};
    Eng::Vec2 pivot = rect ? rect->pivot() : Eng::Vec2{0.5f, 0.5f};
    const Eng::Vec2 place = SheetPlace(position, canvasSize, size, pivot, pivotFree, isOn);

    if (overlay) overlay->gameObject().SetActive(isOn);
    // Without a canvas group nothing moves or fades; only the overlay has been switched.
    if (!group) co_return;
    if (toggleActive) group->gameObject().SetActive(isOn);
    Eng::Tween::DOLocalMove(group->transform(), {place.x + offset.x, place.y + offset.y, 0}, duration);
    // Waiting for the fade covers the slide too: at a duration of 0.25 the slide takes 0.25
    // seconds and the fade 0.5.
    co_await Eng::Tween::DOFade(*group, isOn ? 1.0f : 0.0f, 2 * duration);
    // The group may have been destroyed during the fade.
    if (!group) co_return;
    // Raycast blocking changes only after the fade, so a closing sheet that was blocking pointers
    // goes on doing so until it has faded out.
    group->SetBlocksRaycasts(isOn);
    if (toggleActive) group->gameObject().SetActive(isOn);
}

} // namespace MorvaGames::Core::UINavigator
