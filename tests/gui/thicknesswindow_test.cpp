// The window of a layer's thickness between two scans: two arc scans of A's
// crown about its centre, the second a known distance inside the first, so
// that every thickness is the difference of their radii; stations across the
// equation chains; the sections from a file or from the assignment window.
#include "tests/gui/equationchains.h"
#include "tests/gui/scanrunwait.h"
#include "tests/gui/windowsfixture.h"
#include "tests/sectionfixture.h"

#include "app/mainwindow.h"
#include "app/windowregistry.h"
#include "scan/thicknesswindow.h"
#include "tunnel/assignmentwindow.h"

#include "core/line/elementtable.h"
#include "core/tunnel/layerthickness.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

using ThicknessWindowTest = WindowsTest;

namespace {

using namespace sectionfixture;

// A's excavation line: the inner outline's radius and 二衬 0.45, 初支 0.25, 预留 0.1 outside it.
constexpr double kExcavationRadius = kRadiusA + 0.45 + 0.25 + 0.1;
// Internal 170 and 171, displayed 220 and 221 across the chains (equationchains.h).
constexpr double kStations[] = {170, 171};
// The rock before lies this far outside the excavation line, a band each.
constexpr double kRockOver[] = {0.1, 0.15};
// The face after: 0.3 m in from the rock on the right of the crown, 0.2 m on its left.
double Sprayed(int degrees) { return degrees < 90 ? 0.3 : 0.2; }
// Scanned before from 20° to 160°; one point after at 175°, past that.
constexpr int kBeyondDegrees = 175;

// A on displayed K0+200..K0+225 (internal 150..175 across the chains).
QString WriteAssignment(const QTemporaryDir &dir)
{
    SaveTable(OutlineA(), survey::ElementColumn::Count, dir.filePath(QStringLiteral("A.log")));
    const QString path = dir.filePath(QStringLiteral("断面分配.txt"));
    SaveTable({survey::SectionAssignmentHeader(), {"K0+200", "K0+225", "A.log", "Ⅴa", "0.45", "0.25", "0.1"}},
              survey::AssignmentColumn::Count, path);
    return path;
}

QString WritePoints(const QTemporaryDir &dir, const QString &name, const QList<std::pair<QString, ScanPoint>> &points)
{
    QByteArray text = "点名,X,Y,Z\n";
    for (const auto &[n, p] : points)
        text += QStringLiteral("%1,%2,%3,%4\n").arg(n).arg(p.x, 0, 'f', 4).arg(p.y, 0, 'f', 4).arg(p.z, 0, 'f', 4).toUtf8();
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

struct Expected {
    QString name;
    QString station;
    double thickness; // < 0: none
};

struct TwoScans {
    QString before;
    QString after;
    QList<Expected> expected; // the points after in their order
};

// Writes both scans, their stations read across the equation chains.
TwoScans WriteScans(const QTemporaryDir &dir)
{
    SetEquationChains(*equationWindow);
    const World w;
    QList<std::pair<QString, ScanPoint>> rock, face;
    QList<Expected> expected;
    for (int k = 0; k < 2; ++k) {
        const double rockRadius = kExcavationRadius + kRockOver[k];
        for (int d = 20; d <= 160; d += 4) {
            const Polar p = OnArc(kCentreA, rockRadius, d * kPi / 180);
            rock.append({QStringLiteral("r%1_%2").arg(k).arg(d), w.at(kStations[k], p.xn, p.yn)});
        }
        QList<int> degrees;
        for (int d = 22; d <= 158; d += 8)
            degrees << d;
        degrees << kBeyondDegrees;
        for (const int d : degrees) {
            const double t = d == kBeyondDegrees ? 0.1 : Sprayed(d);
            const Polar p = OnArc(kCentreA, rockRadius - t, d * kPi / 180);
            const QString name = QStringLiteral("s%1_%2").arg(k).arg(d);
            face.append({name, w.at(kStations[k], p.xn, p.yn)});
            expected.append({name, QString::number(kStations[k] + 50), d == kBeyondDegrees ? -1 : t});
        }
    }
    return {WritePoints(dir, QStringLiteral("喷前.csv"), rock), WritePoints(dir, QStringLiteral("喷后.csv"), face),
            expected};
}

int Column(const QAbstractItemModel &m, const QString &header)
{
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.headerData(c, Qt::Horizontal).toString() == header)
            return c;
    return -1;
}

QString Cell(const QAbstractItemModel &m, int row, const QString &header)
{
    return m.index(row, Column(m, header)).data().toString();
}

} // namespace

