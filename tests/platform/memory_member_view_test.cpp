/*
 * Checks that MemoryMemberView keeps its selection on the same member while other rows are
 * inserted, removed or restyled, and drops it when that member leaves or the list is cleared. Rows
 * are numbered from 1, and a selectedRow() of 0 means none. Each case appends Ann, Bob, Cid and
 * Dan at count()+1, selects row 3 and then judges the selection by name.
 */
#include "platform/memory_member_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morva {
namespace {

MemberRow Row(const char* name, int icon = 0) {
    MemberRow row;
    row.name = name;
    row.icon = icon;
    return row;
}

// A list of Ann, Bob, Cid, Dan with Cid selected, then one change.
struct Case {
    const char* change;
    void (*apply)(MemoryMemberView&);
    std::string selected;  // empty: none
};

std::string Selected(const MemoryMemberView& view) {
    const int row = view.selectedRow();
    // Comparing names rather than row numbers lets one expectation cover shifts: after an insert
    // at row 1, Cid is selected at row 4.
    return row == 0 ? "" : view.row(row).name;
}

TEST(MemoryMemberView, TheSelectionStaysOnItsMemberAndGoesWithIt) {
    const Case cases[] = {
        {"a row above leaves", [](MemoryMemberView& v) { v.removeRow(1); }, "Cid"},
        {"a row below leaves", [](MemoryMemberView& v) { v.removeRow(4); }, "Cid"},
        {"the selected member leaves", [](MemoryMemberView& v) { v.removeRow(3); }, ""},
        {"a row comes above", [](MemoryMemberView& v) { v.insertRow(1, Row("Eve")); }, "Cid"},
        {"a row comes in its place", [](MemoryMemberView& v) { v.insertRow(3, Row("Eve")); }, "Cid"},
        {"a row comes below", [](MemoryMemberView& v) { v.insertRow(4, Row("Eve")); }, "Cid"},
        {"a row is appended", [](MemoryMemberView& v) { v.insertRow(5, Row("Eve")); }, "Cid"},
        {"its row is restyled", [](MemoryMemberView& v) { v.restyleRow(3, Row("Cid", 2)); }, "Cid"},
        {"the list is cleared and filled",
         [](MemoryMemberView& v) {
             v.clear();
             // Cid is back at row 3 afterwards, yet the expected selection is none.
             for (const char* name : {"Ann", "Bob", "Cid"}) v.insertRow(v.count() + 1, Row(name));
         },
         ""},
    };
    for (const Case& c : cases) {
        MemoryMemberView view;
        for (const char* name : {"Ann", "Bob", "Cid", "Dan"}) view.insertRow(view.count() + 1, Row(name));
        view.select(3);
        c.apply(view);
        EXPECT_EQ(Selected(view), c.selected) << c.change;
    }
}

}  // namespace
}  // namespace morva
