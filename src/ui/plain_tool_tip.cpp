/*
 * Walks the text backwards, so each inserted joiner never shifts a character still to be checked.
 */
#include "ui/plain_tool_tip.h"

namespace morva {

QString PlainToolTip(QString text) {
    constexpr QChar WordJoiner(0x2060);
    for (qsizetype i = text.size(); i-- > 0;)
        if (text[i] == u'<' || text[i] == u'&') text.insert(i + 1, WordJoiner);
    return text;
}

}  // namespace morva
