#include <gtest/gtest.h>

#include <QLabel>
#include <QTextDocument>
#include <iterator>
#include <string>

#include "chat/chat.h"
#include "ui/member_list.h"
#include "ui/sys_tray.h"
#include "ui_fixture.h"

namespace morva::testing {
namespace {

// What Qt shows of a tool tip when it takes it for plain text: the text without the invisible joiners
// that keep it from looking like markup.
QString seen(QString tip) {
    return tip.remove(QChar(0x2060));
}

// Texts from a server that Qt would otherwise take for markup: images, tables, huge fonts, entities.
const char* const Hostile[] = {
    "<img src=\"file:///etc/passwd\">",
    "<table><tr><td>wide</td></tr></table>",
    "<h1 style=\"font-size:400px\">Huge</h1>",
    "&lt;b&gt;not bold&lt;/b&gt;",
    "  <b>after blanks</b>",
    "Tom & Jerry <i>x</i>",
};

class PlainText : public MainWindowFixture {
protected:
    void SetUp() override { start(); }
};

TEST_F(PlainText, TheChannelLabelShowsAServersTextAsItIs) {
    for (const char* text : Hostile) {
        SCOPED_TRACE(text);
        window->setChannelLabel(text);
        EXPECT_EQ(window->channelLabel().textFormat(), Qt::PlainText);
        EXPECT_EQ(window->channelLabel().text(), QString::fromUtf8(text));
    }
}

TEST_F(PlainText, MemberToolTipsShowNamesAndProductsAsTheyAre) {
    int row = 0;
    for (const char* text : Hostile) {
        SCOPED_TRACE(text);
        bot().chat.channel().AddUser(text, UserFlags{0x10}, ProductCode("STAR"));
        bot().chat.channel().AddUser("Joe" + std::to_string(++row), UserFlags{0x10}, ProductCode(text));
    }
    MemberList& list = window->memberList();
    ASSERT_EQ(list.count(), 2 * static_cast<int>(std::size(Hostile)));
    for (int i = 0; i < list.count(); ++i) {
        const QString tip = list.item(i)->toolTip();
        SCOPED_TRACE(tip.toStdString());
        EXPECT_FALSE(Qt::mightBeRichText(tip));
        EXPECT_TRUE(seen(tip).startsWith(QString::fromStdString(list.name(i + 1)) + " 0010 "));
    }
}

TEST(PlainTrayTip, ShowsAServersTextAsItIs) {
    for (const char* text : Hostile) {
        SCOPED_TRACE(text);
        const QString tip = TrayTipText(std::string("bot1 in channel ") + text);
        EXPECT_FALSE(Qt::mightBeRichText(tip));
        EXPECT_EQ(seen(tip), QStringLiteral("bot1 in channel ") + QString::fromUtf8(text));
    }
    EXPECT_EQ(TrayTipText("bot1 in channel lobby."), QStringLiteral("bot1 in channel lobby."))
        << "ordinary text is left alone";
}

}  // namespace
}  // namespace morva::testing
