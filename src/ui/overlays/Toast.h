#pragma once
#include "src/ui/views/EView.h"

#include "engine/ui/Graphic.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

// A short message view, shown by a toast service for a few seconds.
class Toast : public EView {
public:
    // The message label.
    Eng::Ref<Eng::Text> contentTxt;

    // Shows `content` in the label (when the template has one).
    virtual void Init(std::string content);
};

} // namespace MorvaGames::Core::UINavigator
