#pragma once

#include <vector>

#include "platform/member_view.h"
#include "platform/ranked_list.h"

namespace morva {

// A member list held in memory, for the terminal faces and the tests. Rows are kept in a ranked list
// so that a channel's members leaving one by one costs linear time, not quadratic. The selection stays
// on its member while others come and go, and is gone with it, so an action on the selected member
// never reaches the one who moved into its row.
class MemoryMemberView : public MemberView {
public:
    void insertRow(int row, const MemberRow& look) override;
    void removeRow(int row) override;
    void restyleRow(int row, const MemberRow& look) override;
    void clear() override {
        rows_.clear();
        selected_ = 0;
    }
    int selectedRow() const override { return selected_ <= count() ? selected_ : 0; }

    void select(int row) { selected_ = row; }
    int count() const { return static_cast<int>(rows_.size()); }
    const MemberRow& row(int row) const;
    // Every row, in order.
    std::vector<MemberRow> rows() const { return {rows_.begin(), rows_.end()}; }

private:
    RankedList<MemberRow>::Slot slotOf(int row) const;

    RankedList<MemberRow> rows_;
    int selected_ = 0;
};

}  // namespace morva
