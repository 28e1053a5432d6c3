#pragma once

class QWidget;

namespace morva {

struct TwipsScale;

// The controls of the main window's client area.
struct MainControls {
    QWidget& chat;
    QWidget& whispers;
    QWidget& channelLabel;
    QWidget& members;
    QWidget& input;
};

// Lays the controls out in the client area with Qt layouts: the chat pane over the whispers pane on
// the left, the channel label over the member list on the right, the input line across the bottom.
// What the window gains goes to the chat pane; the whispers pane keeps its height and the member
// column its width, which it gives up before the chat does in a small window. A hidden whispers
// pane leaves its room to the chat.
void LayOutMainWindow(QWidget& client, const MainControls& controls, const TwipsScale& scale);

}  // namespace morva
