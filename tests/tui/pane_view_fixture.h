#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/draw_pane.h"
#include "tui/text_width.h"

namespace morva {

// A pane, a view of it and the area it is drawn in, with the rows drawn read back as text.
class PaneViewFixture : public ::testing::Test {
protected:
    static constexpr Rgb Gray = RGB(128, 128, 128), Red = RGB(255, 0, 0);

    void SetUp() override { UseUtf8Widths(); }

    // Lines "line 0", "line 1" and on, or text with the line's number in front.
    void append(int count, const std::string& text = "") {
        for (int i = 0; i < count; ++i, ++next)
            pane.appendLine(PaneLine{morva::Run{Gray, ""}, {{Red, "line " + std::to_string(next) + text}}});
    }
    void dropLines(std::size_t count) {
        int characters = 0;
        for (std::size_t i = 0; i < count; ++i)
            characters += static_cast<int>(pane.line(i).text().size()) + 2;
        pane.dropFront(characters);
    }

    // The rows drawn, top to bottom, without the blanks at their ends.
    std::vector<std::string> shown(const std::optional<PaneMatch>& highlight = std::nullopt) {
        grid = CellGrid(area.bottom(), area.right());
        DrawPane(grid, area, pane, scroll, highlight);
        std::vector<std::string> rows;
        for (int row = area.top; row < area.bottom(); ++row) {
            std::u32string text;
            for (int column = area.left; column < area.right(); ++column)
                if (grid.at(row, column).ch != Cell::Continuation) text += grid.at(row, column).ch;
            rows.push_back(EncodeUtf8(text.substr(0, text.find_last_not_of(U' ') + 1)));
        }
        return rows;
    }
    std::string topShown() { return shown().front(); }

    TuiPane pane;
    PaneScroll scroll;
    Area area{0, 0, 5, 20};
    CellGrid grid{0, 0};
    int next = 0;
};

}  // namespace morva
