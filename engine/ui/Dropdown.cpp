/*
 * Keeps the chosen index and its caption in step with the options, and builds the open list from
 * scratch each time it is shown. Show creates two objects: a blocker under the root canvas and a
 * list with one row per option under the control. Rows report clicks through OnItemPicked, which
 * sets the value and then hides the list, while the blocker just hides it. Hide destroys both
 * objects, and disabling the control calls it too.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

namespace Eng {

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    // With 3 options a value of 4 becomes 2. An empty list has no valid index, so the value is
    // left alone and the caption goes blank.
    if (!_options.empty()) _value = std::clamp(_value, 0, static_cast<int>(_options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) _options.push_back({t, {}, Color::white()});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    if (_options.empty()) return;
    const int clamped = std::clamp(v, 0, static_cast<int>(_options.size()) - 1);
    // Choosing the current value again raises no event.
    if (clamped == _value) return;
    _value = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
    // Null for an index outside the options, which clears the caption's text and sprite below.
    const OptionData* option =
        (_value >= 0 && _value < static_cast<int>(_options.size())) ? &_options[static_cast<size_t>(_value)] : nullptr;
    if (Text* t = captionText()) t->SetText(option ? option->text : std::string());
    if (Image* i = captionImage()) {
        i->SetSprite(option ? option->image.get() : nullptr);
        i->SetEnabled(i->sprite() != nullptr);
    }
}

void Dropdown::Show() {
    // IsExpanded prevents a second list from replacing the handles to the open one.
    if (!IsActive() || !IsInteractable() || IsExpanded()) return;
    auto* self = gameObject().transformAs<RectTransform>();
    Canvas* canvas = nullptr;
    // Stops at the nearest object, starting with this one, that has an enabled canvas.
    for (Transform* t = &transform(); t && !canvas; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) canvas = c;
    if (!self || !canvas) return;
    Canvas* root = canvas->rootCanvas();
    // Rows and blocker outlive this call, so they hold this Ref and check it on a click.
    const Ref<Dropdown> me(this);

    // A clear full-screen catcher under the list: a click anywhere else closes it.
    GameObject* blocker = CreateUIObject("Blocker", &root->transform());
    auto* brt = blocker->transformAs<RectTransform>();
    // Stretched anchors with a zero sizeDelta make the blocker exactly as large as the root
    // canvas.
    brt->SetAnchors({0, 0}, {1, 1});
    brt->SetSizeDelta({0, 0});
    brt->SetAnchoredPosition({0, 0});
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->SetOverrideSorting(true);
    // One below the list's 30000, so the list is drawn over the blocker and its rows are hit
    // first.
    blockerCanvas->SetSortingOrder(29999);
    blocker->AddComponent<Image>()->SetColor(Color::clear());
    blocker->AddComponent<DropdownBlocker>()->dropdown = me;

    // The list, below the control (above it when it would leave the screen).
    const int n = static_cast<int>(_options.size());
    GameObject* list = CreateUIObject("Dropdown List", self);
    auto* lrt = list->transformAs<RectTransform>();
    // Anchored along the control's bottom edge with the pivot at its own top, the list hangs down
    // at the control's width. Five options of height 40 make it 200 high.
    lrt->SetAnchors({0, 0}, {1, 0});
    lrt->SetPivot({0.5f, 1});
    lrt->SetSizeDelta({0, itemHeight * static_cast<float>(n)});
    lrt->SetAnchoredPosition({0, 0});
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(30000);
    list->AddComponent<Image>()->SetColor(listColor);
    const auto corners = lrt->GetWorldCorners();
    // A bottom corner below screen y = 0 means the list does not fit. Swapping anchors and pivot
    // makes it stand on the control's top edge instead.
    if (RectTransformUtility::WorldToScreenPoint(root->eventCamera(), corners[0]).y < 0) {
        lrt->SetAnchors({0, 1}, {1, 1});
        lrt->SetPivot({0.5f, 0});
    }

    for (int i = 0; i < n; ++i) {
        const OptionData& option = _options[static_cast<size_t>(i)];
        GameObject* item = CreateUIObject("Item " + std::to_string(i) + ": " + option.text, lrt);
        auto* irt = item->transformAs<RectTransform>();
        irt->SetAnchors({0, 1}, {1, 1});
        irt->SetPivot({0.5f, 1});
        irt->SetSizeDelta({0, itemHeight});
        // Rows are placed down from the list's top edge: with height 40, row 2 sits at -80.
        irt->SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
        item->AddComponent<Image>()->SetColor(i == _value ? selectedItemColor : itemColor);
        float left = 8;
        if (Sprite* icon = option.image.get()) {
            GameObject* iconGo = CreateUIObject("Icon", irt);
            auto* icrt = iconGo->transformAs<RectTransform>();
            icrt->SetAnchors({0, 0.5f}, {0, 0.5f});
            icrt->SetPivot({0, 0.5f});
            // A row 40 high gets a 32-unit icon, centred with 4 units free above and below. The
            // label then starts at 48 instead of 8.
            icrt->SetSizeDelta({itemHeight - 8, itemHeight - 8});
            icrt->SetAnchoredPosition({left, 0});
            auto* img = iconGo->AddComponent<Image>();
            img->SetSprite(icon);
            img->SetColor(option.color);
            img->SetPreserveAspect(true);
            // Icon and label take no hits, so a click on them lands on the row.
            img->SetRaycastTarget(false);
            left += itemHeight;
        }
        GameObject* labelGo = CreateUIObject("Label", irt);
        auto* tr = labelGo->transformAs<RectTransform>();
        tr->SetAnchors({0, 0}, {1, 1});
        tr->SetOffsetMin({left, 0});
        tr->SetOffsetMax({-8, 0});
        auto* label = labelGo->AddComponent<Text>();
        label->SetText(option.text);
        label->SetRichText(false);
        label->SetFontSize(itemFontSize);
        label->SetColor(itemTextColor);
        label->SetAlignment(TextAnchor::MiddleLeft);
        label->SetRaycastTarget(false);
        auto* row = item->AddComponent<DropdownItem>();
        row->dropdown = me;
        row->index = i;
    }
    // From here on IsExpanded answers true and Hide can find both objects.
    _list = list;
    _blocker = blocker;
}

void Dropdown::Hide() {
    if (GameObject* l = _list.get()) Destroy(l);
    if (GameObject* b = _blocker.get()) Destroy(b);
    // Dropping the handles makes IsExpanded false at once, so Show can run again straight away.
    // With no list open, the whole call does nothing.
    _list.Reset();
    _blocker.Reset();
}

void Dropdown::OnItemPicked(int index) {
    SetValue(index);
    // SetValue runs onValueChanged handlers, and one of them may have destroyed this dropdown.
    if (IsAlive()) Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (!IsLeft(eventData) || !IsActive() || !IsInteractable()) return;
    Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The blocker sits under the root canvas, not under this object, so it would stay behind and
    // keep catching clicks if it were not removed here.
    Hide();
}

void DropdownItem::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // The dropdown may be gone or inactive by the time a row is clicked; the pick is then ignored.
    if (Dropdown* d = dropdown.get(); d && d->IsActive()) d->OnItemPicked(index);
}

// Unlike a row, the blocker reacts to every mouse button.
void DropdownBlocker::OnPointerClick(PointerEventData&) {
    if (Dropdown* d = dropdown.get()) d->Hide();
}

} // namespace Eng
