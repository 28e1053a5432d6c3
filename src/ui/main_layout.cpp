#include "ui/main_layout.h"

#include <QBoxLayout>
#include <QWidget>

#include "ui/twips.h"

namespace morva {

namespace {
// The designed measures, in twips: the member column's width and the narrowest it gets, the
// narrowest chat pane, the heights of the whispers pane, the channel label and the input line.
constexpr double MemberWidth = 3155, NarrowMemberWidth = 1500, NarrowChatWidth = 4035;
constexpr double WhispersHeight = 1455, LabelHeight = 375, InputHeight = 405;
// The smallest client area that keeps every control usable.
constexpr double MinimumWidth = 6000, MinimumHeight = 4500;
// Between the controls; around them only a thin edge, so that they reach the window's borders.
constexpr double Spacing = 120, Edge = 30;

QBoxLayout* column(QWidget& upper, int upperStretch, QWidget& lower, int lowerStretch, int spacing) {
    auto* layout = new QVBoxLayout;
    layout->setSpacing(spacing);
    layout->addWidget(&upper, upperStretch);
    layout->addWidget(&lower, lowerStretch);
    return layout;
}
}  // namespace

void LayOutMainWindow(QWidget& client, const MainControls& controls, const TwipsScale& scale) {
    const int spacing = scale.toPixelsY(Spacing);
    controls.members.setMinimumWidth(scale.toPixelsX(NarrowMemberWidth));
    controls.members.setMaximumWidth(scale.toPixelsX(MemberWidth));
    controls.chat.setMinimumWidth(scale.toPixelsX(NarrowChatWidth));
    controls.whispers.setMaximumHeight(scale.toPixelsY(WhispersHeight));
    controls.channelLabel.setFixedHeight(scale.toPixelsY(LabelHeight));
    // A long channel name is cut, never widens the member column.
    controls.channelLabel.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    controls.input.setFixedHeight(scale.toPixelsY(InputHeight));

    auto* panes = new QHBoxLayout;
    panes->setSpacing(scale.toPixelsX(Spacing));
    panes->addLayout(column(controls.chat, 1, controls.whispers, 0, spacing), 1);
    panes->addLayout(column(controls.channelLabel, 0, controls.members, 1, spacing), 0);

    auto* layout = new QVBoxLayout(&client);
    const int edgeX = scale.toPixelsX(Edge), edgeY = scale.toPixelsY(Edge);
    layout->setContentsMargins(edgeX, edgeY, edgeX, edgeY);
    layout->setSpacing(spacing);
    layout->addLayout(panes, 1);
    layout->addWidget(&controls.input);
    client.setMinimumSize(scale.toPixelsX(MinimumWidth), scale.toPixelsY(MinimumHeight));
}

}  // namespace morva
