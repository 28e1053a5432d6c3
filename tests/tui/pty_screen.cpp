/*
 * Runs a program in a pseudo-terminal and feeds everything it writes into a libvterm screen, so
 * that tests can type keys, wait for text or for quiet, resize, send signals and read cells, the
 * cursor and the modes. The constructor opens the pty and the emulator before start() forks the
 * child. After that, all I/O happens synchronously inside the waits: flush() writes queued typing
 * from unsent_, readAvailable() drains the non-blocking master into libvterm, and pump() polls
 * between them. Key encodings and terminal answers from libvterm come back through Reply into the
 * same queue, and closedBecause_ stops reading once the program's side is gone.
 */
#include "pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "tui/text_width.h"

namespace morva::testing {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// libvterm's mark on the right half of a double-width character.
constexpr std::uint32_t WideRightHalf = 0xFFFFFFFF;

// After the program ends, how long its last output may take to come through the terminal.
constexpr milliseconds LastOutputGrace{200};

// Reads errno at the throw, so it must be called straight after the failing call.
[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Without '=' find gives npos and substr keeps the whole text, so a bare "NAME" is its own name.
std::string NameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// The map is keyed by name, so later entries replace earlier ones and the result comes out sorted
// by name. TERM and LANG are set after filtering, and extra entries come last so they can change
// or remove even those two: {"LANG=en_US.UTF-8", "HOME"} replaces LANG and drops HOME.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
    // What the caller's own terminal or test runner says about itself must not reach the program.
    static const std::set<std::string> otherTerminal = {"TERM",      "LANG",     "LINES",  "COLUMNS",
                                                        "COLORTERM", "NO_COLOR", "LC_ALL", "LC_CTYPE"};
    std::map<std::string, std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!otherTerminal.contains(NameOf(text))) entries[NameOf(text)] = text;
    }
    entries["TERM"] = "TERM=xterm-256color";
    entries["LANG"] = "LANG=C.UTF-8";
    for (const std::string& entry : extra) {
        if (entry.find('=') == std::string::npos)
            entries.erase(entry);
        else
            entries[NameOf(entry)] = entry;
    }
    std::vector<std::string> result;
    for (const auto& [name, entry] : entries) result.push_back(entry);
    return result;
}

// The pointers point into the strings' own buffers, so texts must outlive the result and stay
// unchanged. The closing nullptr ends the array as execvpe expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void RunChild(int terminal, char* const argv[], char* const envp[], const std::string& failure) {
    ::setsid();
    ::ioctl(terminal, TIOCSCTTY, 0);
    // After setsid and TIOCSCTTY the pty is the controlling terminal; dup2 also makes it standard
    // input, output and error.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(terminal, fd);
    // If the pty descriptor were itself 0, 1 or 2, closing it would close a standard stream just
    // set up.
    if (terminal > STDERR_FILENO) ::close(terminal);
    // The test runner's blocked or ignored signals would otherwise be inherited through exec.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Ignored dispositions survive exec, so every signal is set back to default; calls for signals
    // that cannot be changed fail and are ignored.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &fallback, nullptr);
    ::execvpe(argv[0], argv, envp);
    // Reached only when execvpe fails. The reason is written straight to the pty so it shows on
    // the emulated screen, and exit code 127 is the one shells use for a command that cannot be
    // run.
    const char* reason = ::strerror(errno);
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, failure.data(), failure.size());
    written = ::write(STDERR_FILENO, reason, std::strlen(reason));
    written = ::write(STDERR_FILENO, "\r\n", 2);
    ::_exit(127);
}

// A default colour yields none, so tests can tell it from an explicit colour. Indexed colours map
// through XtermColor, and the rest carry their RGB.
std::optional<Rgb> Resolve(const VTermColor& color, bool isDefault) {
    if (isDefault) return std::nullopt;
    if (VTERM_COLOR_IS_INDEXED(&color)) return XtermColor(color.indexed.idx);
    return Rgb{color.rgb.red, color.rgb.green, color.rgb.blue};
}

// An empty cell reads as a blank; otherwise the base character and any combining characters are
// taken until a zero or VTERM_MAX_CHARS_PER_CELL.
std::string CellText(const VTermScreenCell& cell) {
    if (cell.chars[0] == 0) return " ";
    std::u32string text;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) text += char32_t(cell.chars[i]);
    return EncodeUtf8(text);
}

