#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace morva {

class Bot;

// frmFilter, "Morva Chat Filter": the chat filter patterns, one row each in list order, a box to
// type a new one in, and buttons to add it or remove the selected row. filter.bot is rewritten
// after every change.
class FilterDialog : public QDialog {
    Q_OBJECT

public:
    explicit FilterDialog(Bot& bot, QWidget* parent = nullptr);

    void addTypedEntry();
    void removeSelectedEntries();

    QTreeWidget& filterList() { return *filterList_; }
    QLineEdit& textBox() { return *filterEntry_; }
    QPushButton& addButton() { return *addButton_; }
    QPushButton& removeButton() { return *removeButton_; }

private:
    void addRow(const std::string& pattern);

    Bot& bot_;
    QTreeWidget* filterList_;
    QLineEdit* filterEntry_;
    QPushButton* addButton_;
    QPushButton* removeButton_;
};

}  // namespace morva
