/*
 * Puts a toast's message into its label, leaving a template without one unchanged.
 */
#include "src/ui/overlays/Toast.h"

namespace MorvaGames::Core::UINavigator {

void Toast::Init(std::string content) {
    if (contentTxt) contentTxt->SetText(std::move(content));
}

} // namespace MorvaGames::Core::UINavigator
