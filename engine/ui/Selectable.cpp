#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

namespace Eng {

// ---- Selectable -------------------------------------------------------------------------------

bool Selectable::IsInteractable() const { return _interactable && GroupState::At(transform()).interactable; }

Image* Selectable::image() const { return dynamic_cast<Image*>(_targetGraphic.get()); }

void Selectable::Awake() {
    if (!_targetGraphic.WasAssigned()) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { EventSystem::current().RegisterSelectable(*this); }

void Selectable::OnDisable() {
    if (Engine::HasCurrent()) EventSystem::current().UnregisterSelectable(*this);
    _pointerDown = false;
    if (_transition == Transition::ColorTint)
        if (Graphic* g = targetGraphic()) g->SetCrossFadeColor(_colors.normalColor * _colors.colorMultiplier);
}

void Selectable::OnDestroy() {
    if (Engine::HasCurrent()) EventSystem::current().UnregisterSelectable(*this);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (IsLeft(eventData)) _pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (IsLeft(eventData)) _pointerDown = false;
}

void Selectable::ApplyTransition() {
    if (_transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    const Color c = !IsInteractable() ? _colors.disabledColor : (_pointerDown ? _colors.pressedColor : _colors.normalColor);
    g->SetCrossFadeColor(c * _colors.colorMultiplier);
}

// ---- Button -----------------------------------------------------------------------------------

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (!IsLeft(eventData)) return;
    Press();
}

// ---- Toggle -----------------------------------------------------------------------------------

void Toggle::Set(bool value, bool notify) {
    if (_isOn == value) return;
    ToggleGroup* g = group();
    const bool grouped = g && g->isActiveAndEnabled() && IsActive();
    if (!value && grouped && !g->allowSwitchOff()) {
        const auto others = g->toggles();
        const bool anotherOn = std::any_of(others.begin(), others.end(), [this](Toggle* t) { return t != this && t->isOn(); });
        if (!anotherOn) return; // the group keeps one on
    }
    _isOn = value;
    if (_isOn && grouped) g->NotifyToggleOn(*this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic()) g->SetCrossFadeAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group()) old->UnregisterToggle(*this);
    _group = newGroup;
    if (newGroup && IsActive()) newGroup->RegisterToggle(*this);
}

void Toggle::SetGraphic(Graphic* g) {
    _graphic = g;
    UpdateGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group()) g->RegisterToggle(*this);
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group()) g->UnregisterToggle(*this);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (!IsLeft(eventData) || !IsActive() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

// ---- ToggleGroup ------------------------------------------------------------------------------

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    auto& list = _toggles.value;
    const Ref<Toggle> ref(toggle);
    if (std::none_of(list.begin(), list.end(), [&](const Ref<Toggle>& t) { return t.SameObject(ref); })) list.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    const Ref<Toggle> ref(toggle);
    std::erase_if(_toggles.value, [&](const Ref<Toggle>& t) { return t.SameObject(ref) || !t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : _toggles.value)
        if (Toggle* p = t.get()) out.push_back(p);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (Toggle* t : toggles()) {
        if (t == &toggle || !Eng::IsAlive(t)) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = _allowSwitchOff;
    _allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (!Eng::IsAlive(t)) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    _allowSwitchOff = old;
}

// ---- Slider -----------------------------------------------------------------------------------

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, _minValue, _maxValue);
    if (_wholeNumbers) c = Mathf::Round(c);
    return c;
}

float Slider::value() const { return _value; }

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    if (clamped == _value) return;
    _value = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
}

void Slider::SetMinValue(float v) {
    if (v == _minValue) return;
    _minValue = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == _maxValue) return;
    _maxValue = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == _wholeNumbers) return;
    _wholeNumbers = v;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(_minValue, _maxValue)) return 0;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(_minValue, _maxValue, v)); }

void Slider::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
    _fillRect = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    _handleRect = rt;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float nv = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect()) {
        auto* img = fill->gameObject().GetComponent<Image>();
        if (img && img->type() == Image::Type::Filled) {
            img->SetFillAmount(nv);
        } else {
            Vec2 amin = fill->anchorMin(), amax = fill->anchorMax();
            amin[a] = reversed() ? 1 - nv : 0;
            amax[a] = reversed() ? 1 : nv;
            fill->SetAnchors(amin, amax);
        }
    }
    if (RectTransform* handle = handleRect()) {
        Vec2 amin = handle->anchorMin(), amax = handle->anchorMax();
        amin[a] = amax[a] = reversed() ? 1 - nv : nv;
        handle->SetAnchors(amin, amax);
    }
}

