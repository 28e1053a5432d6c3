#pragma once

#include <QString>

namespace morva {

// A text for a tool tip that is shown exactly as it is, never as rich text. Qt takes a tool tip for
// rich text when it looks like markup near its start (a tag such as <img> or <table>, or "&lt;"), and
// some tray hosts read markup in every tip: an invisible word joiner after each "<" and "&" keeps any
// text from forming a tag or an entity, and changes nothing that is seen.
QString PlainToolTip(QString text);

}  // namespace morva
