/*
 * Builds the About dialog from four plain-text labels: the name and version in a larger bold font
 * over a form of licence, profile folder and settings file, with one OK button that accepts. The
 * getters read the labels back as shown.
 */
#include "ui/about_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace morva {

namespace {

// No licence has been granted for the program: the default of the law holds.
const char* const Licence = "All rights reserved.";

// Plain text whatever it holds (a folder may be named "<b>"), selectable, so a path can be copied.
QLabel* plainLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

QString pathText(const std::filesystem::path& path) {
    // Decodes the path's narrow string the way Qt decodes file names from the local 8-bit
    // encoding.
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

}  // namespace

AboutDialog::AboutDialog(const std::filesystem::path& profileDir, const std::filesystem::path& configPath,
                         QWidget* parent)
    : QDialog(parent),
      nameAndVersion_(plainLabel(QStringLiteral("MorvaChat " MORVA_VERSION))),
      licence_(plainLabel(QString::fromLatin1(Licence))),
      profileFolder_(plainLabel(pathText(profileDir))),
      configPath_(plainLabel(pathText(configPath))) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About MorvaChat"));
    // The title font starts from the label's own, so it follows the dialog's font; a 10 pt font
    // becomes 12.5 pt.
    QFont title = nameAndVersion_->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    nameAndVersion_->setFont(title);

    auto* facts = new QFormLayout;
    facts->addRow(QStringLiteral("Licence:"), licence_);
    facts->addRow(QStringLiteral("Profile folder:"), profileFolder_);
    facts->addRow(QStringLiteral("Settings file:"), configPath_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // Given this, the layout becomes the dialog's, and the labels and buttons added to it are
    // parented to the dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameAndVersion_);
    layout->addLayout(facts);
    layout->addWidget(buttons);
}

QString AboutDialog::nameAndVersion() const {
    return nameAndVersion_->text();
}

QString AboutDialog::licence() const {
    return licence_->text();
}

QString AboutDialog::profileFolder() const {
    return profileFolder_->text();
}

QString AboutDialog::configPath() const {
    return configPath_->text();
}

}  // namespace morva