bool Slider::MayDrag(const PointerEventData& e) const { return IsActive() && IsInteractable() && IsLeft(e); }

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area)
        if (RectTransform* f = fillRect()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area) return;
    const Rect r = area->rect();
    const int a = axis();
    const float size = a == 0 ? r.width : r.height;
    if (!(size > 0)) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera.get(), local))
        return;
    float v = Mathf::Clamp01((a == 0 ? local.x - r.x : local.y - r.y) / size);
    if (reversed()) v = 1 - v;
    SetNormalizedValue(v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(_value, false);
    UpdateVisuals();
}

// ---- Dropdown ---------------------------------------------------------------------------------

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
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
    if (clamped == _value) return;
    _value = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
    const OptionData* option =
        (_value >= 0 && _value < static_cast<int>(_options.size())) ? &_options[static_cast<size_t>(_value)] : nullptr;
    if (Text* t = captionText()) t->SetText(option ? option->text : std::string());
    if (Image* i = captionImage()) {
        i->SetSprite(option ? option->image.get() : nullptr);
        i->SetEnabled(i->sprite() != nullptr);
    }
}

void Dropdown::Show() {
    if (!IsActive() || !IsInteractable() || IsExpanded()) return;
    auto* self = gameObject().transformAs<RectTransform>();
    Canvas* canvas = nullptr;
    for (Transform* t = &transform(); t && !canvas; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) canvas = c;
    if (!self || !canvas) return;
    Canvas* root = canvas->rootCanvas();
    const Ref<Dropdown> me(this);

    // A clear full-screen catcher under the list: a click anywhere else closes it.
    GameObject* blocker = CreateUIObject("Blocker", &root->transform());
    auto* brt = blocker->transformAs<RectTransform>();
    brt->SetAnchors({0, 0}, {1, 1});
    brt->SetSizeDelta({0, 0});
    brt->SetAnchoredPosition({0, 0});
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->SetOverrideSorting(true);
    blockerCanvas->SetSortingOrder(29999);
    blocker->AddComponent<Image>()->SetColor(Color::clear());
    blocker->AddComponent<DropdownBlocker>()->dropdown = me;

    // The list, below the control (above it when it would leave the screen).
    const int n = static_cast<int>(_options.size());
    GameObject* list = CreateUIObject("Dropdown List", self);
    auto* lrt = list->transformAs<RectTransform>();
    lrt->SetAnchors({0, 0}, {1, 0});
    lrt->SetPivot({0.5f, 1});
    lrt->SetSizeDelta({0, itemHeight * static_cast<float>(n)});
    lrt->SetAnchoredPosition({0, 0});
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(30000);
    list->AddComponent<Image>()->SetColor(listColor);
    const auto corners = lrt->GetWorldCorners();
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
        irt->SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
        item->AddComponent<Image>()->SetColor(i == _value ? selectedItemColor : itemColor);
        float left = 8;
        if (Sprite* icon = option.image.get()) {
            GameObject* iconGo = CreateUIObject("Icon", irt);
            auto* icrt = iconGo->transformAs<RectTransform>();
            icrt->SetAnchors({0, 0.5f}, {0, 0.5f});
            icrt->SetPivot({0, 0.5f});
            icrt->SetSizeDelta({itemHeight - 8, itemHeight - 8});
            icrt->SetAnchoredPosition({left, 0});
            auto* img = iconGo->AddComponent<Image>();
            img->SetSprite(icon);
            img->SetColor(option.color);
            img->SetPreserveAspect(true);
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
    _list = list;
    _blocker = blocker;
}

void Dropdown::Hide() {
    if (GameObject* l = _list.get()) Destroy(l);
    if (GameObject* b = _blocker.get()) Destroy(b);
    _list.Reset();
    _blocker.Reset();
}

void Dropdown::OnItemPicked(int index) {
    SetValue(index);
    if (IsAlive()) Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (!IsLeft(eventData) || !IsActive() || !IsInteractable()) return;
    Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void DropdownItem::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (Dropdown* d = dropdown.get(); d && d->IsActive()) d->OnItemPicked(index);
}

void DropdownBlocker::OnPointerClick(PointerEventData&) {
    if (Dropdown* d = dropdown.get()) d->Hide();
}

} // namespace Eng
