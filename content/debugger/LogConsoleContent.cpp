/*
 * Builds the developer console's UI in code and keeps the switch that says whether it is wanted.
 * Registration only ties BuildLogConsole to its template key; the builder later fills a root
 * object and stores each control it makes in the fields of ZephDebugger, the list adapter or a
 * row's LogItem, and those classes supply the behaviour. The switch is a plain flag that neither
 * the registration nor the builder reads, so whoever loads the template has to ask
 * LogConsoleEnabled first.
 */
#include "content/debugger/LogConsoleContent.h"

#include "content/ui/UiLook.h"
#include "src/core/app/DontDestroyOnLoadObj.h"
#include "src/core/debugger/LogListViewAdapter.h"
#include "src/core/debugger/ZephDebugger.h"

#include "engine/assets/Assets.h"
#include "engine/ui/UI.h"

namespace Content {

namespace {

namespace Z = ZephDebuggerCore;
using Eng::Vec2;

bool g_enabled = false;

// Anchors are fractions of the parent and offsets are distances from those anchors, so a positive
// offsetMin and a negative offsetMax inset the object. The transform is used unchecked: `go` must
// have a RectTransform, as objects from CreateUIObject do here.
Eng::RectTransform* Place(Eng::GameObject* go, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
    auto* rt = go->transformAs<Eng::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

// Fills the parent apart from a margin of 12 at the sides and 4 above and below; callers that need
// other margins override the offsets afterwards. Rich text is off so that tags inside a logged
// message show as written, and the text takes no raycasts so that a click reaches the button under
// it.
Eng::Text* Label(Eng::Transform* parent, const char* name, const std::string& text, float size, Eng::TextAnchor align) {
    Eng::GameObject* go = Eng::CreateUIObject(name, parent);
    Place(go, {0, 0}, {1, 1}, {12, 4}, {-12, -4});
    auto* t = go->AddComponent<Eng::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->SetColor(UiLook::kText);
    t->SetRichText(false);
    t->SetRaycastTarget(false);
    return t;
}

// Anchor and pivot share one value, so `pos` runs from a corner of the parent to the same corner
// of the button. With {1, 1} and {-16, -12} the button's top-right corner lies 16 left of and 12
// below the parent's.
Eng::Button* Button(Eng::Transform* parent, const char* name, const std::string& text, Vec2 anchor, Vec2 size, Vec2 pos) {
    Eng::GameObject* go = Eng::CreateUIObject(name, parent);
    auto* rt = go->transformAs<Eng::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    auto* img = go->AddComponent<Eng::Image>();
    img->SetSprite(UiLook::Panel());
    img->SetColor(UiLook::kButton);
    auto* button = go->AddComponent<Eng::Button>();
    button->SetTargetGraphic(img);
    Label(&go->transform(), "Label", text, 22, Eng::TextAnchor::MiddleCenter)->SetBold(true);
    return button;
}

void BuildLogConsole(Eng::GameObject& root) {
    root.AddComponent<MorvaGames::DontDestroyOnLoadObj>();
    auto* canvas = root.AddComponent<Eng::Canvas>();
    canvas->SetSortingOrder(32000); // over every screen, the loading overlay included
    auto* scaler = root.AddComponent<Eng::CanvasScaler>();
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(1.0f);
    auto* console = root.AddComponent<Z::ZephDebugger>();

    console->btnOpenLogPanel = Button(&root.transform(), "OpenLog", "Log", {0, 0}, {110, 52}, {16, 16});

    Eng::GameObject* panel = Eng::CreateUIObject("LogPanel", &root.transform());
    // With a canvas 1080 high the panel starts at 108, while the Log button ends at 16 + 52 = 68.
    Place(panel, {0.02f, 0.1f}, {0.98f, 0.66f}); // above the Log button
    auto* group = panel->AddComponent<Eng::CanvasGroup>();
    auto* back = panel->AddComponent<Eng::Image>();
    back->SetSprite(UiLook::Panel());
    back->SetColor(UiLook::kPanel);
    console->cgLogPanel = group;

    Label(&panel->transform(), "Title", "Log", 28, Eng::TextAnchor::UpperLeft)->SetBold(true);
    // The header buttons are laid out from the right edge with gaps of 16: Close covers 16 to 166,
    // Save to file 182 to 392 and Clear starts at 408. A new width for one of them shifts the
    // positions of those to its left.
    console->btnCloseLogPanel = Button(&panel->transform(), "Close", "Close", {1, 1}, {150, 52}, {-16, -12});
    console->btnWriteToFile = Button(&panel->transform(), "WriteToFile", "Save to file", {1, 1}, {210, 52}, {-182, -12});
    console->btnClearLog = Button(&panel->transform(), "Clear", "Clear", {1, 1}, {150, 52}, {-408, -12});

    // The list on the left, the entry in full on the right.
    Eng::GameObject* list = Eng::CreateUIObject("List", &panel->transform());
    // The top inset of 76 clears the header buttons, which reach down to 12 + 52 = 64.
    Place(list, {0, 0}, {0.62f, 1}, {16, 16}, {-8, -76});
    // Row texts do not wrap, so the mask cuts long lines off at the list's edge.
    list->AddComponent<Eng::RectMask2D>();
    auto* adapter = list->AddComponent<Z::LogListViewAdapter>();
    adapter->zephDebugger = console;
    const float rowHeight = 1.0f / static_cast<float>(kLogConsoleRows);
    for (int i = 0; i < kLogConsoleRows; ++i) {
        Eng::GameObject* row = Eng::CreateUIObject("Row" + std::to_string(i), &list->transform());
        // Anchors count from the bottom, so the row index is subtracted from 1 to fill the list
        // from the top. With 14 rows, row 0 spans about 0.929 to 1 and row 13 spans 0 to 0.071.
        // The offsets of 1 leave a gap of 2 between neighbours.
        Place(row, {0, 1 - rowHeight * static_cast<float>(i + 1)}, {1, 1 - rowHeight * static_cast<float>(i)}, {0, 1}, {0, -1});
        auto* item = row->AddComponent<Z::LogItem>();
        auto* bg = row->AddComponent<Eng::Image>();
        item->imgBG = bg;
        auto* click = row->AddComponent<Eng::Button>();
        click->SetTargetGraphic(bg);
        item->btnClick = click;
        Eng::GameObject* icon = Eng::CreateUIObject("Icon", &row->transform());
        auto* iconRect = icon->transformAs<Eng::RectTransform>();
        iconRect->SetAnchors({0, 0.5f}, {0, 0.5f});
        iconRect->SetSizeDelta({18, 18});
        iconRect->SetAnchoredPosition({18, 0});
        item->imgIconLogType = icon->AddComponent<Eng::Image>();
        item->imgIconLogType->SetRaycastTarget(false);
        Eng::Text* text = Label(&row->transform(), "Text", "", 15, Eng::TextAnchor::MiddleLeft);
        // Starts the text to the right of the icon, which is 18 wide around x = 18 and so ends at
        // 27.
        text->rectTransform()->SetOffsetMin({36, 0});
        text->SetWrap(false);
        item->hexCodeColorText = text;
        item->iconConfig = {
            {Eng::LogType::Error, UiLook::Dot(UiLook::kDanger)},     {Eng::LogType::Assert, UiLook::Dot(UiLook::kDanger)},
            {Eng::LogType::Warning, UiLook::Dot(UiLook::kWarning)},  {Eng::LogType::Log, UiLook::Dot(UiLook::kText)},
            {Eng::LogType::Exception, UiLook::Dot(Eng::Color::Hex(0xD65CD6))}};
        // Rows are added from top to bottom, so an index in rowViews is also the row's place on
        // screen.
        adapter->rowViews.push_back(row);
    }
    console->logListViewAdapter = adapter;
    // Made after the rows, as a later sibling, so that it is drawn over them.
    adapter->btnScrollToBottom = Button(&list->transform(), "ScrollToBottom", "\u25BC", {1, 0}, {56, 44}, {-6, 6});

    Eng::GameObject* detail = Eng::CreateUIObject("Detail", &panel->transform());
    // Begins at 0.62, where the list ends; the inset of 8 on either side makes a gap of 16.
    Place(detail, {0.62f, 0}, {1, 1}, {8, 16}, {-16, -76});
    auto* detailBack = detail->AddComponent<Eng::Image>();
    detailBack->SetSprite(UiLook::Panel());
    detailBack->SetColor(UiLook::kPanelDark);
    detail->AddComponent<Eng::RectMask2D>();
    Eng::Text* detailText = Label(&detail->transform(), "DetailText", "Pick a line to read it in full.", 17, Eng::TextAnchor::UpperLeft);
    detailText->rectTransform()->SetOffsetMin({14, 10});
    detailText->rectTransform()->SetOffsetMax({-14, -10});
    console->txtDetailLog = detailText;

    panel->SetActive(false); // the panel starts hidden
}

} // namespace

// Only stores the flag: a console that already exists is neither shown nor removed by it.
void SetLogConsoleEnabled(bool enabled) { g_enabled = enabled; }
bool LogConsoleEnabled() { return g_enabled; }

void RegisterLogConsoleContent() { Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kLogConsoleTemplate, BuildLogConsole); }

} // namespace Content
