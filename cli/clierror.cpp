/*
 * Makes a quoted fragment that keeps an error message on one line.
 */
#include "cli/clierror.h"

namespace cli {

QString Quoted(const QString &text)
{
    QString shown;
    for (QChar c : text) {
        // Tests the escaped length, so a tab, shown as \x09, uses four places.
        if (shown.size() >= kQuotedTextLimit) {
            shown += QStringLiteral("...");
            break;
        }
        const ushort u = c.unicode();
        if (u < 32 || u == 127 || c.isNonCharacter())
            shown += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return QLatin1Char('\'') + shown + QLatin1Char('\'');
}

} // namespace cli
