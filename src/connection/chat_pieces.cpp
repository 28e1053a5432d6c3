#include "connection/chat_pieces.h"

#include <algorithm>
#include <string_view>

#include "platform/text_case.h"
#include "sessions/overloaded.h"

namespace morva {

namespace {

// The end of the word that starts at `from`: its first blank, or the end of the line.
std::size_t wordEnd(const std::string& line, std::size_t from) {
    const std::size_t blank = line.find(' ', from);
    return blank == std::string::npos ? line.size() : blank;
}

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where a piece of at most `budget` bytes of text ends: after the last blank that fits, else at the
// budget moved back to the start of a character, but always after at least one whole character.
std::size_t pieceEnd(std::string_view text, std::size_t budget) {
    const std::size_t blank = text.rfind(' ', budget);
    if (blank != std::string_view::npos && blank > 0) return blank;
    std::size_t end = budget;
    while (end > 0 && continuationByte(text[end])) --end;
    if (end > 0) return end;
    end = 1;
    while (end < text.size() && continuationByte(text[end])) ++end;
    return end;
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::vector<std::string> split(const std::string& line, std::size_t prefixLength, std::size_t maxLine) {
    const std::string prefix = line.substr(0, prefixLength);
    const std::size_t budget = maxLine > prefixLength ? maxLine - prefixLength : 1;
    std::vector<std::string> pieces;
    std::string_view rest = std::string_view(line).substr(prefixLength);
    while (rest.size() > budget) {
        const std::size_t end = pieceEnd(rest, budget);
        const std::string_view piece = withoutTrailingBlanks(rest.substr(0, end));
        if (!piece.empty()) pieces.push_back(prefix + std::string(piece));
        rest = withoutLeadingBlanks(rest.substr(end));
    }
    if (!rest.empty()) pieces.push_back(prefix + std::string(rest));
    return pieces;
}

// The reason is cut at the limit, at the start of a character; a name too long for the limit keeps
// the line as it is, for a shorter name would be someone else.
std::string cutReason(const std::string& line, std::size_t prefixLength, std::size_t maxLine) {
    if (prefixLength >= maxLine) return std::string(withoutTrailingBlanks(line.substr(0, prefixLength)));
    std::size_t end = maxLine;
    while (end > prefixLength && continuationByte(line[end])) --end;
    return std::string(withoutTrailingBlanks(line.substr(0, end)));
}

std::vector<std::string> piecesOf(const std::string& line, LineShape shape, int maxLine) {
    if (maxLine <= 0 || line.size() <= static_cast<std::size_t>(maxLine)) return {line};
    const auto limit = static_cast<std::size_t>(maxLine);
    if (shape.prefix >= line.size()) return {line};
    switch (shape.kind) {
        case LineKind::Talk:
        case LineKind::Emote:
        case LineKind::Whisper:
            return split(line, shape.prefix, limit);
        case LineKind::KickOrBan:
            return {cutReason(line, shape.prefix, limit)};
        case LineKind::Command:
            break;
    }
    return {line};
}

// The request of one piece: the text after the repeated prefix is the piece's own.
ChatRequest pieceOf(const ChatRequest& request, const std::string& piece, std::size_t prefix) {
    using namespace requests;
    std::string rest = piece.size() > prefix ? piece.substr(prefix) : std::string();
    return std::visit(Overloaded{
                          [&](const Say&) -> ChatRequest { return Say{std::move(rest)}; },
                          [&](const Emote&) -> ChatRequest { return Emote{std::move(rest)}; },
                          [&](const Whisper& r) -> ChatRequest {
                              return Whisper{r.name, std::move(rest)};
                          },
                          [&](const Kick& r) -> ChatRequest {
                              return Kick{r.name, std::move(rest)};
                          },
                          [&](const Ban& r) -> ChatRequest {
                              return Ban{r.name, std::move(rest)};
                          },
                          [&](const Raw&) -> ChatRequest { return Raw{piece}; },
                          [&](const auto& r) -> ChatRequest { return r; },
                      },
                      request);
}

// What a request's chat line is; the bytes every piece repeats are its line with its own text left out.
LineShape shapeOf(const ChatRequest& request) {
    using namespace requests;
    if (const auto* raw = std::get_if<Raw>(&request)) return ShapeOf(raw->line);
    const LineKind kind = std::visit(Overloaded{
                                         [](const Say&) { return LineKind::Talk; },
                                         [](const Emote&) { return LineKind::Emote; },
                                         [](const Whisper&) { return LineKind::Whisper; },
                                         [](const Kick&) { return LineKind::KickOrBan; },
                                         [](const Ban&) { return LineKind::KickOrBan; },
                                         [](const auto&) { return LineKind::Command; },
                                     },
                                     request);
    if (kind == LineKind::Command) return {kind, 0};
    return {kind, ChatLine(pieceOf(request, {}, 0)).size()};
}

}  // namespace

LineShape ShapeOf(const std::string& line) {
    if (line.empty() || line[0] != '/') return {LineKind::Talk, 0};
    const std::size_t commandEnd = wordEnd(line, 1);
    const std::string command = LowerCase(std::string_view(line).substr(1, commandEnd - 1));
    if (commandEnd == line.size()) return {LineKind::Command, 0};
    if (IsEmoteWord(command)) return {LineKind::Emote, commandEnd + 1};
    const bool whisper = IsWhisperWord(command);
    if (!whisper && command != "kick" && command != "ban") return {LineKind::Command, 0};
    const std::size_t nameEnd = wordEnd(line, commandEnd + 1);
    const std::size_t prefix = std::min(nameEnd + 1, line.size());
    return {whisper ? LineKind::Whisper : LineKind::KickOrBan, prefix};
}

std::vector<std::string> ChatPieces(const std::string& line, int maxLine) {
    return piecesOf(line, ShapeOf(line), maxLine);
}

std::vector<ChatRequest> ChatPieces(const ChatRequest& request, int maxLine) {
    const std::string line = ChatLine(request);
    const LineShape shape = shapeOf(request);
    std::vector<ChatRequest> pieces;
    for (const std::string& piece : piecesOf(line, shape, maxLine))
        pieces.push_back(piece == line ? request : pieceOf(request, piece, shape.prefix));
    return pieces;
}

}  // namespace morva
