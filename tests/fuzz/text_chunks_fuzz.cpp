// The text protocol's chunks over several reads as a pure function: the lines of a stream, friend
// notices included, are the same events however it is cut, as long as no read holds an overlong line
// (that belongs to the read it arrives in).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "sessions/overloaded.h"
#include "sessions/text_lines.h"

namespace {

using namespace morva;

struct Run {
    std::vector<std::string> lines;
    bool perRead = false;  // an overlong line came
};

Run Events(const std::vector<std::string_view>& reads) {
    TextLines session;
    Run run;
    for (const std::string_view read : reads) {
        session.feed(read);
        while (const auto event = session.next()) {
            std::visit(Overloaded{[&](const ChatEvent& e) { run.lines.push_back(testing::Describe(e)); },
                                  [&](const FriendAdded& e) {
                                      run.lines.push_back("friend " + e.account + " " + e.product + " " +
                                                          e.location);
                                  },
                                  [&](const OverlongLine&) { run.perRead = true; }},
                       *event);
        }
        // Once the events are taken, only the unfinished end waits, and it never grows past its cap.
        if (session.unhandled() > TextLines::MaxPendingLine) __builtin_trap();
    }
    return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = testing::Bytes(data, size);
    const Run whole = Events({bytes});
    const Run cut = Events(testing::Reads(bytes));
    if (!whole.perRead && !cut.perRead && whole.lines != cut.lines) __builtin_trap();
    return 0;
}
