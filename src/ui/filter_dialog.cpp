/*
 * Edits the chat filter patterns through the bot's settings, keeping a single-column list in the
 * same order as the settings' entries. The constructor lays the dialog out in twips and fills one
 * row per pattern; adding appends to both, removing drops the selected row from both by its index,
 * and each change is written out at once with WriteFilter.
 */
#include "ui/filter_dialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "bot/bot.h"
#include "platform/display_text.h"
#include "settings/name_lists.h"
#include "ui/member_icons.h"
#include "ui/twips.h"
#include "ui/window_style.h"

namespace morva {

namespace {
const QString Explanation = QStringLiteral(
    "Talk that matches one of these patterns is not shown in the chat. In a pattern, * stands for any "
    "text, ? for one character, # for a digit and [a-z] for one of those characters; case does not count.");
}  // namespace

FilterDialog::FilterDialog(Bot& bot, QWidget* parent)
    : QDialog(parent),
      bot_(bot),
      filterList_(new QTreeWidget(this)),
      filterEntry_(new QLineEdit(this)),
      addButton_(new QPushButton(QStringLiteral("Add To Filter"), this)),
      removeButton_(new QPushButton(QStringLiteral("Remove From Filter"), this)) {
    setWindowTitle(QStringLiteral("Morva Chat Filter"));
    setWindowIcon(ApplicationIcon());
    setFont(WindowFont());
    setAutoFillBackground(true);
    setPalette(DarkPalette(palette()));
    setStyleSheet(DarkFrames());

    filterList_->setHeaderLabels({QStringLiteral("Text")});
    filterList_->setRootIsDecorated(false);
    filterList_->setUniformRowHeights(true);
    // Sorting stays off: a row's index must match the pattern's place in the settings, which
    // removal relies on.
    filterList_->setSortingEnabled(false);
    filterList_->setSelectionMode(QAbstractItemView::SingleSelection);
    filterList_->header()->setStretchLastSection(true);
    // Enter in the box adds; it must not also press a button.
    for (QPushButton* button : {addButton_, removeButton_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Designed in twips: list 120, 120, 6855 × 3735; box 120, 3960, 6855 × 375; buttons of
    // 3375 × 375 at 120 and 3600, 4440; client area 7095 × 4965.
    const TwipsScale twips = TwipsScale::of(*this);
    auto* layout = new QGridLayout(this);
    // The bottom margin is what is left below the buttons: 4965 − (4440 + 375) = 150 twips.
    layout->setContentsMargins(twips.toPixelsX(120), twips.toPixelsY(120), twips.toPixelsX(120),
                               twips.toPixelsY(150));
    // The list ends at 120 + 3735 = 3855 and the box starts at 3960; the first button ends at 3495
    // and the second starts at 3600: gaps of 105.
    layout->setHorizontalSpacing(twips.toPixelsX(105));
    layout->setVerticalSpacing(twips.toPixelsY(105));
    auto* explanation = new QLabel(Explanation, this);
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setWordWrap(true);
    layout->addWidget(explanation, 0, 0, 1, 2);
    layout->addWidget(filterList_, 1, 0, 1, 2);
    layout->addWidget(filterEntry_, 2, 0, 1, 2);
    layout->addWidget(addButton_, 3, 0);
    layout->addWidget(removeButton_, 3, 1);
    // Only the list's row stretches, so the box and buttons keep their height as the dialog grows.
    layout->setRowStretch(1, 1);
    for (QWidget* line : {static_cast<QWidget*>(filterEntry_), static_cast<QWidget*>(addButton_),
                          static_cast<QWidget*>(removeButton_)})
        line->setFixedHeight(twips.toPixelsY(375));
    resize(twips.toPixelsX(7095), twips.toPixelsY(4965));

    for (const std::string& pattern : bot_.settings.filterPatterns().entries()) addRow(pattern);

    connect(addButton_, &QPushButton::clicked, this, &FilterDialog::addTypedEntry);
    connect(removeButton_, &QPushButton::clicked, this, &FilterDialog::removeSelectedEntries);
    connect(filterEntry_, &QLineEdit::returnPressed, this, &FilterDialog::addTypedEntry);
    // Typing a new pattern is what the dialog is opened for.
    filterEntry_->setFocus();
}

void FilterDialog::addRow(const std::string& pattern) {
    auto* row = new QTreeWidgetItem(filterList_);
    row->setText(0, QString::fromStdString(DisplayText(pattern)));
}

void FilterDialog::addTypedEntry() {
    // An empty box adds nothing, so Enter or the button with no text makes no empty pattern.
    if (filterEntry_->text().isEmpty()) return;
    // The pattern is kept as the UTF-8 that toStdString gives; its row shows it through
    // DisplayText like the loaded ones.
    const std::string pattern = filterEntry_->text().toStdString();
    AddFilter(bot_.settings, pattern);
    addRow(pattern);
    filterEntry_->clear();
    WriteFilter(bot_.settings);
}

void FilterDialog::removeSelectedEntries() {
    const QList<QTreeWidgetItem*> selected = filterList_->selectedItems();
    // With nothing selected there is nothing to remove and the file is not rewritten.
    if (selected.isEmpty()) return;
    const int row = filterList_->indexOfTopLevelItem(selected.first());
    // RemoveFilterAt counts from 1: the first row, index 0, removes entry 1.
    RemoveFilterAt(bot_.settings, row + 1);
    // takeTopLevelItem only detaches the item, so it is deleted here.
    delete filterList_->takeTopLevelItem(row);
    WriteFilter(bot_.settings);
}

}  // namespace morva
