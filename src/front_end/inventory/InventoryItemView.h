#pragma once
#include "src/game_data/records/Catalogues.h"
#include "src/game_data/records/InventoryItemDataModel.h"

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <memory>

namespace Velk21::Inventory {

// The content of one inventory cell: the item's icon and owned quantity; a tap selects it.
class InventoryItemView : public Eng::Behaviour {
public:
    using ClickCallback = std::function<void(std::shared_ptr<InventoryItemDataModel>)>;

    // The item's localised name, when the template has the label.
    Eng::Ref<Eng::Text> txtNameItem;
    Eng::Ref<Eng::Text> txtAmount;
    Eng::Ref<Eng::Button> btnItem;
    Eng::Ref<Eng::Image> imgItem;
    // The item catalogue the icons come from.
    const InventoryItemDataConfig* inventoryItemDataConfig = nullptr;
    // Run with the shown record on a tap.
    ClickCallback actionOnClickItem;
    // The record shown (the holder's own object).
    std::shared_ptr<InventoryItemDataModel> dataItem;

    // Shows `data` (nothing when it is empty): quantity, icon and name; a given callback
    // replaces the kept one.
    void Renderer(std::shared_ptr<InventoryItemDataModel> data, ClickCallback callback);
    // Runs the callback with the shown record.
    void OnClickItem();

protected:
    void Awake() override;
};

} // namespace Velk21::Inventory
