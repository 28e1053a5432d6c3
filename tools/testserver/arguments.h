#pragma once

#include <optional>

#include "api_options.h"
#include "demo_script.h"
#include "server.h"

namespace testserver {

extern const char* const Usage;

// The command line of morva-testserver.
struct Arguments {
    Options options;
    DemoPace pace;
    ApiOptions api;
    int port = -1;
    bool demo = false;
    bool chatApi = false;
    bool help = false;
};

// Nothing when an argument is unknown, lacks its value, is out of range or does not fit the others.
std::optional<Arguments> ParseArguments(int argc, char** argv);

}  // namespace testserver
