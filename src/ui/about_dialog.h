#pragma once

#include <QDialog>
#include <filesystem>

class QLabel;

namespace morva {

// About: the program's name and version, its licence, and where its files are (the profile folder
// and config.bot in it), as plain text that the user can select and copy.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    AboutDialog(const std::filesystem::path& profileDir, const std::filesystem::path& configPath,
                QWidget* parent = nullptr);

    // The facts as shown, for the tests.
    QString nameAndVersion() const;
    QString licence() const;
    QString profileFolder() const;
    QString configPath() const;

private:
    QLabel* nameAndVersion_;
    QLabel* licence_;
    QLabel* profileFolder_;
    QLabel* configPath_;
};

}  // namespace morva
