/*
 * Keeps the member list's rows as MemberItems, which map the caller's 1-based row numbers onto
 * Qt's 0-based items by subtracting one. Each item stores the member's look, and the view derives
 * its icon, tool tip, colour and font from it only when it asks through data(). The channel model
 * drives the list through insertRow, removeRow and restyleRow, and name and icon read the stored
 * look back. A right-button release, the Menu key and Shift+F10 all end in popupRequested with a
 * screen position.
 */
#include "ui/member_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <array>

#include "platform/display_text.h"
#include "ui/member_icons.h"
#include "ui/plain_tool_tip.h"
#include "ui/window_style.h"

namespace morva {

namespace {
QString shown(const std::string& bytes) {
    return QString::fromStdString(DisplayText(bytes));
}

const QIcon& iconOf(int icon) {
    // Built once on first use; entry 0 is also the fallback for any out-of-range icon number.
    static const std::array<QIcon, MemberIconCount + 1> icons = [] {
        std::array<QIcon, MemberIconCount + 1> all;
        for (int i = 0; i <= MemberIconCount; ++i) all[static_cast<std::size_t>(i)] = MemberIcon(i);
        return all;
    }();
    // For example, icon 0, a negative icon or MemberIconCount + 1 all give entry 0.
    return icons[static_cast<std::size_t>(icon >= 1 && icon <= MemberIconCount ? icon : 0)];
}

const QFont& boldFont() {
    // One bold font is shared by every bold row, so data() can return it without building a font
    // per call.
    static const QFont bold = [] {
        QFont font;
        font.setBold(true);
        return font;
    }();
    return bold;
}

// A member's row. Everything but its text is made from the member's look only when the view asks,
// so that listing a crowded channel costs little more than plain items.
class MemberItem : public QListWidgetItem {
public:
    explicit MemberItem(const MemberRow& look) { restyle(look); }

    // Setting the text also tells the view that the row changed.
    void restyle(const MemberRow& look) {
        look_ = look;
        // The display text goes through DisplayText, while look_.name keeps the server's bytes for
        // name().
        setText(shown(look_.name));
    }
    const MemberRow& look() const { return look_; }

    QVariant data(int role) const override {
        switch (role) {
            case Qt::DecorationRole:
                return iconOf(look_.icon);
            case Qt::ToolTipRole:
                return PlainToolTip(shown(look_.toolTip));
            case Qt::ForegroundRole:
                // A member without its own colour is drawn in ColorMemberDefault.
                return QBrush(ToQColor(look_.color.value_or(ColorMemberDefault)));
            case Qt::FontRole:
                return look_.bold ? QVariant(boldFont()) : QVariant();
            default:
                // Other roles, such as the displayed text set in restyle, come from the base item.
                return QListWidgetItem::data(role);
        }
    }

private:
    MemberRow look_;
};

const MemberItem* memberItem(const QListWidgetItem* item) {
    return static_cast<const MemberItem*>(item);
}
}  // namespace

MemberList::MemberList(QWidget* parent) : QListWidget(parent) {
    setIconSize(MemberIconSize);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setPalette(DarkPalette(palette()));
    // Every right-button press and release comes here; the popup opens on the release.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void MemberList::insertRow(int row, const MemberRow& look) {
    // For example, insertRow(1, look) puts the member at the top; the list takes ownership of the
    // new item.
    insertItem(row - 1, new MemberItem(look));
}

void MemberList::removeRow(int row) {
    // takeItem gives null for a row out of range, and deleting null does nothing.
    delete takeItem(row - 1);
}

void MemberList::restyleRow(int row, const MemberRow& look) {
    // A row out of range is ignored because rowItem gives null for it.
    if (QListWidgetItem* item = rowItem(row)) static_cast<MemberItem*>(item)->restyle(look);
}

std::string MemberList::name(int row) const {
    const QListWidgetItem* item = rowItem(row);
    // A missing row reads as an empty name and an icon of 0.
    return item ? memberItem(item)->look().name : std::string();
}

int MemberList::icon(int row) const {
    const QListWidgetItem* item = rowItem(row);
    return item ? memberItem(item)->look().icon : 0;
}

int MemberList::selectedRow() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    // Converts back to 1-based: if the third item is selected, Qt's row 2 plus 1 gives 3, and 0
    // means nothing is selected.
    return selected.isEmpty() ? 0 : QListWidget::row(selected.first()) + 1;
}

void MemberList::selectRow(int row) {
    if (QListWidgetItem* item = rowItem(row)) {
        setCurrentItem(item);
    } else {
        clearSelection();
    }
}

void MemberList::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler runs first, so the list has finished handling the release before the popup
    // is asked for.
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) emit popupRequested(event->globalPosition().toPoint());
}

void MemberList::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    // All other keys keep their usual list behaviour.
    if (!menuKey && !shiftF10) return QListWidget::keyPressEvent(event);
    QListWidgetItem* at = currentItem();
    // With no current item, the first row is made current so the popup has a member to act on; an
    // empty list emits nothing.
    if (!at && count() > 0) setCurrentItem(at = item(0));
    if (at) emit popupRequested(viewport()->mapToGlobal(visualItemRect(at).center()));
}

}  // namespace morva
