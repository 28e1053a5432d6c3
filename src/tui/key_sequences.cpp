#include "tui/key_sequences.h"

#include <algorithm>
#include <vector>

namespace morva {

namespace {

using Kind = Key::Kind;

Key Plain(Kind kind) {
    return Key{.kind = kind};
}

Kind Function(int number) {
    return static_cast<Kind>(static_cast<int>(Kind::F1) + number - 1);
}

// A sequence's numbers; an empty one is 0. Nothing when a byte is neither a digit nor ";": the private
// and sub-parameter forms belong to no key.
std::optional<std::vector<int>> Numbers(std::string_view parameters) {
    std::vector<int> numbers;
    if (parameters.empty()) return numbers;
    numbers.push_back(0);
    for (const char c : parameters) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4 and Meta 8 (which is Alt here). Higher
// bits (the lock keys of newer terminals) say nothing about the key.
Key WithModifier(Key key, int parameter) {
    if (parameter <= 1) return key;
    const int bits = parameter - 1;
    key.shift = key.shift || (bits & 1) != 0;
    key.alt = key.alt || (bits & 10) != 0;
    key.ctrl = key.ctrl || (bits & 4) != 0;
    return key;
}

// The keys that end in a letter and may carry a modifier: the cursor keys, Home, End and F1-F4.
std::optional<Kind> LetterKind(char final) {
    switch (final) {
        case 'A':
            return Kind::Up;
        case 'B':
            return Kind::Down;
        case 'C':
            return Kind::Right;
        case 'D':
            return Kind::Left;
        case 'H':
            return Kind::Home;
        case 'F':
            return Kind::End;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return Function(final - 'P' + 1);
        default:
            return std::nullopt;
    }
}

// rxvt's arrows with a modifier end in a lower-case letter: a to d for Up, Down, Right, Left.
std::optional<Key> RxvtArrow(std::string_view parameters, char final, bool ctrl) {
    if (!parameters.empty() || final < 'a' || final > 'd') return std::nullopt;
    Key key = Plain(*LetterKind(static_cast<char>(final - 'a' + 'A')));
    key.shift = !ctrl;
    key.ctrl = ctrl;
    return key;
}

// The numbered keys of the VT220 ("ESC [ 5 ~"), which rxvt and the Linux console share.
std::optional<Kind> NumberedKind(int number) {
    switch (number) {
        case 1:
        case 7:
            return Kind::Home;
        case 2:
            return Kind::Insert;
        case 3:
            return Kind::Delete;
        case 4:
        case 8:
            return Kind::End;
        case 5:
            return Kind::PageUp;
        case 6:
            return Kind::PageDown;
        case 23:
            return Kind::F11;
        case 24:
            return Kind::F12;
        default:
            break;
    }
    if (number >= 11 && number <= 15) return Function(number - 10);
    if (number >= 17 && number <= 21) return Function(number - 11);
    return std::nullopt;
}

// "~" and rxvt's forms of the same keys with Shift ("$"), Ctrl ("^") or both ("@").
std::optional<Key> NumberedKey(int number, int modifier, char final) {
    const auto kind = NumberedKind(number);
    if (!kind) return std::nullopt;
    Key key = Plain(*kind);
    key.shift = final == '$' || final == '@';
    key.ctrl = final == '^' || final == '@';
    return WithModifier(key, modifier);
}

// The keypad in application mode: ESC O j to y and X for the operators, the point and the digits.
std::optional<char32_t> KeypadCharacter(char final) {
    constexpr std::string_view Keypad = "*+,-./0123456789";
    if (final == 'X') return U'=';
    if (final < 'j' || final > 'y') return std::nullopt;
    return static_cast<char32_t>(Keypad[final - 'j']);
}

}  // namespace

// ESC arrives here as Ctrl+[, its byte's key; the decoder reads it as the start of a sequence.
Key AsciiKey(unsigned char byte) {
    switch (byte) {
        case '\r':
        case '\n':
            return Plain(Kind::Enter);
        case '\t':
            return Plain(Kind::Tab);
        case 0x08:
        case 0x7F:
            return Plain(Kind::Backspace);
        case 0x00:
            return Key{.ch = U' ', .ctrl = true};
        default:
            break;
    }
    if (byte <= 0x1A) return Key{.ch = static_cast<char32_t>(byte + 0x60), .ctrl = true};
    if (byte < 0x20) return Key{.ch = static_cast<char32_t>(byte + 0x40), .ctrl = true};
    return Key{.ch = byte};
}

std::optional<Key> CsiKey(std::string_view parameters, char final) {
    const auto numbers = Numbers(parameters);
    if (!numbers || numbers->size() > 2) return std::nullopt;
    const int first = numbers->empty() ? 0 : numbers->front();
    const int modifier = numbers->size() == 2 ? numbers->back() : 0;
    if (final == '~' || final == '$' || final == '^' || final == '@')
        return NumberedKey(first, modifier, final);
    if (final >= 'a' && final <= 'd') return RxvtArrow(parameters, final, false);
    // A letter key's first number, when there is one, is 1: "ESC [ 1 ; 5 C".
    if (first > 1) return std::nullopt;
    if (final == 'Z') return WithModifier(Plain(Kind::BackTab), modifier);
    if (const auto kind = LetterKind(final)) return WithModifier(Plain(*kind), modifier);
    return std::nullopt;
}

std::optional<Key> Ss3Key(std::string_view parameters, char final) {
    const auto numbers = Numbers(parameters);
    if (!numbers || numbers->size() > 2) return std::nullopt;
    if (final >= 'a' && final <= 'd') return RxvtArrow(parameters, final, true);
    if (const auto character = KeypadCharacter(final)) {
        if (!parameters.empty()) return std::nullopt;
        return Key{.ch = *character};
    }
    // Some terminals put the modifier alone into SS3: "ESC O 5 C".
    const int modifier = numbers->empty() ? 0 : numbers->back();
    if (final == 'M') return WithModifier(Plain(Kind::Enter), modifier);
    if (const auto kind = LetterKind(final)) return WithModifier(Plain(*kind), modifier);
    return std::nullopt;
}

std::optional<Key> ConsoleFunctionKey(char final) {
    if (final < 'A' || final > 'E') return std::nullopt;
    return Plain(Function(final - 'A' + 1));
}

}  // namespace morva
