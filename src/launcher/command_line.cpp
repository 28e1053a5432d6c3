/*
 * Turns the launcher's arguments into Options and tells from the environment whether a display may
 * be there. ParseCommandLine makes two passes: the first looks only for --help or -h, and the
 * second sets one flag per argument and stops at the first it cannot take, printing it with the
 * usage text. Only after every argument is read does it reject a terminal mode together with
 * --window.
 */
#include "launcher/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace morva {

const char* const Usage =
    "Usage: morvachat [--terminal | --plain | --window] [--profile DIR]\n"
    "\n"
    "A chat client and channel-moderation bot for Battle.net chat servers.\n"
    "It opens its window when a display answers (DISPLAY or WAYLAND_DISPLAY, or\n"
    "QT_QPA_PLATFORM names a platform), and runs in the terminal otherwise.\n"
    "\n"
    "  --terminal      run without a window: on a terminal, full screen (panes, member\n"
    "                  list, status line and an input line with history and Tab\n"
    "                  completion); from a pipe or a file, line by line: pane lines go\n"
    "                  to standard output and each line of standard input is sent like\n"
    "                  the input line's Enter; a line //help lists the menu actions\n"
    "                  typed as //word\n"
    "  --plain         run in the terminal line by line, also on a terminal\n"
    "  --window        open the window or fail, saying why\n"
    "  --profile DIR   read and write config.bot, acces.bot, safelist.bot, filter.bot\n"
    "                  and the census files in DIR; by default the program's folder\n"
    "                  when it holds a config.bot, else $XDG_CONFIG_HOME/morvachat\n"
    "                  (~/.config/morvachat), made on the first start\n"
    "  --version       show the version\n"
    "  --help          show this text\n";

namespace {

// An empty value counts as unset, so DISPLAY= alone does not pick the window.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, Options& options) {
    // --help wins wherever it stands, even beside an option that would not parse.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            options.help = true;
            return true;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--terminal") {
            options.terminal = true;
        } else if (arg == "--plain") {
            // --plain implies --terminal, so the conflict check below also catches --plain with
            // --window.
            options.terminal = options.plain = true;
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--profile" && i + 1 < argc) {
            options.profile = argv[++i];
        } else {
            std::fprintf(stderr, "morvachat: unknown or incomplete option \"%s\"\n\n%s", arg.c_str(), Usage);
            return false;
        }
    }
    // Order does not matter here: "--window --plain" fails as well, and the message names plain
    // because plain set the flag.
    if (options.terminal && options.window) {
        std::fprintf(stderr, "morvachat: --%s and --window exclude each other\n",
                     options.plain ? "plain" : "terminal");
        return false;
    }
    return true;
}

bool DisplayNamed() {
    // Only checks that one of the variables is non-empty; nothing here tries to reach the display.
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
}

}  // namespace morva
