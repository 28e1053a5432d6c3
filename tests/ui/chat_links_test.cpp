/*
 * Covers web links in chat panes from detection to opening: FindWebLinks returns spans in a
 * string, ExternalUrl turns a link or path into the URL handed to the desktop, and the ChatLinks
 * tests add chat through the bot's output, find the on-screen point of some text and click there.
 * A UrlRecorder given a list of schemes records the URLs opened with them, so the tests can
 * compare what was opened. The last test empties PATH to check the chat message given when no
 * opener program is found.
 */
#include <gtest/gtest.h>

#include <QTextCursor>

#include "chat/whisper_window_actions.h"
#include "output/add_chat.h"
#include "output/palette.h"
#include "settings/ini_text.h"
#include "support/config_text.h"
#include "ui/external_url.h"
#include "ui/pane_view.h"
#include "ui/web_links.h"
#include "ui/whisper_form.h"
#include "ui_fixture.h"

namespace morva::testing {
namespace {

// Each span's start and length are turned back into the substring they cover, so the expected
// links read as text.
std::vector<QString> Links(const QString& text) {
    std::vector<QString> links;
    for (const LinkSpan& span : FindWebLinks(text)) links.push_back(text.mid(span.start, span.length));
    return links;
}

TEST(FindWebLinks, FindsWebAddressesWithoutTheSentenceAroundThem) {
    const struct {
        const char* text;
        std::vector<QString> links;
    } cases[] = {
        {"see http://example.com/a?b=1 now", {"http://example.com/a?b=1"}},
        {"HTTPS://Example.com/X.", {"HTTPS://Example.com/X"}},
        {"at www.example.org, or (https://x.io/y)!", {"www.example.org", "https://x.io/y"}},
        {"https://en.wikipedia.org/wiki/Go_(game) and more", {"https://en.wikipedia.org/wiki/Go_(game)"}},
        {"two:http://a.b \"http://c.d\"", {"http://a.b", "http://c.d"}},
        {"no link in awww.example.org or ftp://x.y or mailto:a@b.c", {}},
        {"just the prefix http:// or www. is no link", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Links(QString::fromUtf8(c.text)), c.links);
    }
}

TEST(ExternalUrl, OpensWebAddressesAsTheyStandAndEverythingElseAsAFile) {
    EXPECT_EQ(ExternalUrl("http://example.com/a?b=1"), QUrl("http://example.com/a?b=1"));
    EXPECT_EQ(ExternalUrl("HTTPS://example.com/"), QUrl("https://example.com/"));
    EXPECT_EQ(ExternalUrl("www.example.org/x"), QUrl("http://www.example.org/x"));
    EXPECT_EQ(ExternalUrl("/home/op/morva/config.bot"), QUrl::fromLocalFile("/home/op/morva/config.bot"));
    // Comparing the local path rather than the URL shows that the space survives the conversion.
    EXPECT_EQ(ExternalUrl("/tmp/my profile/config.bot").toLocalFile(),
              QStringLiteral("/tmp/my profile/config.bot"));
}

class ChatLinks : public MainWindowFixture {
protected:
    // The point in a pane over the first character of text.
    static QPoint pointIn(PaneView& pane, const QString& text) {
        // If the text is missing, the check fails and at is -1, so the cursor goes to position 0
        // and the point stays valid.
        const qsizetype at = pane.toPlainText().indexOf(text);
        EXPECT_GE(at, 0) << text.toStdString();
        QTextCursor cursor(pane.document());
        cursor.setPosition(static_cast<int>(at) + 1);
        return pane.cursorRect(cursor).center();
    }
    QPoint pointOf(const QString& text) { return pointIn(window->chatView(), text); }
};

TEST_F(ChatLinks, ADoubleClickOnALinkOpensItAndASingleClickDoesNothing) {
    start();
    UrlRecorder desktop({QStringLiteral("http"), QStringLiteral("https")});
    AddChat(bot().output, {{ColorUserName, "Joe: "},
                           {ColorWhite, "look at https://example.com/clip?t=3, or www.example.org."}});
    ProcessEvents();
    PaneView& pane = window->chatView();
    QWidget& viewport = *pane.viewport();

    // The link is an anchor over the whole address without the trailing comma, while plain words
    // carry none.
    EXPECT_EQ(pane.anchorAt(pointOf("https://")), QStringLiteral("https://example.com/clip?t=3"));
    EXPECT_EQ(pane.anchorAt(pointOf("look")), QString());

    // A press and release alone open nothing; only a double click does.
    SendMouse(viewport, QEvent::MouseButtonPress, Qt::LeftButton, pointOf("https://"));
    SendMouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, pointOf("https://"));
    EXPECT_TRUE(desktop.opened.empty());

