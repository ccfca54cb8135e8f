#pragma once
// Pieces the mission, quiz and settings dialogs share, in the one UI look (UiLook): the framed
// dialog body, a title, a close button and button sounds.
#include "content/ui/UiLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace Content::FrontLook {

// Stretches `go` over its parent.
void Stretch(Eng::GameObject& go);
// An image in `colour` on `go`, of `sprite` or else the rounded panel.
Eng::Image* Fill(Eng::GameObject& go, Eng::Color colour, Eng::Sprite* sprite = nullptr);
// Shows entry `key` of string table `table` in `text`, following the language.
void Localise(Eng::Text& text, const std::string& table, const std::string& key);

// A bold title showing "common_table" entry `key`, centred at `at`.
Eng::Text* Title(Eng::Transform& parent, Eng::Vec2 at, Eng::Vec2 size, const std::string& key);
// A text showing "common_table" entry `key`.
Eng::Text* LocalisedText(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, Eng::Vec2 size,
                         const std::string& key, float fontSize, Eng::Color colour);
// A rounded button labelled with "common_table" entry `key` (or plain `text` when `key` is
// empty), with the UI click sounds.
Eng::Button* Button(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, Eng::Vec2 size,
                    const std::string& key, Eng::Color fill, Eng::Color textColour, Eng::Text** label = nullptr,
                    const std::string& text = "");
// The round "X" close button at the top-right corner of a dialog of `size`.
Eng::Button* CloseButton(Eng::Transform& parent, Eng::Vec2 dialogSize);
// Adds the press and release sounds to a control.
void AddClickSounds(Eng::GameObject& control);

} // namespace Content::FrontLook
