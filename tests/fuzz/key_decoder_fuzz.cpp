// Terminal bytes through the key decoder and the keys through the input line: whole or cut into reads
// of any size the same keys come out, what waits between reads stays within its cap, no key types a
// control character, and the line keeps its cursor inside it and a view that fits its columns.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "tui/key_decoder.h"
#include "tui/line_editor.h"
#include "tui/text_width.h"
#include "tui/typeable.h"

namespace {

using namespace morva;

std::vector<Key> Decode(const std::vector<std::string_view>& reads) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (const std::string_view read : reads) {
        const std::vector<Key> more = decoder.feed(read);
        keys.insert(keys.end(), more.begin(), more.end());
        if (decoder.held() > KeyDecoder::MaxSequence) __builtin_trap();
    }
    const std::vector<Key> last = decoder.flushPending();
    keys.insert(keys.end(), last.begin(), last.end());
    if (decoder.pending()) __builtin_trap();
    return keys;
}

bool Typeable(const Key& key) {
    const char32_t c = key.ch;
    return key.kind != Key::Kind::Char || (IsTypeable(c) && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF));
}

void Edit(const std::vector<Key>& keys, int columns) {
    LineEditor editor;
    editor.setCompletions([] {
        return std::vector<std::string>{"Alice", "alfred", "\xe4\xbd\xa0", "//ban"};
    });
    for (const Key& key : keys) {
        if (key.kind == Key::Kind::Enter) {
            editor.take();
        } else {
            editor.handle(key);
        }
        if (editor.cursor() > editor.text().size() || !std::ranges::all_of(editor.text(), IsTypeable))
            __builtin_trap();
        const LineEditor::View view = editor.view(columns);
        if (TextColumns(view.text) > columns || view.cursor < 0 || view.cursor >= columns) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static const bool widths = (UseUtf8Widths(), true);
    const std::string_view bytes = testing::Bytes(data, size);
    const std::vector<Key> keys = Decode({bytes});
    if (keys != Decode(testing::Reads(bytes))) __builtin_trap();
    if (!std::ranges::all_of(keys, Typeable)) __builtin_trap();
    Edit(keys, bytes.empty() ? 10 : 1 + static_cast<unsigned char>(bytes.back()) % 40);
    return 0;
}
