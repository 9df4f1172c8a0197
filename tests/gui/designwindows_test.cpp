// The LandXML and intersection-point windows, driven through their handlers.
#include "tests/gui/windowsfixture.h"

#include "app/mainwindow.h"
#include "design/jdwindow.h"
#include "design/landxmlwindow.h"
#include "profile/profilewindow.h"
#include "stations/equationwindow.h"

#include "core/line/elementtable.h"
#include "core/designdata/exampletables.h"
#include "core/designdata/jdtable.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"
#include "core/stations/equationtable.h"
#include "core/designdata/landxml.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
// The macro has to be a string literal, because it is joined to "/" at compile time. It holds the
// folder of the sample files.
QString LandXmlFixture(const char *name) { return QStringLiteral(LANDXML_FIXTURES "/") + QString::fromLatin1(name); }
} // namespace

using DesignWindows = WindowsTest;

// Both windows are reached through the main window's menu actions, not by calling show directly.
TEST_F(DesignWindows, MenuOpensBothWindows)
{
    Form1->N20->trigger();
    EXPECT_TRUE(landXmlWindow->isVisible());
    Form1->N21->trigger();
    EXPECT_TRUE(jdMethodWindow->isVisible());
}

// Two imports run one after the other in the same windows, so the second also shows that the rows
// of the first are replaced and not added to.
TEST_F(DesignWindows, LandXmlPicksAnAlignmentAndFillsBothTables)
{
    // The fake dialog service hands out queued paths, so a file has to be queued before the click
    // that asks for one.
    dialogs.files.push_back(LandXmlFixture("civil3d_spirals.xml"));
    landXmlWindow->OpenClick();
    ASSERT_EQ(landXmlWindow->AlignmentList->count(), 5);
    // List rows count from 0, so this picks the third of the five alignments; table rows below
    // count from 1.
    landXmlWindow->AlignmentList->setCurrentRow(2);
    landXmlWindow->ImportClick();
    survey::TextTable &elements = Form1->ElementTable();
    EXPECT_EQ(survey::CountElements(elements), 1);
    EXPECT_EQ(elements.cell(1, survey::ElementColumn::EndRadius), QStringLiteral("500"));
    // No profile in that file: the profile table keeps its example rows.
    EXPECT_EQ(survey::CountProfileRows(Form4->ProfileTable()), 3);
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("导入完成"));

    dialogs.files.push_back(LandXmlFixture("civil3d_main_road.xml"));
    landXmlWindow->OpenClick();
    landXmlWindow->ImportClick();
    EXPECT_EQ(survey::CountElements(elements), 8);
    // This file does bring a profile, so its 5 rows take the place of the 3 example rows.
    EXPECT_EQ(survey::CountProfileRows(Form4->ProfileTable()), 5);
    // Elements that do not join are still imported; the report names the two rows between which
    // the break lies.
    EXPECT_TRUE(landXmlWindow->ReportText->toPlainText().contains(QStringLiteral("第2行终点与第3行起点")));
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("当前打开文件:civil3d_main_road.xml"));
}

// The file breaks off inside its open tags. Reading must fail as a whole, although one line
// element had already been read completely up to there.
TEST_F(DesignWindows, BadFileChangesNoTableAndExportWritesOne)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.xml");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<LandXML><Alignments><Alignment name=\"A\"><CoordGeom><Line><End>1 2</End></Line>");
    f.close();
    // All cell texts are copied before the attempt, so that a change to even a single cell would
    // show.
    const auto before = Form1->ElementTable().texts();
    dialogs.files.push_back(bad);
    landXmlWindow->OpenClick();
    EXPECT_EQ(dialogs.shown.last().caption, QStringLiteral("错误"));
    EXPECT_TRUE(dialogs.shown.last().text.contains(QStringLiteral("文件不完整")));
    EXPECT_EQ(Form1->ElementTable().texts(), before);

    // The export works from the program's tables, so it still succeeds after the failed reading.
    const QString out = dir.filePath("out.xml");
    dialogs.files.push_back(out);
    landXmlWindow->ExportClick();
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("导出完成"));
    EXPECT_TRUE(QFile::exists(out));
}

