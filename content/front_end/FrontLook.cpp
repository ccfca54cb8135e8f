/*
 * Puts together dialog pieces from UiLook's plain factories and adds the components that translate
 * them and give them sound. Translation follows one pattern: a LocalizeStrEvent on the text's own
 * object gets a table and key and points back at that text. Title is built on LocalisedText and
 * CloseButton on Button, so a change to either of those reaches the piece above it.
 */
#include "content/front_end/FrontLook.h"

#include "content/audio/AudioContent.h"
#include "src/core/language/LocaleTables.h"
#include "src/core/language/LocalizeStrEvent.h"
#include "src/front_end/common/SfxButton.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Content::FrontLook {

// With the anchors on the parent's corners, the size delta is the difference from the parent's
// size, so zero keeps both equal when the parent is resized.
void Stretch(Eng::GameObject& go) {
    auto* rect = go.transformAs<Eng::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

// Adds a new Image without looking for an existing one, so call it once per object.
Eng::Image* Fill(Eng::GameObject& go, Eng::Color colour, Eng::Sprite* sprite) {
    auto* image = go.AddComponent<Eng::Image>();
    image->SetSprite(sprite ? sprite : UiLook::Panel());
    image->SetColor(colour);
    return image;
}

void Localise(Eng::Text& text, const std::string& table, const std::string& key) {
    auto* localise = text.gameObject().AddComponent<MorvaGames::LanguageSystem::LocalizeStrEvent>();
    localise->localizedString = Eng::LocalizedString(table, key);
    localise->textLocalized = &text;
}

using namespace UiLook;

// The label is created empty and its words come from the LocalizeStrEvent. The key is looked up in
// the common table; Localise takes a table of its own. Mind the argument order: position then size
// here, size then position in UiLook's Label.
Eng::Text* LocalisedText(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, Eng::Vec2 size,
                         const std::string& key, float fontSize, Eng::Color colour) {
    Eng::Text* text = Label(name, parent, size, at, "", fontSize, colour);
    auto* localise = text->gameObject().AddComponent<MorvaGames::LanguageSystem::LocalizeStrEvent>();
    localise->localizedString = Eng::LocalizedString(MorvaGames::LocaleTables::Common, key);
    localise->textLocalized = text;
    return text;
}

Eng::Text* Title(Eng::Transform& parent, Eng::Vec2 at, Eng::Vec2 size, const std::string& key) {
    Eng::Text* title = LocalisedText(parent, "Title", at, size, key, 44, kAccent);
    title->SetBold(true);
    return title;
}

void AddClickSounds(Eng::GameObject& control) {
    auto* sounds = control.AddComponent<Velk21::Common::SfxButton>();
    sounds->sfxDown = SoundClip("ui_button_down");
    sounds->sfxUp = SoundClip("ui_button_up");
}

Eng::Button* Button(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, Eng::Vec2 size,
                    const std::string& key, Eng::Color fill, Eng::Color textColour, Eng::Text** label,
                    const std::string& text) {
    // A local caption is needed because the translation is attached to it even when the caller
    // passes no `label`.
    Eng::Text* caption = nullptr;
    Eng::Button* button = TextButton(name, parent, size, at, text, fill, textColour, &caption);
    if (!key.empty()) {
        auto* localise = caption->gameObject().AddComponent<MorvaGames::LanguageSystem::LocalizeStrEvent>();
        localise->localizedString = Eng::LocalizedString(MorvaGames::LocaleTables::Common, key);
        localise->textLocalized = caption;
    }
    AddClickSounds(button->gameObject());
    if (label) *label = caption;
    return button;
}

Eng::Button* CloseButton(Eng::Transform& parent, Eng::Vec2 dialogSize) {
    // The position is measured from the dialog's centre. For a dialog of 800 by 600 it is {344,
    // 244}; half the button is 36, which leaves 20 to the top and right edges. The empty key keeps
    // the "X" the same in every language.
    Eng::Button* close = Button(parent, "Close", {dialogSize.x / 2 - 56, dialogSize.y / 2 - 56}, {72, 72}, "",
                                kPanelEdge, kText, nullptr, "X");
    return close;
}

} // namespace Content::FrontLook
