#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morva {

// One key the operator pressed. A character is Char with its code point; Ctrl+letter is Char with the
// lower-case letter and ctrl (Ctrl+I, Ctrl+M and Ctrl+H are Tab, Enter and Backspace, as the
// terminal sends the same byte for them).
struct Key {
    enum class Kind {
        Char,
        Enter,
        Tab,
        BackTab,
        Backspace,
        Delete,
        Left,
        Right,
        Up,
        Down,
        Home,
        End,
        PageUp,
        PageDown,
        Insert,
        F1,
        F2,
        F3,
        F4,
        F5,
        F6,
        F7,
        F8,
        F9,
        F10,
        F11,
        F12,
        Escape
    };
    Kind kind = Kind::Char;
    char32_t ch = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    friend bool operator==(const Key&, const Key&) = default;
};

// Turns the bytes read from a terminal in raw mode (application cursor keys on) into keys: UTF-8
// characters, control bytes, Alt as a leading ESC, and the escape sequences of xterm, VTE, tmux and
// screen, rxvt and the Linux console. A read may end inside a character or a sequence; the rest is
// kept for the next one. A sequence it does not know is dropped whole and a broken UTF-8 byte is
// dropped: neither ever arrives as typed text.
class KeyDecoder {
public:
    // The most parameter bytes of one sequence that are kept; a longer sequence is dropped whole.
    static constexpr std::size_t MaxSequence = 16;

    std::vector<Key> feed(std::string_view bytes);
    // Whether an ESC, a sequence or a character is unfinished at the end of the last read.
    bool pending() const { return state_ != State::Ground; }
    // The parameter bytes kept for the unfinished sequence; never more than MaxSequence.
    std::size_t held() const { return parameters_.size(); }
    // Called after a short pause with nothing read: a lone ESC was the Escape key (ESC ESC is
    // Alt+Escape); an unfinished sequence or character is dropped.
    std::vector<Key> flushPending();

private:
    enum class State { Ground, Escape, EscapeEscape, Csi, Ss3, ConsoleFunction, Utf8 };

    void step(unsigned char byte, std::vector<Key>& keys);
    void ground(unsigned char byte, std::vector<Key>& keys);
    void afterEscape(unsigned char byte, std::vector<Key>& keys);
    void afterEscapeEscape(unsigned char byte, std::vector<Key>& keys);
    void sequence(unsigned char byte, std::vector<Key>& keys);
    void consoleFunction(unsigned char byte, std::vector<Key>& keys);
    void continuation(unsigned char byte, std::vector<Key>& keys);
    void startCharacter(unsigned char lead);
    void add(Key key, std::vector<Key>& keys);
    // Ends what was pending without a key and reads the byte afresh.
    void abandon(unsigned char byte, std::vector<Key>& keys);
    void reset();

    State state_ = State::Ground;
    // An ESC came first: the key or character that follows is pressed with Alt.
    bool alt_ = false;
    std::string parameters_;
    bool overlong_ = false;
    // The character being read: its bits so far, the bytes still due and the range of the next one.
    char32_t code_ = 0;
    int due_ = 0;
    unsigned char lowest_ = 0x80, highest_ = 0xBF;
};

}  // namespace morva
