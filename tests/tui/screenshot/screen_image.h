#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include "pty_screen.h"

namespace morva::testing {

// How the picture of a screen looks where the program left the terminal's defaults.
struct ScreenImageStyle {
    QString fontFamily = QStringLiteral("DejaVu Sans Mono");
    int fontPixels = 16;
    QColor foreground{0xd0, 0xd0, 0xd0};
    QColor background{0x1c, 0x1c, 0x1c};
};

// The screen as a picture, one cell of the font's size per cell of the screen: each character in its
// colours, bold and reversed as the terminal shows it, and the cursor as a reversed cell while it is
// shown. Needs a QGuiApplication, for the fonts.
QImage RenderScreen(const PtyScreen& screen, const ScreenImageStyle& style = {});

}  // namespace morva::testing
