#pragma once
// What a run tells on standard error while it goes: rows left out, one line
// each, and (only when standard error is a terminal) a progress line that is
// rewritten in place.
#include <QElapsedTimer>
#include <QString>

namespace cli {

class RunReport {
public:
    // what: the unit counted ("stations", "points"); total: rows the run will
    // visit, or -1 when that is known only at the end (points from a pipe).
    RunReport(QString what, long long total, bool showProgress);
    ~RunReport();

    // Rows done so far; redraws the progress line at most every kRedrawMs.
    // Throws FatalError once a stop signal has come (stopsignal.h).
    void step(long long done);
    // One row could not be computed: "<row>: <why>; row left out".
    void rowLeftOut(const QString &row, const QString &why);
    // Clears the progress line.
    void finish();

    long long rowsLeftOut() const { return m_leftOut; }

    // Redraw period of the progress line, milliseconds: often enough to look
    // alive, rarely enough to cost nothing against a row's computation.
    static constexpr qint64 kRedrawMs = 200;

private:
    void clearLine();

    QString m_what;
    long long m_total;
    bool m_show;
    bool m_lineShown = false;
    qsizetype m_lineLength = 0;
    long long m_leftOut = 0;
    QElapsedTimer m_sinceRedraw;
};

// Writes "surveycalc-cli: <text>" as one line to standard error.
void PrintError(const QString &text);

} // namespace cli