TEST_F(ThicknessWindowTest, ThicknessesAreTheRadiiBetweenTwoArcScans)
{
    QTemporaryDir dir;
    const auto [before, after, expected] = WriteScans(dir);
    Form1->LayerThickness1->trigger();
    LayerThicknessWindow *w = layerThicknessWindow;
    ASSERT_TRUE(w->isVisible());
    dialogs.files = {before, after, WriteAssignment(dir)};
    w->Before.OpenButton->click();
    w->After.OpenButton->click();
    w->SectionsButton->click();
    EXPECT_EQ(w->After.FileLabel->text().left(7), QStringLiteral("喷后.csv（"));
    EXPECT_EQ(w->After.SkipLines->value(), 1); // the header line, as the scan window guesses it
    EXPECT_EQ(w->SectionsLabel->text(), QStringLiteral("断面分配.txt（1 段）")) << dialogs.texts().join("\n").toStdString();
    EXPECT_EQ(w->LayerBox->currentText(), QStringLiteral("初支"));

    w->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w));
    const QAbstractItemModel &rows = *w->ResultView->model();
    ASSERT_EQ(rows.rowCount(), expected.size()) << w->StatusLabel->text().toStdString() << dialogs.texts().join("\n").toStdString();
    int thin = 0;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const Expected &e = expected[i];
        ASSERT_EQ(Cell(rows, i, QStringLiteral("点名")), e.name);
        EXPECT_EQ(Cell(rows, i, QStringLiteral("实测点里程")), e.station) << e.name.toStdString();
        EXPECT_EQ(Cell(rows, i, QStringLiteral("断面轮廓")), QStringLiteral("A.log"));
        EXPECT_EQ(Cell(rows, i, QStringLiteral("设计厚度(m)")), QStringLiteral("0.25"));
        const QString verdict = Cell(rows, i, QStringLiteral("判定"));
        if (e.thickness < 0) {
            EXPECT_EQ(verdict, QStringLiteral("超出前次扫描范围")) << e.name.toStdString();
            EXPECT_TRUE(Cell(rows, i, QStringLiteral("厚度(m)")).isEmpty());
            continue;
        }
        EXPECT_NEAR(Cell(rows, i, QStringLiteral("厚度(m)")).toDouble(), e.thickness, kMillimetre) << e.name.toStdString();
        EXPECT_EQ(verdict, e.thickness < 0.25 ? QStringLiteral("厚度不足") : QStringLiteral("合格")) << e.name.toStdString();
        thin += e.thickness < 0.25;
    }
    EXPECT_EQ(thin, 18);
    EXPECT_TRUE(w->StatusLabel->text().startsWith(QStringLiteral("初支：后次 38 点，已量 36，厚度不足 18；前次 72 点用于断面")))
        << w->StatusLabel->text().toStdString();

    // A row per band and section, then the whole scan: nine of each band's
    // eighteen thicknesses 0.3 m and nine 0.2 m.
    const QAbstractItemModel &summary = *w->SummaryView->model();
    ASSERT_EQ(summary.rowCount(), 3);
    const QStringList fromTo[] = {{"K0+219.500", "K0+220.500"}, {"K0+220.500", "K0+221.500"}};
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(Cell(summary, b, QStringLiteral("起点里程")), fromTo[b][0]);
        EXPECT_EQ(Cell(summary, b, QStringLiteral("终点里程")), fromTo[b][1]);
        EXPECT_EQ(Cell(summary, b, QStringLiteral("点数")), QStringLiteral("19"));
        EXPECT_EQ(Cell(summary, b, QStringLiteral("已量点数")), QStringLiteral("18"));
        EXPECT_NEAR(Cell(summary, b, QStringLiteral("最小厚度(m)")).toDouble(), 0.2, kMillimetre);
        EXPECT_NEAR(Cell(summary, b, QStringLiteral("最大厚度(m)")).toDouble(), 0.3, kMillimetre);
        EXPECT_NEAR(Cell(summary, b, QStringLiteral("平均厚度(m)")).toDouble(), 0.25, kMillimetre);
        EXPECT_EQ(Cell(summary, b, QStringLiteral("厚度不足点数")), QStringLiteral("9"));
    }
    EXPECT_EQ(Cell(summary, 2, QStringLiteral("起点里程")), QStringLiteral("全部"));
    EXPECT_EQ(Cell(summary, 2, QStringLiteral("厚度不足点数")), QStringLiteral("18"));

    // Both into a new workbook: the rows, an empty row, the statistics.
    w->ExcelButton->click();
    EXPECT_EQ(spreadsheet.workbooksAdded, 1);
    EXPECT_EQ(spreadsheet.cell(1, 1), QStringLiteral("点名"));
    EXPECT_EQ(spreadsheet.cell(2, 1), expected[0].name);
    EXPECT_EQ(spreadsheet.cell(2, 5), QStringLiteral("220"));
    EXPECT_EQ(spreadsheet.cell(2, 10), Cell(rows, 0, QStringLiteral("厚度(m)")));
    EXPECT_TRUE(spreadsheet.cell(40, 1).isEmpty());
    EXPECT_EQ(spreadsheet.cell(41, 1), QStringLiteral("起点里程"));
    EXPECT_EQ(spreadsheet.cell(42, 1), QStringLiteral("K0+219.500"));
    EXPECT_EQ(spreadsheet.cell(44, 1), QStringLiteral("全部"));

    // Of 二衬 the same faces measure the same, against its 0.45 m.
    w->LayerBox->setCurrentIndex(1);
    w->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w));
    ASSERT_EQ(rows.rowCount(), expected.size());
    EXPECT_EQ(Cell(rows, 0, QStringLiteral("判断层")), QStringLiteral("二衬"));
    EXPECT_EQ(Cell(rows, 0, QStringLiteral("设计厚度(m)")), QStringLiteral("0.45"));
    EXPECT_NEAR(Cell(rows, 0, QStringLiteral("厚度(m)")).toDouble(), expected[0].thickness, kMillimetre);
    EXPECT_EQ(Cell(rows, 0, QStringLiteral("判定")), QStringLiteral("厚度不足"));
}

