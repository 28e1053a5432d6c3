#include "tui/key_decoder.h"

#include "tui/key_sequences.h"
#include "tui/typeable.h"

namespace morva {

namespace {

constexpr unsigned char Esc = 0x1B;

}  // namespace

std::vector<Key> KeyDecoder::feed(std::string_view bytes) {
    std::vector<Key> keys;
    for (const char c : bytes) step(static_cast<unsigned char>(c), keys);
    return keys;
}

std::vector<Key> KeyDecoder::flushPending() {
    std::vector<Key> keys;
    if (state_ == State::Escape) keys.push_back(Key{.kind = Key::Kind::Escape});
    if (state_ == State::EscapeEscape) keys.push_back(Key{.kind = Key::Kind::Escape, .alt = true});
    reset();
    return keys;
}

void KeyDecoder::step(unsigned char byte, std::vector<Key>& keys) {
    switch (state_) {
        case State::Ground:
            return ground(byte, keys);
        case State::Escape:
            return afterEscape(byte, keys);
        case State::EscapeEscape:
            return afterEscapeEscape(byte, keys);
        case State::Csi:
        case State::Ss3:
            return sequence(byte, keys);
        case State::ConsoleFunction:
            return consoleFunction(byte, keys);
        case State::Utf8:
            return continuation(byte, keys);
    }
}

void KeyDecoder::ground(unsigned char byte, std::vector<Key>& keys) {
    if (byte == Esc) {
        state_ = State::Escape;
    } else if (byte < 0x80) {
        add(AsciiKey(byte), keys);
    } else {
        startCharacter(byte);
    }
}

// ESC and a key that starts no sequence is that key with Alt, as xterm's metaSendsEscape sends it.
void KeyDecoder::afterEscape(unsigned char byte, std::vector<Key>& keys) {
    if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::Csi : State::Ss3;
    } else if (byte == Esc) {
        state_ = State::EscapeEscape;
    } else {
        state_ = State::Ground;
        alt_ = true;
        ground(byte, keys);
    }
}

// rxvt sends Alt and a cursor key as ESC and the key's sequence; ESC ESC alone is Alt+Escape.
void KeyDecoder::afterEscapeEscape(unsigned char byte, std::vector<Key>& keys) {
    if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::Csi : State::Ss3;
        alt_ = true;
        return;
    }
    add(Key{.kind = Key::Kind::Escape, .alt = true}, keys);
    ground(byte, keys);
}

void KeyDecoder::sequence(unsigned char byte, std::vector<Key>& keys) {
    const bool csi = state_ == State::Csi;
    if (csi && byte == '[' && parameters_.empty()) {
        state_ = State::ConsoleFunction;
        return;
    }
    // rxvt ends its Shift forms with "$", elsewhere a byte inside a sequence.
    if ((byte >= 0x40 && byte <= 0x7E) || (csi && byte == '$')) {
        if (overlong_) return reset();
        const char final = static_cast<char>(byte);
        const auto key = csi ? CsiKey(parameters_, final) : Ss3Key(parameters_, final);
        return key ? add(*key, keys) : reset();
    }
    if (byte < 0x20 || byte > 0x7E) return abandon(byte, keys);
    if (parameters_.size() < MaxSequence) {
        parameters_ += static_cast<char>(byte);
    } else {
        overlong_ = true;
    }
}

void KeyDecoder::consoleFunction(unsigned char byte, std::vector<Key>& keys) {
    if (byte < 0x40 || byte > 0x7E) return abandon(byte, keys);
    const auto key = ConsoleFunctionKey(static_cast<char>(byte));
    return key ? add(*key, keys) : reset();
}

// The lead byte tells the length and the range of the second byte, which rules out overlong forms,
// surrogates and code points past U+10FFFF from the start.
void KeyDecoder::startCharacter(unsigned char lead) {
    lowest_ = 0x80;
    highest_ = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        due_ = 1;
        code_ = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        due_ = 2;
        code_ = lead & 0x0F;
        if (lead == 0xE0) lowest_ = 0xA0;
        if (lead == 0xED) highest_ = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        due_ = 3;
        code_ = lead & 0x07;
        if (lead == 0xF0) lowest_ = 0x90;
        if (lead == 0xF4) highest_ = 0x8F;
    } else {
        return reset();
    }
    state_ = State::Utf8;
}

void KeyDecoder::continuation(unsigned char byte, std::vector<Key>& keys) {
    if (byte < lowest_ || byte > highest_) return abandon(byte, keys);
    code_ = code_ << 6 | (byte & 0x3F);
    lowest_ = 0x80;
    highest_ = 0xBF;
    if (--due_ > 0) return;
    // The C1 controls are no more typed text than the bytes below 0x20.
    if (!IsTypeable(code_)) return reset();
    add(Key{.ch = code_}, keys);
}

void KeyDecoder::add(Key key, std::vector<Key>& keys) {
    key.alt = key.alt || alt_;
    keys.push_back(key);
    reset();
}

void KeyDecoder::abandon(unsigned char byte, std::vector<Key>& keys) {
    reset();
    ground(byte, keys);
}

void KeyDecoder::reset() {
    state_ = State::Ground;
    alt_ = false;
    parameters_.clear();
    overlong_ = false;
    due_ = 0;
}

}  // namespace morva
