// A whole scan through the batch window itself, as a user drives it: open the
// point file, check every point, filter, step through the bands, change a
// tolerance (the statistics follow), export the workbook, the PDF and the
// DXF; then a second run stopped with Esc. Prints the time of each step and
// the longest the window went without handling its events (a timer ticks
// every 20 ms; a gap between two ticks is time the window did not answer).
// Run it under /usr/bin/time -v for the peak memory.
//
//   surveycalc_scan_window_run [SECTIONS [POINTS_PER_SECTION]]   (defaults 2000 x 500: a million points)
//
// A million points, offscreen, on the shared 2-core machine with a load
// average of 13 (wall times; longest gap in brackets):
//   open 0.3 s; read and check 240 s (1.6 s: the results handed to the table
//   and the statistics at the end of the run; the progress bar moved 939
//   times); every filter 3.9 s (1.5 s each: the rows sorted afresh; it took
//   minutes a filter before the filter model was invalidated as a whole);
//   20 bands plotted 0.7 s (44 ms); a tolerance changed 0.3 s (0.3 s);
//   .xlsx 79 s, 71 MB (39 s without an answer); PDF 1.3 s (1.3 s); DXF 11 s,
//   186 MB (11 s); Esc 2 s into a second run stopped it while the file was
//   being read. Peak memory 2.45 GB, 0.32 GB before the exports.
// Pinned to two cores of the many-core build machine (taskset -c 13,14, one
// run after the other, load average 3 to 6), before and after the exports
// moved to a thread of their own, the workbook was streamed, the DXF written a
// piece at a time and the chain's workers kept their points:
//   read and check 28.3 s -> 7.3 s (36 ms); .xlsx 14.7 s (9.5 s) -> 11.1 s
//   (23 ms); PDF 0.3 s (0.34 s) -> 0.4 s (20 ms); DXF 2.4 s (2.4 s) -> 1.5 s
//   (20 ms); Esc 1 s into a second .xlsx export: stopped 1.2 s later (the
//   writer closes its scratch file first), no file; peak memory 2.52 GB ->
//   0.71 GB (0.44 GB after the check, the workers' point caches included;
//   0.57 GB after the workbook, 0.58 GB after the DXF).
#include "scan/scanresultmodel.h"
#include "scan/scanwindow.h"
#include "tests/gui/fakedialogservice.h"
#include "tests/scanfixture.h"

#include "core/designdata/exampletables.h"
#include "core/files/texttable.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTickMilliseconds = 20;

// The longest gap between two ticks of a timer on the window's thread.
class Responsiveness : public QObject {
public:
    Responsiveness()
    {
        m_timer.setInterval(kTickMilliseconds);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_since.restart());
        });
    }
    void start()
    {
        m_longest = 0;
        m_since.start();
        m_timer.start();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// The peak memory so far, MB, where the system tells it (/proc on Linux); -1 elsewhere.
double PeakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void Step(const char *what, QElapsedTimer &clock, const Responsiveness &r)
{
    std::printf("%-34s %8.1f s   longest gap %6lld ms   peak %6.0f MB\n", what,
                static_cast<double>(clock.restart()) / 1000.0, static_cast<long long>(r.longest()), PeakMegabytes());
    std::fflush(stdout);
}

// Handles events until the run ends; the progress values seen never go back.
bool WaitForRun(TFormscan &w, int &progressSteps)
{
    int last = -1;
    progressSteps = 0;
    while (w.Running()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const int v = w.Progress->value();
        if (v < last)
            return false;
        progressSteps += v > last ? 1 : 0;
        last = v;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int sections = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int perSection = argc > 2 ? std::atoi(argv[2]) : 500;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scan.csv"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)
            || f.write(scanfixture::ToCsv(scanfixture::MakeScan(10.0, 0.15, sections, perSection))) < 0)
            return 1;
    }
    const auto route = survey::MakeExampleElementTable();
    const auto profile = survey::MakeExampleProfileTable();
    const auto section = survey::MakeExampleSectionTable();
    FakeDialogService dialogs;
    TFormscan w(dialogs, *route, *profile, *section);
    w.show();
    Responsiveness responsiveness;
    QElapsedTimer clock;
    clock.start();
    responsiveness.start();

    if (!w.LoadFile(file))
        return 1;
    Step("open", clock, responsiveness);

    responsiveness.start();
    w.RunClick();
    int progressSteps = 0;
    if (!WaitForRun(w, progressSteps))
        return 2;
    Step("read and check", clock, responsiveness);
    std::printf("  %d points, progress moved %d times, %s\n", w.Results().rowCount(), progressSteps,
                qPrintable(w.StatusLabel->text()));

    responsiveness.start();
    for (int i = 1; i < w.FilterBox->count(); ++i) {
        w.FilterBox->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    w.FilterBox->setCurrentIndex(0);
    QCoreApplication::processEvents();
    Step("every filter", clock, responsiveness);

    responsiveness.start();
    for (int i = 0; i < 20 && w.NextButton->isEnabled(); ++i) {
        w.NextClick();
        QCoreApplication::processEvents();
    }
    w.PreviousClick();
    QCoreApplication::processEvents();
    Step("20 bands plotted", clock, responsiveness);

    responsiveness.start();
    w.UnderTolerance->setValue(20);
    QCoreApplication::processEvents();
    Step("tolerance changed, statistics", clock, responsiveness);

    const char *suffixes[] = {"xlsx", "pdf", "dxf"};
    for (const char *suffix : suffixes) {
        const QString path = dir.filePath(QStringLiteral("report.") + QLatin1String(suffix));
        dialogs.files = {path};
        responsiveness.start();
        if (suffix == suffixes[0])
            w.ExcelClick();
        else if (suffix == suffixes[1])
            w.PdfClick();
        else
            w.DxfClick();
        QCoreApplication::processEvents();
        const QString label = QStringLiteral("export .%1 (%2 MB)")
                                  .arg(QLatin1String(suffix))
                                  .arg(static_cast<double>(QFileInfo(path).size()) / 1e6, 0, 'f', 1);
        Step(qPrintable(label), clock, responsiveness);
    }

    // Esc a second into a second workbook export stops it, and no file is left.
    {
        const QString path = dir.filePath(QStringLiteral("stopped.xlsx"));
        dialogs.files = {path};
        dialogs.shown.clear();
        responsiveness.start();
        QTimer::singleShot(1000, &w, [&w] {
            QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        w.ExcelClick();
        Step("export .xlsx, Esc after 1 s", clock, responsiveness);
        std::printf("  %s, file left: %s\n", dialogs.shown.isEmpty() ? "" : qPrintable(dialogs.shown.last().text),
                    QFile::exists(path) ? "yes" : "no");
    }

    // Esc two seconds into a second run stops it.
    responsiveness.start();
    w.RunClick();
    QTimer::singleShot(2000, &w, [&w] {
        QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    if (!WaitForRun(w, progressSteps))
        return 2;
    Step("second run, Esc after 2 s", clock, responsiveness);
    std::printf("  %s\n", qPrintable(w.StatusLabel->text()));
    return w.StatusLabel->text().startsWith(QStringLiteral("计算已取消")) ? 0 : 3;
}
