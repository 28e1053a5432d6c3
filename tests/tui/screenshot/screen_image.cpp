/*
 * Draws a PtyScreen into a QImage. It picks a regular and a bold monospace font, sizes each cell
 * by the advance of M and the font's line height, then paints every cell in row order. A cell gets
 * a background box as wide as its column count and its text at the font's ascent below the box
 * top. A cell with no colour of its own uses the style's foreground or background, and the visible
 * cursor swaps them.
 */
#include "screen_image.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <utility>

namespace morva::testing {

namespace {

QColor ColorOf(const std::optional<Rgb>& color, const QColor& fallback) {
    return color ? QColor(color->r, color->g, color->b) : fallback;
}

struct Fonts {
    QFont regular, bold;
    int cellWidth, cellHeight, ascent;
};

Fonts MakeFonts(const ScreenImageStyle& style) {
    QFont regular(style.fontFamily);
    regular.setPixelSize(style.fontPixels);
    regular.setStyleHint(QFont::Monospace);
    regular.setFixedPitch(true);
    QFont bold = regular;
    bold.setBold(true);
    const QFontMetrics metrics(regular);
    // The advance of M serves as the width of every cell, so a wide character's box is twice that.
    return {regular, bold, metrics.horizontalAdvance(QLatin1Char('M')), metrics.height(), metrics.ascent()};
}

void PaintCell(QPainter& painter, const Fonts& fonts, const ScreenCell& cell, int y, int x, bool isCursor,
               const ScreenImageStyle& style) {
    QColor ink = ColorOf(cell.color, style.foreground);
    QColor paper = ColorOf(cell.background, style.background);
    // Reversing and the cursor each swap ink and paper, so a reversed cell under the cursor shows
    // unswapped.
    if (cell.reverse != isCursor) std::swap(ink, paper);
    // A cell of width 2 gets a box two cells wide, which paints over its zero-width right half as
    // well.
    const QRect box(x * fonts.cellWidth, y * fonts.cellHeight, cell.width * fonts.cellWidth,
                    fonts.cellHeight);
    painter.fillRect(box, paper);
    // A blank needs only its background, so no glyph is drawn.
    if (cell.text == " ") return;
    painter.setFont(cell.bold ? fonts.bold : fonts.regular);
    painter.setPen(ink);
    // drawText takes a baseline point, so adding the ascent puts the glyph inside the box.
    painter.drawText(QPoint(box.left(), box.top() + fonts.ascent), QString::fromStdString(cell.text));
}

}  // namespace

QImage RenderScreen(const PtyScreen& screen, const ScreenImageStyle& style) {
    const Fonts fonts = MakeFonts(style);
    // RGB32 has no alpha channel, and the image is first filled with the style's background.
    QImage image(screen.columnCount() * fonts.cellWidth, screen.rowCount() * fonts.cellHeight,
                 QImage::Format_RGB32);
    image.fill(style.background);
    QPainter painter(&image);
    const ScreenPosition cursor = screen.cursor();
    for (int y = 0; y < screen.rowCount(); ++y) {
        for (int x = 0; x < screen.columnCount(); ++x) {
            const ScreenCell cell = screen.cell(y, x);
            // The right half of a wide character was painted with its left half.
            if (cell.width == 0) continue;
            const bool isCursor = screen.cursorVisible() && cursor == ScreenPosition{y, x};
            PaintCell(painter, fonts, cell, y, x, isCursor, style);
        }
    }
    return image;
}

}  // namespace morva::testing
