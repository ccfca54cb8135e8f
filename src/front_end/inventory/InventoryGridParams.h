#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace Velk21::Inventory {

// How the inventory grid builds its rows and cells.
struct InventoryGridParams {
    // Copied for each row: holds "HeaderPanel" (with "HeaderPanelFit/HeaderText") and the
    // "Cells" row the cells are placed in.
    Eng::Ref<Eng::GameObject> rowTemplate;
    // Copied for each cell slot of a row; carries an InventoryItemView on it or below it.
    Eng::Ref<Eng::GameObject> cellTemplate;
    // Width of one cell and the gap between cells, canvas units (the cells per row follow).
    float cellWidth = 200;
    float spacing = 16;
    // Cells per row: 0 fits as many as the viewport's width holds (at least 1).
    int cellsPerRow = 0;
    // Header height, canvas units (the row template carries its own; kept for the editor).
    float _HeaderSize = 50;
};

} // namespace Velk21::Inventory
