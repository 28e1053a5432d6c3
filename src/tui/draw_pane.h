#pragma once

#include <optional>

#include "tui/cell_grid.h"
#include "tui/pane_scroll.h"
#include "tui/tui_pane.h"

namespace morva {

// Draws the rows a view of the pane shows into the area, in the lines' colours, the highlighted text
// reversed; rows fewer than the area's sit at its bottom. Costs the rows of the area, whatever the
// number of lines the pane holds.
void DrawPane(CellGrid& grid, const Area& area, const TuiPane& pane, const PaneScroll& scroll,
              const std::optional<PaneMatch>& highlight);

}  // namespace morva
