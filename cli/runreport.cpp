/*
 * Keeps progress and messages apart on standard error. A message about a left-out row first blanks
 * the progress line, and the next step redraws it at once, since m_lineShown is then false.
 * Clearing an already cleared line does nothing, so finish may run again from the destructor.
 */
#include "cli/runreport.h"
#include "cli/stopsignal.h"
#include "cli/terminal.h"

namespace cli {

void PrintError(const QString &text)
{
    WriteStderr(QStringLiteral("surveycalc-cli: ") + text + QLatin1Char('\n'));
}

RunReport::RunReport(QString what, long long total, bool showProgress)
    : m_what(std::move(what)), m_total(total), m_show(showProgress)
{
}

RunReport::~RunReport()
{
    finish();
}

void RunReport::step(long long done)
{
    // The stop check precedes the test of m_show, so a run without a progress line can be stopped
    // too.
    ThrowIfStopped();
    if (!m_show)
        return;
    if (m_lineShown && m_sinceRedraw.isValid() && m_sinceRedraw.elapsed() < kRedrawMs)
        return;
    m_sinceRedraw.start();
    QString line;
    if (m_total < 0) {
        line = QStringLiteral("%1 %2").arg(m_what).arg(done);
    } else {
        // Whole percent, rounded down: 1 of 3 gives 33. A total of 0 gives 100 instead of a
        // division by zero.
        const int percent = m_total > 0 ? static_cast<int>(done * 100 / m_total) : 100;
        line = QStringLiteral("%1 %2/%3 (%4%)").arg(m_what).arg(done).arg(m_total).arg(percent);
    }
    WriteStderr(QLatin1Char('\r') + line);
    m_lineLength = line.size();
    m_lineShown = true;
}

void RunReport::rowLeftOut(const QString &row, const QString &why)
{
    ++m_leftOut;
    clearLine();
    PrintError(row + QStringLiteral(": ") + why + QStringLiteral("; row left out"));
}

void RunReport::finish()
{
    clearLine();
}

void RunReport::clearLine()
{
    if (!m_lineShown)
        return;
    // Blanks over the old text: portable to consoles without escape sequences.
    WriteStderr(QLatin1Char('\r') + QString(m_lineLength, QLatin1Char(' ')) + QLatin1Char('\r'));
    m_lineShown = false;
}

} // namespace cli
