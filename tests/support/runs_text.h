#pragma once

#include <string>

#include "platform/color.h"
#include "platform/pane.h"

namespace morva::testing {

// Bytes made readable for a failure message: printable ASCII as it is, the rest (and "\") as \xNN.
std::string Printable(const std::string& bytes);
// "{RRGGBB}".
std::string ColorText(Rgb color);
// A pane line's runs, each as its colour and its text: "{C0C0C0}Bot: ...".
std::string Colored(const Runs& runs);

}  // namespace morva::testing
