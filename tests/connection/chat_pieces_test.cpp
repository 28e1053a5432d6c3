/*
 * Tests ChatPieces, which splits a chat line into pieces of at most maxLine bytes, and ShapeOf,
 * which tells what kind of line it is. In the table cases, talk splits at the last blank that
 * fits, and whisper and emote prefixes count toward the limit and are repeated on each piece. Kick
 * and ban reasons are cut to fit, other commands stay whole, and no split falls inside a UTF-8
 * character. The request overload must split as its rendered line does, keeping each piece's kind.
 */
#include "connection/chat_pieces.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace morva::testing {
namespace {

using Pieces = std::vector<std::string>;

struct PiecesCase {
    const char* what;
    std::string line;
    // A limit of 0 means no limit, as in the "no limit" case.
    int maxLine;
    Pieces pieces;
};

// "\xC3\xA9" is one two-byte character (e acute), "\xE2\x82\xAC" one of three (the euro sign).
const PiecesCase Cases[] = {
    {"a line that fits stays whole", "hello there", 11, {"hello there"}},
    {"no limit", std::string(500, 'x'), 0, {std::string(500, 'x')}},
    {"talk splits at the last blank that fits", "aaa bbb ccc ddd", 10, {"aaa bbb", "ccc ddd"}},
    {"a blank right at the limit is used", "aaaa bbbb cc", 4, {"aaaa", "bbbb", "cc"}},
    {"runs of blanks at a split are dropped", "aaa    bbb", 5, {"aaa", "bbb"}},
    {"a word longer than the limit is cut at it", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
    {"never inside a two-byte character",
     "ab\xC3\xA9"
     "cd",
     3,
     {"ab",
      "\xC3\xA9"
      "c",
      "d"}},
    {"never inside a three-byte character", "\xE2\x82\xAC\xE2\x82\xAC", 4, {"\xE2\x82\xAC", "\xE2\x82\xAC"}},
    {"a character bigger than the limit goes whole",
     "\xE2\x82\xAC\xE2\x82\xAC",
     2,
     {"\xE2\x82\xAC", "\xE2\x82\xAC"}},
    {"the whisper prefix counts and is repeated",
     "/w Joe one two three",
     14,
     {"/w Joe one two", "/w Joe three"}},
    {"other whisper spellings, any case",
     "/MSG Joe one two three",
     16,
     {"/MSG Joe one two", "/MSG Joe three"}},
    {"the emote prefix counts and is repeated",
     "/me waves at everyone",
     13,
     {"/me waves at", "/me everyone"}},
    {"a kick reason is cut to fit", "/kick Joe go away now", 16, {"/kick Joe go awa"}},
    {"a ban reason is cut, not inside a character", "/ban Joe \xC3\xA9\xC3\xA9", 11, {"/ban Joe \xC3\xA9"}},
    {"a kick name too long for the limit is never cut", "/kick Josephine bye", 8, {"/kick Josephine"}},
    {"other commands stay whole", "/join " + std::string(300, 'c'), 200, {"/join " + std::string(300, 'c')}},
    {"a whisper without text stays whole", "/w " + std::string(30, 'n'), 10, {"/w " + std::string(30, 'n')}},
};

// Names a failing case by its description in gtest's output.
void PrintTo(const PiecesCase& c, std::ostream* os) {
    *os << c.what;
}

class ChatPiecesTable : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(ChatPiecesTable, SplitsOnlyWhatIsTooLong) {
    const PiecesCase& c = GetParam();
    const Pieces pieces = ChatPieces(c.line, c.maxLine);
    EXPECT_EQ(pieces, c.pieces);
    // With no limit there is no bound to check.
    if (c.maxLine <= 0) return;
    const LineKind kind = ShapeOf(c.line).kind;
    // Only talk, emote and whisper pieces are bound-checked, because kick and ban names and other
    // commands may exceed the limit.
    if (kind != LineKind::Talk && kind != LineKind::Emote && kind != LineKind::Whisper) return;
    // A piece fits, but for one character bigger than the room beside its prefix.
    for (const std::string& piece : pieces) {
        // The bound lets one character of up to 3 bytes overflow beside the prefix. For example,
        // with limit 2 and no prefix the bound is 3, which fits a whole euro sign.
        EXPECT_LE(piece.size(), std::max<std::size_t>(c.maxLine, 3 + ShapeOf(c.line).prefix)) << piece;
    }
}

// Cases are named by index, because their descriptions contain blanks.
INSTANTIATE_TEST_SUITE_P(Lines, ChatPiecesTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ChatPieces, ALongTalkLineLosesNoWordAtTheStarterLimit) {
    std::string line;
    // Builds "word0 word1 ..." until it reaches at least 1000 bytes, then drops the trailing
    // blank.
    for (int i = 0; line.size() < 1000; ++i) line += "word" + std::to_string(i) + " ";
    line.pop_back();
    std::string joined;
    for (const std::string& piece : ChatPieces(line, 200)) {
        EXPECT_LE(piece.size(), 200u);
        // The line has single blanks only, so rejoining the pieces with one blank each must give
        // back the line: no word is lost or cut.
        joined += (joined.empty() ? "" : " ") + piece;
    }
    EXPECT_EQ(joined, line);
}

struct RequestPiecesCase {
    ChatRequest request;
    int maxLine;
    std::vector<ChatRequest> pieces;
};

// Each piece keeps the request's kind, and its line is the piece the request's line gives.
TEST(ChatPieces, ARequestSplitsAsItsLineAndEachPieceKeepsItsKind) {
    using namespace requests;
    // An empty whisper with limit 3 stays whole, a ban with limit 0 is not split, and a Raw
    // request splits exactly as its text line does.
    const RequestPiecesCase cases[] = {
        {Say{"aaa bbb ccc ddd"}, 10, {Say{"aaa bbb"}, Say{"ccc ddd"}}},
        {Emote{"waves at everyone"}, 13, {Emote{"waves at"}, Emote{"everyone"}}},
        {Whisper{"Joe", "one two three"}, 14, {Whisper{"Joe", "one two"}, Whisper{"Joe", "three"}}},
        {Whisper{"Joe", ""}, 3, {Whisper{"Joe", ""}}},
        {Kick{"Joe", "go away now"}, 16, {Kick{"Joe", "go awa"}}},
        {Ban{"Joe", " - Morva Ban -"}, 0, {Ban{"Joe", " - Morva Ban -"}}},
        {Join{std::string(300, 'c')}, 200, {Join{std::string(300, 'c')}}},
        {Raw{"/w Joe one two three"}, 14, {Raw{"/w Joe one two"}, Raw{"/w Joe three"}}},
    };
    for (const RequestPiecesCase& c : cases) {
        SCOPED_TRACE(ChatLine(c.request));
        const std::vector<ChatRequest> pieces = ChatPieces(c.request, c.maxLine);
        EXPECT_EQ(pieces, c.pieces);
        Pieces lines;
        for (const ChatRequest& piece : pieces) lines.push_back(ChatLine(piece));
        // Rendering each piece back to a line must match splitting the whole rendered line.
        EXPECT_EQ(lines, ChatPieces(ChatLine(c.request), c.maxLine));
    }
}

TEST(LineShapes, TellWhatALineDoes) {
    // A line starting with a blank, such as " && idle", counts as talk. "/me" with no text counts
    // as a command, not an emote.
    const std::pair<std::string, LineKind> cases[] = {
        {"hello", LineKind::Talk},         {" && idle", LineKind::Talk},
        {"/me waves", LineKind::Emote},    {"/emote waves", LineKind::Emote},
        {"/w Joe hi", LineKind::Whisper},  {"/whisper Joe hi", LineKind::Whisper},
        {"/m Joe hi", LineKind::Whisper},  {"/kick Joe bye", LineKind::KickOrBan},
        {"/BAN Joe", LineKind::KickOrBan}, {"/join Home", LineKind::Command},
        {"/who Lobby", LineKind::Command}, {"/resign", LineKind::Command},
        {"/f a Joe", LineKind::Command},   {"/me", LineKind::Command},
    };
    for (const auto& [line, kind] : cases) EXPECT_EQ(ShapeOf(line).kind, kind) << line;
}

}  // namespace
}  // namespace morva::testing