// Alignments sharing a name must stay separate entries, and a reading that is stopped must leave
// the earlier file in place. The second half relies on the two alignments loaded in the first.
TEST_F(DesignWindows, LandXmlReadingStopsOnEscAndAlignmentsOfOneNameStayApart)
{
    QTemporaryDir dir;
    const QString twins = dir.filePath("twins.xml");
    QFile t(twins);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("<?xml version=\"1.0\"?>\n<LandXML version=\"1.2\"><Alignments>\n"
            "<Alignment name=\"A\"><CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom></Alignment>\n"
            "<Alignment name=\"A\"><CoordGeom><Line><Start>0 0</Start><End>0 500</End></Line></CoordGeom></Alignment>\n"
            "</Alignments></LandXML>\n");
    t.close();
    dialogs.files.push_back(twins);
    landXmlWindow->OpenClick();
    ASSERT_EQ(landXmlWindow->AlignmentList->count(), 2);
    EXPECT_EQ(landXmlWindow->AlignmentList->item(1)->text(), QStringLiteral("A（第4行，1个线元）"));
    landXmlWindow->AlignmentList->setCurrentRow(1);
    landXmlWindow->ImportClick();
    // The second alignment is 500 long and the first 100, so this value shows which one was
    // imported.
    EXPECT_EQ(Form1->ElementTable().cell(1, survey::ElementColumn::EndStation), QStringLiteral("500"));

    // A large file: Esc stops the reading and the file read before stays.
    const QString large = dir.filePath("surface.xml");
    QFile f(large);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?>\n<LandXML version=\"1.2\"><Surfaces><Surface><Definition><Pnts>\n");
    // The many points make the reading long enough for it to let events run, which is when Esc can
    // be noticed.
    for (int i = 0; i < 50000; ++i)
        f.write(QStringLiteral("<P id=\"%1\">3355000 505000 280</P>\n").arg(i).toLatin1());
    f.write("</Pnts></Definition></Surface></Surfaces></LandXML>\n");
    f.close();
    dialogs.files.push_back(large);
    // OpenClick returns only when the reading is over, so the key press is queued beforehand and
    // delivered during it. The event must be made with new, because the queue takes ownership and
    // deletes it.
    QCoreApplication::postEvent(landXmlWindow, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    landXmlWindow->OpenClick();
    EXPECT_EQ(landXmlWindow->ReportText->toPlainText(), QStringLiteral("已停止读取 surface.xml。"));
    // The two entries are those of the file read before; the controls below must also be back in
    // their idle state.
    EXPECT_EQ(landXmlWindow->AlignmentList->count(), 2);
    EXPECT_TRUE(landXmlWindow->ReadProgress->isHidden());
    EXPECT_TRUE(landXmlWindow->OpenButton->isEnabled());
}

// The window starts with example rows that can be computed as they are. Their results are checked
// first, then written to the element table, then spoilt to see that a failure writes nothing.
TEST_F(DesignWindows, JdWindowShowsMainPointsAndWritesTheElementTable)
{
    jdMethodWindow->ComputeClick();
    ASSERT_EQ(jdMethodWindow->CurveTable->rowCount(), 4);
    EXPECT_EQ(jdMethodWindow->CurveTable->item(2, 13)->text(), QStringLiteral("K1+361.485"));
    EXPECT_EQ(jdMethodWindow->CurveTable->item(3, 1)->text().left(1), QStringLiteral("左"));

    jdMethodWindow->WriteElementsClick();
    EXPECT_EQ(survey::CountElements(Form1->ElementTable()), 15);
    EXPECT_TRUE(dialogs.shown.last().text.startsWith(QStringLiteral("已写入平曲线表")));

    // Overlapping tangents: named, and the element table stays.
    const auto before = Form1->ElementTable().texts();
    // A radius of 5000 makes JD2's tangents so long that they reach into those of JD1. The message
    // has to name both points, and the element table must equal the copy taken before.
    jdMethodWindow->JdTable().setCell(3, survey::JdColumn::Radius, QStringLiteral("5000"));
    jdMethodWindow->WriteElementsClick();
    EXPECT_TRUE(dialogs.shown.last().text.startsWith(QStringLiteral("JD2：切线与JD1的切线重叠")));
    EXPECT_EQ(Form1->ElementTable().texts(), before);

    jdMethodWindow->StartStationEdit->setText(QStringLiteral("K0+1000"));
    jdMethodWindow->ComputeClick();
    EXPECT_EQ(dialogs.shown.last().caption, QStringLiteral("错误"));
}