    DoubleClick(viewport, pointOf("https://"));
    DoubleClick(viewport, pointOf("www."));
    DoubleClick(viewport, pointOf("look"));
    EXPECT_EQ(desktop.opened,
              (std::vector<QUrl>{QUrl("https://example.com/clip?t=3"), QUrl("http://www.example.org")}));
}

TEST_F(ChatLinks, TheWhispersPaneAndWhisperWindowsOpenLinksTheSameWay) {
    // With the WhisperWindow setting on, a whisper window can be opened for a name alongside the
    // whispers pane.
    profile.write("config.bot", IniWrite(ValidConfig(), "Profile", "WhisperWindow", "True"));
    start();
    UrlRecorder desktop({QStringLiteral("http"), QStringLiteral("https")});
    AddChat(bot().output, bot().output.whispersPane, {{ColorWhite, "see http://example.com/w"}});
    OpenWhisperWindow(bot().chat, "bob");
    AddChat(bot().output, window->whisperForm(0)->pane(), {{ColorWhite, "and https://example.org/f"}});
    ProcessEvents();
    for (PaneView* pane : {&window->whispersView(), &window->whisperForm(0)->paneView()}) {
        pane->resize(400, 200);
        ProcessEvents();
        // Each pane holds one link, so the scheme its text contains tells which one to click.
        const QString link = pane->toPlainText().contains(QStringLiteral("http://"))
                                 ? QStringLiteral("http://")
                                 : QStringLiteral("https://");
        DoubleClick(*pane->viewport(), pointIn(*pane, link));
    }
    EXPECT_EQ(desktop.opened,
              (std::vector<QUrl>{QUrl("http://example.com/w"), QUrl("https://example.org/f")}));
}

TEST_F(ChatLinks, OpenConfigOpensTheProfilesConfigFile) {
    start();
    // Only file URLs are recorded, as the config is opened as a local file path.
    UrlRecorder desktop({QStringLiteral("file")});
    window->action("openConfig").trigger();
    EXPECT_EQ(desktop.opened, std::vector<QUrl>{QUrl::fromLocalFile(
                                  QString::fromStdString((profile.dir() / "config.bot").string()))});
}

// Where the desktop has no launcher (no xdg-open), the user learns what to open by hand.
TEST_F(ChatLinks, WithoutALauncherOpenConfigAndLinksSayWhatToOpen) {
    start();
    // PATH is saved and pointed at a directory that does not exist, so no opener program can be
    // found, and it is restored before any check.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    window->action("openConfig").trigger();
    // The config message is read at once, because the link's message becomes the last chat line
    // afterwards.
    const std::string configLine = lastChatLine();
    AddChat(bot().output, {{ColorWhite, "see https://example.com/w"}});
    ProcessEvents();
    DoubleClick(*window->chatView().viewport(), pointOf("https://"));
    qputenv("PATH", path);
    EXPECT_EQ(configLine, "Bot: No program was found to open " + (profile.dir() / "config.bot").string() +
                              "; open it by hand.");
    EXPECT_EQ(lastChatLine(), "Bot: No program was found to open https://example.com/w; open it by hand.");
}

}  // namespace
}  // namespace morva::testing
