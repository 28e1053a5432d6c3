#pragma once

#include <QSocketNotifier>

#include <functional>
#include <string>

#include "terminal/line_splitter.h"

namespace morva {

// Hands each line of standard input to a callback as it arrives, without blocking the event loop;
// a line longer than LineSplitter::MaxLine is cut (onCut says when). At the end of the input it stops
// listening and runs onEnd.
class StdinLines {
public:
    StdinLines(std::function<void(const std::string&)> onLine, std::function<void()> onCut,
               std::function<void()> onEnd);

private:
    void readAvailable();

    LineSplitter lines_;
    std::function<void()> onEnd_;
    QSocketNotifier notifier_;
};

}  // namespace morva
