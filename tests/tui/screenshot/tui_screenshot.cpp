// Takes the picture of a terminal program's screen that the README shows: the program runs in a
// pseudo-terminal, is driven by typed keys, and its screen is drawn to a PNG.
#include <QGuiApplication>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen_image.h"

namespace {

using namespace morva::testing;

// Printed for any error in the command line, which then ends the program with status 2.
constexpr const char* Usage =
    "usage: tui_screenshot --out FILE.png [--size ROWSxCOLUMNS] [--timeout SECONDS] [--env NAME=VALUE]...\n"
    "                      [--wait TEXT | --type KEYS]... -- PROGRAM [ARGUMENT]...\n"
    "Runs PROGRAM in a pseudo-terminal (24x80 unless --size says otherwise), then, in the order given,\n"
    "waits for each TEXT on the screen and types each KEYS (escapes: \\e \\r \\n \\t \\\\ \\xHH), waits\n"
    "until the program has drawn its last frame and writes the screen to FILE.png.\n";

// How long the program must be still before its frame counts as complete.
constexpr std::chrono::milliseconds Settled{300};

struct Step {
    // true makes the step wait for text on the screen, false makes it type the bytes.
    bool wait;  // else type
    std::string text;
};

struct Options {
    std::string out;
    int rows = 24, columns = 80;
    // Applies separately to each wait step and again to the final wait for the program to fall
    // still.
    std::chrono::seconds timeout{20};
    std::vector<std::string> environment;
    std::vector<Step> steps;
    std::vector<std::string> command;
};

// Accepts only the whole text as a decimal integer in low..high inclusive. A sign, a space,
// trailing characters or an empty string give nullopt: "80" passes, "80c" does not.
std::optional<int> Number(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the value is rejected.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case 'e':
                bytes += '\x1b';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 't':
                bytes += '\t';
                break;
            case '\\':
                bytes += '\\';
                break;
            case 'x': {
                unsigned value = 0;
                const char* first = text.data() + i + 1;
                // Needs exactly two hex digits after x: fewer than two characters left, or a
                // character that is not a hex digit among them, rejects the value. "\x1b" gives
                // byte 0x1b, and i skips both digits.
                if (text.size() - i <= 2 || std::from_chars(first, first + 2, value, 16).ptr != first + 2)
                    return std::nullopt;
                bytes += char(value);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return bytes;
}

bool ParseSize(std::string_view text, Options& options) {
    // Splits at the first x: "24x80" gives 24 rows and 80 columns. A failed part leaves options as
    // they were.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto rows = Number(text.substr(0, x), 2, 500);
    const auto columns = Number(text.substr(x + 1), 2, 1000);
    if (!rows || !columns) return false;
    options.rows = *rows;
    options.columns = *columns;
    return true;
}

// Takes the value of one option; false when it is not one this program knows or the value is bad.
bool ParseOption(std::string_view name, std::string_view value, Options& options) {
    if (name == "--out") {
        options.out = value;
    } else if (name == "--size") {
        return ParseSize(value, options);
    } else if (name == "--timeout") {
        const auto seconds = Number(value, 1, 3600);
        if (!seconds) return false;
        options.timeout = std::chrono::seconds(*seconds);
    } else if (name == "--env") {
        // Kept as written and passed to the program's start, whatever its form.
        options.environment.emplace_back(value);
    } else if (name == "--wait") {
        // Waits and typings share one list in command-line order, so they run interleaved exactly
        // as given.
        options.steps.push_back({true, std::string(value)});
    } else if (name == "--type") {
        const auto keys = Unescape(value);
        if (!keys) return false;
        options.steps.push_back({false, *keys});
    } else {
        return false;
    }
    return true;
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    int i = 1;
    // Options come in name-value pairs, and -- ends them only where a name is expected. A name
    // with no value after it fails the parse.
    for (; i < argc && std::string_view(argv[i]) != "--"; i += 2)
        if (i + 1 == argc || !ParseOption(argv[i], argv[i + 1], options)) return std::nullopt;
    // Without --, i equals argc and std::min keeps the start at the end, which leaves the command
    // empty.
    options.command.assign(argv + std::min(i + 1, argc), argv + argc);
    // Both an output file and a program are required.
    if (options.out.empty() || options.command.empty()) return std::nullopt;
    return options;
}

int Run(const Options& options) {
    PtyScreen screen(options.rows, options.columns);
    screen.start(options.command.front(), {options.command.begin() + 1, options.command.end()},
                 options.environment);
    for (const Step& step : options.steps) {
        if (!step.wait) {
            // Typing does not wait for the program to react; only a following --wait does.
            screen.type(step.text);
            continue;
        }
        const auto shown = screen.waitForText(step.text, options.timeout);
        if (!shown) {
            std::cerr << "tui_screenshot: " << shown.message();
            return 1;
        }
    }
    // A program that never falls still only gets a warning, and the picture is still taken.
    if (!screen.waitQuiet(Settled, options.timeout))
        std::cerr
            << "tui_screenshot: the program kept drawing; the picture shows the screen at the timeout\n";
    if (!RenderScreen(screen).save(QString::fromStdString(options.out), "PNG")) {
        std::cerr << "tui_screenshot: cannot write " << options.out << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Arguments are checked before Qt is started, so usage errors need no display or fonts.
    const auto options = Parse(argc, argv);
    if (!options) {
        std::cerr << Usage;
        return 2;
    }
    // Nothing is shown: fonts are all the program needs of a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    try {
        return Run(*options);
    } catch (const std::exception& error) {
        std::cerr << "tui_screenshot: " << error.what() << "\n";
        return 1;
    }
}