// The letters before the kilometres are carried into the results. The start moves by 12345.6, so
// the station 1+361.485 of the default start becomes 12345.6 + 1361.485 = 13707.085, written
// DK13+707.085.
TEST_F(DesignWindows, JdWindowKeepsTheKilometreMarkAndClearsItsResultsOnAFailure)
{
    jdMethodWindow->StartStationEdit->setText(QStringLiteral("DK12+345.6"));
    jdMethodWindow->ComputeClick();
    ASSERT_EQ(jdMethodWindow->CurveTable->rowCount(), 4);
    EXPECT_EQ(jdMethodWindow->CurveTable->item(2, 13)->text(), QStringLiteral("DK13+707.085"));

    jdMethodWindow->JdTable().setCell(3, survey::JdColumn::Radius, QStringLiteral("1500,5"));
    jdMethodWindow->ComputeClick();
    EXPECT_EQ(dialogs.shown.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("第3行（JD2）：半径R '1500,5' 不是数字"));
    // Results of the earlier computation must not stay beside input they no longer belong to.
    EXPECT_EQ(jdMethodWindow->CurveTable->rowCount(), 0);

    // The radius is made valid again first, so that the next failure can come only from the start
    // station. 1e300 is a readable number but lies outside the range allowed for stations.
    jdMethodWindow->JdTable().setCell(3, survey::JdColumn::Radius, QStringLiteral("3329.645"));
    jdMethodWindow->StartStationEdit->setText(QStringLiteral("1e300"));
    jdMethodWindow->ComputeClick();
    EXPECT_TRUE(dialogs.shown.last().text.startsWith(QStringLiteral("起点桩号：里程 1E300 超出")));
    EXPECT_EQ(jdMethodWindow->CurveTable->rowCount(), 0);
}

// The station equation jumps from 876.2721 back to 5350 ahead. It is followed from the file into
// the table, out through an export, and finally away again when another line is imported.
TEST_F(DesignWindows, LandXmlFillsTheEquationTableAndExportsIt)
{
    dialogs.files.push_back(LandXmlFixture("stn02_short_chain.xml"));
    landXmlWindow->OpenClick();
    landXmlWindow->ImportClick();
    survey::TextTable &equations = equationWindow->EquationTable();
    EXPECT_EQ(equations.cell(1, survey::EquationColumn::Back), QStringLiteral("876.2721"));
    EXPECT_EQ(equations.cell(1, survey::EquationColumn::Ahead), QStringLiteral("5350"));
    EXPECT_TRUE(landXmlWindow->ReportText->toPlainText().contains(QStringLiteral("1 个断链（见断链表）")))
        << landXmlWindow->ReportText->toPlainText().toStdString();

    // The export writes the table back as a station equation.
    QTemporaryDir dir;
    const QString out = dir.filePath("out.xml");
    dialogs.files.push_back(out);
    landXmlWindow->ExportClick();
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("导出完成"));
    // The exported file is read with the core reader and not through the windows. value() yields
    // an empty text where a row or column is missing, so a lost equation fails the comparison and
    // does not crash the test.
    EXPECT_EQ(survey::ImportLandXml(survey::ReadLandXmlFile(out)).equationRows.value(0).value(1), QStringLiteral("5350"));

    // A file without equations empties the table: they were the other line's.
    dialogs.files.push_back(LandXmlFixture("civil3d_main_road.xml"));
    landXmlWindow->OpenClick();
    landXmlWindow->ImportClick();
    // `equations` still refers to the same table, which the import empties in place; a blank first
    // row counts as 0 rows.
    EXPECT_EQ(survey::CountRowsUntilBlank(equations, survey::EquationColumn::Back), 0);
}