// With no file chosen the window takes the assignment window's table, and
// with neither says so before it starts.
TEST_F(ThicknessWindowTest, SectionsFromTheAssignmentWindow)
{
    QTemporaryDir dir;
    const auto [before, after, expected] = WriteScans(dir);
    LayerThicknessWindow *w = layerThicknessWindow;
    ASSERT_TRUE(w->LoadBefore(before));
    ASSERT_TRUE(w->LoadAfter(after));
    w->RunButton->click();
    EXPECT_FALSE(w->Running());
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_EQ(w->ResultView->model()->rowCount(), 0);

    dialogs.files = {WriteAssignment(dir)};
    sectionAssignmentWindow->OpenButton->click();
    w->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w));
    const QAbstractItemModel &rows = *w->ResultView->model();
    ASSERT_EQ(rows.rowCount(), expected.size());
    EXPECT_NEAR(Cell(rows, 0, QStringLiteral("厚度(m)")).toDouble(), expected[0].thickness, kMillimetre);
    EXPECT_EQ(Cell(rows, 0, QStringLiteral("实测点里程")), QStringLiteral("220"));
}

// Esc stops a run of long scans (the two scans three hundred times over): what
// was measured is shown, no more; the next run goes through.
TEST_F(ThicknessWindowTest, EscStopsTheRun)
{
    QTemporaryDir dir;
    const auto [before, after, expected] = WriteScans(dir);
    constexpr int kTimes = 300;
    for (const QString &path : {before, after}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray text = f.readAll();
        const QByteArray body = text.mid(text.indexOf('\n') + 1);
        for (int k = 1; k < kTimes; ++k)
            f.write(body);
    }
    LayerThicknessWindow *w = layerThicknessWindow;
    ASSERT_TRUE(w->LoadBefore(before));
    ASSERT_TRUE(w->LoadAfter(after));
    ASSERT_TRUE(w->LoadSections(WriteAssignment(dir)));
    w->RunButton->click();
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    ASSERT_TRUE(WaitForRun(*w));
    EXPECT_TRUE(w->StatusLabel->text().startsWith(QStringLiteral("计算已取消"))) << w->StatusLabel->text().toStdString();
    EXPECT_LT(w->ResultView->model()->rowCount(), expected.size() * kTimes);
    EXPECT_TRUE(w->RunButton->isEnabled());

    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::processEvents();
    w->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w));
    EXPECT_EQ(w->ResultView->model()->rowCount(), expected.size() * kTimes);
}
