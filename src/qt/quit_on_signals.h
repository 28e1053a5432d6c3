#pragma once

#include <functional>
#include <initializer_list>

namespace morva {

// Runs then on the event loop each time one of the signals (by number) arrives (the handler itself only writes a
// byte, which is all a signal handler may safely do). A signal that was ignored when the program
// started stays ignored when keepIgnored: a program under nohup has asked not to hear SIGHUP.
void OnSignals(std::initializer_list<int> numbers, std::function<void()> then, bool keepIgnored = false);

// Makes SIGINT and SIGTERM end the running Qt event loop with exit status 0.
void QuitOnSignals();

}  // namespace morva
