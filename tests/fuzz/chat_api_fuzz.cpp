// Arbitrary messages from a bot-API server, one per line, to a session in its logon and to one in its
// channel: nothing a message holds may crash it, throw, or make it show the key.
#include <cstddef>
#include <cstdint>

#include "chat_api_drive.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = morva::testing::Bytes(data, size);
    morva::testing::RunApiMessages(input, false);
    morva::testing::RunApiMessages(input, true);
    return 0;
}
