#pragma once
#include "src/game_data/records/GameEnums.h"

#include <cstdint>

// Published after every successful currency change, once its save has completed.
struct ChangeCurrencyPayLoad {
    IDCurrencyItem Id = IDCurrencyItem::None;
    int64_t beforeValue = 0;
    int64_t afterValue = 0;
};

// Published by the currency holder's burst check for each currency whose amount differs from
// what the currency counters last showed; the counters move from beforeValue to afterValue.
struct CheckBurstCurrencyPayLoad {
    IDCurrencyItem Id = IDCurrencyItem::None;
    int64_t beforeValue = 0;
    int64_t afterValue = 0;
};
