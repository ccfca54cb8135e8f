#pragma once
#include "src/ui/dialogs/Alert.h"

// The alert of "prefab_not_enough_currency_modal": a plain alert with its template texts.
class NotEnoughCurrencyModal : public MorvaGames::Core::UINavigator::Alert {};