// winsize holds unsigned shorts, so sizes outside 1 to 65535 are refused before the cast could
// wrap them.
winsize WindowSize(int rows, int columns) {
    if (rows < 1 || columns < 1 || rows > 0xFFFF || columns > 0xFFFF)
        throw std::invalid_argument("no screen of " + std::to_string(rows) + "x" + std::to_string(columns));
    return winsize{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
}

// A signal gives 128 plus its number, as shells report it: SIGKILL (9) gives 137.
int ExitStatus(int status) {
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace

// Indices below 16 come from the table, with negative ones clamped to 0. Indices 16 to 231 form
// the cube with levels 0, 95, 135, 175, 215 and 255: for 196, cube 180 gives digits 5, 0, 0, which
// is RGB(255, 0, 0). From 232 on come greys: 232 gives 8 and 255 gives 238, and larger indices
// clamp to 255.
Rgb XtermColor(int index) {
    static constexpr Rgb named[16] = {
        RGB(0, 0, 0),       RGB(205, 0, 0),   RGB(0, 205, 0),   RGB(205, 205, 0),
        RGB(0, 0, 238),     RGB(205, 0, 205), RGB(0, 205, 205), RGB(229, 229, 229),
        RGB(127, 127, 127), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(92, 92, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
    };
    if (index < 16) return named[std::max(index, 0)];
    if (index < 232) {
        const auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
        const int cube = index - 16;
        return RGB(level(cube / 36), level(cube / 6 % 6), level(cube % 6));
    }
    const int grey = 8 + 10 * (std::min(index, 255) - 232);
    return RGB(grey, grey, grey);
}

// The pty is opened at the requested size, so the program sees that size from its first moment.
PtyScreen::PtyScreen(int rows, int columns) : rows_(rows), columns_(columns) {
    winsize size = WindowSize(rows, columns);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) ThrowSystemError("openpty");
    // Other children of the test (a server it starts) must not hold the terminal open.
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    terminal_ = vterm_new(rows, columns);
    vterm_set_utf8(terminal_, 1);
    // Output from libvterm (key encodings and answers to the program's queries) goes back to the
    // program through Reply.
    vterm_output_set_callback(terminal_, &PtyScreen::Reply, this);
    screen_ = vterm_obtain_screen(terminal_);
    static const VTermScreenCallbacks callbacks = [] {
        // Only property changes are watched, to track the alternate screen and the cursor's
        // visibility.
        VTermScreenCallbacks only{};
        only.settermprop = &PtyScreen::TerminalProperty;
        return only;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this, a switch to the alternate screen would not be emulated or reported as
    // VTERM_PROP_ALTSCREEN.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

// The child is killed only while running, that is, started and not yet reaped. After setsid its
// process group id equals its pid, so kill(-pid_) reaches the group. waitpid repeats only on EINTR
// to reap the child.
PtyScreen::~PtyScreen() {
    if (running()) {
        // The whole session: a shell's children go too.
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    vterm_free(terminal_);
    ::close(master_);
    // slave_ is still open only when start() was never called.
    if (slave_ >= 0) ::close(slave_);
}

void PtyScreen::start(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment) {
    // start() sets slave_ to -1, so a second call is refused.
    if (slave_ < 0) throw std::logic_error("PtyScreen runs one program");
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // Everything the child needs is built before fork, so the child only passes ready pointers on.
    std::vector<std::string> envText = ChildEnvironment(environment);
    const std::vector<char*> argv = Pointers(argvText);
    const std::vector<char*> envp = Pointers(envText);
    const std::string failure = "cannot run " + program + ": ";
    pid_ = ::fork();
    if (pid_ < 0) ThrowSystemError("fork");
    if (pid_ == 0) RunChild(slave_, argv.data(), envp.data(), failure);
    // Only the program holds the terminal now, so that its end closes it.
    ::close(slave_);
    slave_ = -1;
}

// Bytes the program does not take now stay in unsent_ and go out during later waits.
void PtyScreen::type(std::string_view bytes) {
    unsent_.append(bytes);
    flush();
}

// libvterm encodes the key for the modes the program set and hands the bytes to Reply, which
// queues them with type().
void PtyScreen::pressKey(VTermKey key, VTermModifier modifiers) {
    vterm_keyboard_key(terminal_, key, modifiers);
}

void PtyScreen::pressChar(char32_t c, VTermModifier modifiers) {
    vterm_keyboard_unichar(terminal_, c, modifiers);
}

::testing::AssertionResult PtyScreen::waitFor(const std::function<bool()>& done, std::string_view what,
                                              milliseconds timeout) {
    const auto deadline = steady_clock::now() + timeout;
    for (;;) {
        flush();
        readAvailable();
        if (done()) return ::testing::AssertionSuccess();
        if (!closedBecause_.empty())
            return ::testing::AssertionFailure() << closedBecause_ << " while waiting for " << what << "\n"
                                                 << screenText();
        const auto left = std::chrono::ceil<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0)
            return ::testing::AssertionFailure()
                   << "timed out after " << timeout.count() << " ms waiting for " << what << "\n"
                   << screenText();
        pump(left);
    }
}

::testing::AssertionResult PtyScreen::waitForText(std::string_view text, milliseconds timeout) {
    // Rows are searched one at a time, so text split across two rows is not found.
    const auto shown = [&] {
        for (int y = 0; y < rows_; ++y)
            if (rowText(y).find(text) != std::string::npos) return true;
        return false;
    };
    return waitFor(shown, "\"" + std::string(text) + "\" on the screen", timeout);
}

// Each byte received restarts the quiet period: with quiet = 100 ms and output at 30 ms, the wait
// ends at 130 ms. pump waits no later than the end of the quiet period or the deadline, whichever
// comes first.
bool PtyScreen::waitQuiet(milliseconds quiet, milliseconds timeout) {
    const auto deadline = steady_clock::now() + timeout;
    auto quietSince = steady_clock::now();
    for (;;) {
        const auto now = steady_clock::now();
        if (now - quietSince >= quiet) return true;
        if (now >= deadline) return false;
        const std::size_t before = received_;
        pump(std::chrono::ceil<milliseconds>(std::min(quietSince + quiet, deadline) - now));
        if (received_ != before) quietSince = steady_clock::now();
    }
}

// Cells marked WideRightHalf are skipped so a double-width character appears once. Trailing blanks
// stay, so screenText shows each row at full width.
std::string PtyScreen::rowText(int y) const {
    if (y < 0 || y >= rows_) throw std::out_of_range("no row " + std::to_string(y));
    std::string text;
    for (int x = 0; x < columns_; ++x) {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
        if (cell.chars[0] != WideRightHalf) text += CellText(cell);
    }
    return text;
}

std::string PtyScreen::row(int y) const {
    std::string text = rowText(y);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row becomes
    // empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> PtyScreen::rows() const {
    std::vector<std::string> result;
    for (int y = 0; y < rows_; ++y) result.push_back(row(y));
    return result;
}

std::string PtyScreen::screenText() const {
    const ScreenPosition at = cursor();
    std::ostringstream text;
    text << "screen of " << rows_ << "x" << columns_ << ", cursor at row " << at.row << " column "
         << at.column << (cursorVisible_ ? "" : " (hidden)") << (altScreen_ ? ", alternate screen" : "")
         << (typingLost_.empty() ? "" : ", " + typingLost_) << ":\n";
    // Row numbers are padded to two places, and the bars show where each row's blanks end.
    for (int y = 0; y < rows_; ++y) text << (y < 10 ? " " : "") << y << "|" << rowText(y) << "|\n";
    return text.str();
}

ScreenCell PtyScreen::cell(int y, int x) const {
    if (y < 0 || y >= rows_ || x < 0 || x >= columns_)
        throw std::out_of_range("no cell " + std::to_string(y) + "," + std::to_string(x));
    VTermScreenCell raw;
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &raw);
    ScreenCell cell;
    // A right half gets width 0 and empty text, but its colours and attributes are still read.
    if (raw.chars[0] == WideRightHalf) {
        cell.width = 0;
    } else {
        cell.text = CellText(raw);
        cell.width = raw.width;
    }
    cell.color = Resolve(raw.fg, VTERM_COLOR_IS_DEFAULT_FG(&raw.fg));
    cell.background = Resolve(raw.bg, VTERM_COLOR_IS_DEFAULT_BG(&raw.bg));
    cell.bold = raw.attrs.bold;
    cell.reverse = raw.attrs.reverse;
    return cell;
}

ScreenPosition PtyScreen::cursor() const {
    VTermPos at;
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &at);
    return {at.row, at.col};
}

void PtyScreen::resize(int rows, int columns) {
    const winsize size = WindowSize(rows, columns);
    // What the program wrote for the old size is laid out at that size, as a terminal would have.
    readAvailable();
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(terminal_, rows, columns);
    if (::ioctl(master_, TIOCSWINSZ, &size) != 0) ThrowSystemError("TIOCSWINSZ");
}

void PtyScreen::signal(int sig) {
    // Once the child has been reaped, its pid could belong to another process, so no signal is
    // sent.
    if (running()) ::kill(pid_, sig);
}

std::optional<int> PtyScreen::waitExit(milliseconds timeout) {
    if (pid_ < 0) throw std::logic_error("PtyScreen::waitExit before start");
    const auto deadline = steady_clock::now() + timeout;
    // Output is drained while waitpid is polled without blocking, at most every 10 ms. Storing the
    // status ends running(), so later calls return it at once.
    while (running()) {
        flush();
        readAvailable();
        int status = 0;
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            exitStatus_ = ExitStatus(status);
            break;
        }
        // A result of 0 means the program still runs, and EINTR is simply retried.
        if (ended < 0 && errno != EINTR) ThrowSystemError("waitpid");
        const auto left = std::chrono::ceil<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pump(std::min(left, milliseconds(10)));
    }
    // After the exit, reading goes on for up to LastOutputGrace until the terminal reports closed,
    // so output written just before the end reaches the screen.
    const auto graceEnd = steady_clock::now() + LastOutputGrace;
    while (closedBecause_.empty() && steady_clock::now() < graceEnd) pump(milliseconds(10));
    return exitStatus_;
}

termios PtyScreen::modes() const {
    // On the master side the kernel answers with the modes of the program's side.
    termios modes{};
    // This works before start and after the end because the master stays open for the object's
    // whole life.
    if (::tcgetattr(master_, &modes) != 0) ThrowSystemError("tcgetattr");
    return modes;
}

::testing::AssertionResult SameModes(const termios& expected, const termios& actual) {
    // The four flag words are compared in hex and then every control character, and each
    // difference is listed as expected -> actual.
    std::ostringstream differences;
    const auto compare = [&](const char* name, tcflag_t a, tcflag_t b) {
        if (a != b) differences << " " << name << " " << std::hex << a << " -> " << b << std::dec;
    };
    compare("c_iflag", expected.c_iflag, actual.c_iflag);
    compare("c_oflag", expected.c_oflag, actual.c_oflag);
    compare("c_cflag", expected.c_cflag, actual.c_cflag);
    compare("c_lflag", expected.c_lflag, actual.c_lflag);
    for (int i = 0; i < NCCS; ++i)
        if (expected.c_cc[i] != actual.c_cc[i])
            differences << " c_cc[" << i << "] " << int(expected.c_cc[i]) << " -> " << int(actual.c_cc[i]);
    if (differences.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the terminal's modes differ:" << differences.str();
}

bool PtyScreen::running() const {
    // pid_ is positive only after a successful fork, and exitStatus_ is set once the child is
    // reaped.
    return pid_ > 0 && !exitStatus_;
}

// The master is drained until EAGAIN. End of file or EIO counts as the program's side closing,
// EINTR is retried, and any other error also ends reading. received_ counts every byte for
// waitQuiet.
void PtyScreen::readAvailable() {
    char buffer[4096];
    while (closedBecause_.empty()) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            received_ += static_cast<std::size_t>(n);
            vterm_input_write(terminal_, buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            return;
        } else if (n == 0 || errno == EIO) {
            closedBecause_ = "the program's terminal closed";
        } else if (errno != EINTR) {
            closedBecause_ = std::string("reading the terminal failed: ") + std::strerror(errno);
        }
    }
}

void PtyScreen::pump(milliseconds timeout) {
    pollfd fd{master_, POLLIN, 0};
    // POLLOUT is asked for only while typing is queued, since the master is otherwise usually
    // writable and poll would wake at once.
    if (!unsent_.empty()) fd.events |= POLLOUT;
    // A closed terminal would wake poll at once: then this only waits.
    const nfds_t watched = closedBecause_.empty() ? 1 : 0;
    // With no descriptor watched, poll just sleeps for the timeout. After any wake, both
    // directions are served, whatever event woke it.
    if (::poll(&fd, watched, static_cast<int>(timeout.count())) < 0 && errno != EINTR)
        ThrowSystemError("poll");
    flush();
    readAvailable();
}

void PtyScreen::flush() {
    while (!unsent_.empty()) {
        const ssize_t n = ::write(master_, unsent_.data(), unsent_.size());
        if (n > 0) {
            // A partial write drops only the bytes written; on EAGAIN the rest waits for the next
            // pump.
            unsent_.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            return;
        } else if (n == 0 || errno != EINTR) {
            // The program's side is gone: nobody is left to read what was typed. What it wrote
            // before may still wait to be read, so reading goes on.
            typingLost_ = std::string("typing into the terminal failed: ") + std::strerror(errno);
            // The lost typing is recorded in typingLost_, which screenText shows.
            unsent_.clear();
        }
    }
}

void PtyScreen::Reply(const char* bytes, std::size_t length, void* self) {
    // self is the this pointer registered in the constructor, and going through type() queues and
    // sends the bytes like typed input.
    static_cast<PtyScreen*>(self)->type(std::string_view(bytes, length));
}

int PtyScreen::TerminalProperty(VTermProp property, VTermValue* value, void* self) {
    auto* screen = static_cast<PtyScreen*>(self);
    if (property == VTERM_PROP_ALTSCREEN) screen->altScreen_ = value->boolean;
    if (property == VTERM_PROP_CURSORVISIBLE) screen->cursorVisible_ = value->boolean;
    return 1;  // libvterm keeps the property too
}

}  // namespace morva::testing
