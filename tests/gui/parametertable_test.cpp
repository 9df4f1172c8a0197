// The shared parameter-table widget: look, edit switch, and the open and save
// commands with their failures.
#include "tests/gui/fakedialogservice.h"
#include "widgets/parametertable.h"

#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Each test gets its own fake dialogs, example table and grid. The grid works directly on the
// fixture's table, so tests change cells through either side and check the other. Dialog answers
// are queued in dialogs.files before a command runs, and the dialogs it opened are read back from
// dialogs.shown. Rows passed to table are counted with the header as row 0, while the grid's model
// leaves the header out.
class ParameterTableTest : public ::testing::Test {
protected:
    ParameterTableTest() : table(survey::MakeExampleElementTable()), grid(*table, dialogs)
    {
        // The look test samples column 6 of rows 1 to 3 from a picture of the viewport, so those
        // cells have to fit inside this size.
        grid.resize(700, 200);
        // This start text has a full-width colon and no file name. The failure test compares
        // against it to show that the label was left alone.
        label.setText(QStringLiteral("当前打开文件：示例"));
        grid.setFileLabel(&label);
        // One set of options serves both the open and the save dialog, so the round-trip test can
        // look for the same filter and name in either.
        FileDialogOptions o;
        o.filter = QStringLiteral("*.txt|*.txt");
        o.proposedName = QStringLiteral("平曲线参数");
        grid.setFileDialogs(o, o);
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    // ASSERT_TRUE returns from this helper alone, so a test goes on after a failed open. The file
    // is closed when f goes out of scope, which puts the bytes on disk before the grid reads them.
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    FakeDialogService dialogs;
    // Members are built in declaration order. The grid's constructor takes *table and dialogs, so
    // both must stay declared above it, and they also outlive it on destruction.
    std::unique_ptr<survey::TextTable> table;
    ParameterTable grid;
    QLabel label;
};

TEST_F(ParameterTableTest, HeaderRowIsTheColumnHeaderAndNotABodyRow)
{
    // The example table has six rows: the header and five elements.
    EXPECT_EQ(grid.model()->rowCount(), 5);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("   曲线说明"));
    EXPECT_EQ(grid.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("       起点X"));
    // With one fixed row, model row 0 is table row 1. tableRow() does this conversion, and mixing
    // the two counts would edit the wrong line.
    EXPECT_EQ(grid.tableRow(grid.model()->index(0, 0)), 1);
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
    EXPECT_FALSE(grid.verticalHeader()->isVisible());
    // A header text edited in the table shows in the column header.
    table->setCell(0, 1, QStringLiteral("起点"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("起点"));
}

TEST_F(ParameterTableTest, OddRowsOnTooltipColourEvenRowsOnWhite)
{
    grid.show();
    // visualRect() answers in viewport coordinates. Grabbing the viewport and not the whole grid
    // lets those rectangles index the image without an offset for the header.
    const QImage image = grid.viewport()->grab().toImage();
    auto background = [&](int row) {
        // Column 6 is sampled three pixels in from the corner, clear of the cell's edge.
        const QRect r = grid.visualRect(grid.viewIndex(row, 6));
        return image.pixelColor(r.left() + 3, r.top() + 3);
    };
    // Some pixel of the cell's text is mainly red (or green); glyph edges are blended.
    auto hasTextOf = [&](int row, bool red) {
        const QRect r = grid.visualRect(grid.viewIndex(row, 6));
        for (int x = r.left(); x < r.right(); ++x)
            for (int y = r.top(); y < r.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                const int main = red ? c.red() : c.green();
                const int others = red ? qMax(c.green(), c.blue()) : qMax(c.red(), c.blue());
                // A dark green of (0, 128, 0) passes for green, with 128 over the limit of 112 and
                // the others at 0. White fails because its other channels are 255, and black fails
                // because its main channel is 0.
                if (main >= 0x70 && others <= 0x30)
                    return true;
            }
        return false;
    };
    // The expected colour comes from the palette in use, so the test does not depend on a
    // particular desktop theme.
    const QColor tooltip = QToolTip::palette().color(QPalette::ToolTipBase);
    EXPECT_EQ(background(1), tooltip);
    EXPECT_EQ(background(3), tooltip);
    EXPECT_EQ(background(2), QColor(Qt::white));
    // Both colours are tried on both rows, since finding red alone would not show that green is
    // absent.
    EXPECT_TRUE(hasTextOf(1, true));
    EXPECT_FALSE(hasTextOf(1, false));
    EXPECT_TRUE(hasTextOf(2, false));
    EXPECT_FALSE(hasTextOf(2, true));
    // Selection does not change the look.
    grid.selectAll();
    // A new grab is needed here because image still holds the picture taken before the selection.
    EXPECT_EQ(grid.viewport()->grab().toImage().pixelColor(grid.visualRect(grid.viewIndex(2, 6)).topLeft() +
                                                               QPoint(3, 3)),
              QColor(Qt::white));
}

TEST_F(ParameterTableTest, TypingEditsCellsOnlyWithEditingOn)
{
    grid.show();
    grid.setFocus();
    grid.setCurrentIndex(grid.viewIndex(1, 1));
    // Editing is off by default, so the key is ignored and the cell keeps the example's "0".
    QTest::keyClicks(&grid, QStringLiteral("7"));
    EXPECT_EQ(table->cell(1, 1), QStringLiteral("0"));

    grid.setEditing(true);
    grid.setCurrentIndex(grid.viewIndex(1, 1));
    // The first key opens the editor and replaces the old "0". The second key has to go to the
    // editor itself, and together they give "75", not "075".
    QTest::keyClicks(&grid, QStringLiteral("7"));
    auto *editor = grid.findChild<QLineEdit *>();
    // Stops the test here if no editor opened, because the next lines send keys to it.
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
    EXPECT_EQ(table->cell(1, 1), QStringLiteral("75"));
    // Tab moves to the next cell.
    grid.setFocus();
    grid.setCurrentIndex(grid.viewIndex(1, 1));
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.tableRow(grid.currentIndex()), 1);
    EXPECT_EQ(grid.currentIndex().column(), 2);
}

TEST_F(ParameterTableTest, AddRowAndClearKeepHeaderAndRowCount)
{
    grid.addRow();
    // The header, five elements and the new row make seven table rows, of which the model shows
    // six.
    EXPECT_EQ(table->rows(), 7);
    EXPECT_EQ(grid.model()->rowCount(), 6);
    grid.clear();
    EXPECT_EQ(table->rows(), 7);
    EXPECT_EQ(table->cell(0, 0), QStringLiteral("   曲线说明"));
    // Starts at 1 to skip the header, and runs through row 6 so that the added row is checked too.
    for (int r = 1; r < 7; ++r)
        for (int c = 0; c < table->columns(); ++c)
            EXPECT_TRUE(table->cell(r, c).isEmpty()) << r << "," << c;
}

TEST_F(ParameterTableTest, SaveThenOpenGivesBackEveryCell)
{
    const QList<QStringList> before = table->texts();
    dialogs.files = {path(QStringLiteral("平曲线参数.txt"))};
    ASSERT_TRUE(grid.saveFile());
    grid.clear();
    // clear() leaves the header alone, so it is altered by hand. Otherwise the comparison below
    // could not tell whether opening restores row 0.
    table->setCell(0, 0, QStringLiteral("changed"));
    dialogs.files = {path(QStringLiteral("平曲线参数.txt"))};
    ASSERT_TRUE(grid.openFile());
    EXPECT_EQ(table->texts(), before);
    EXPECT_EQ(label.text(), QStringLiteral("当前打开文件:平曲线参数.txt"));
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("save"));
    EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("open"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("*.txt|*.txt"));
    EXPECT_EQ(dialogs.shown[1].caption, QStringLiteral("平曲线参数"));
}

TEST_F(ParameterTableTest, OpenSetsTheRowCountAndEmptyFieldsBecomeOneSpace)
{
    // Both commas and spaces separate fields. The second line gives 1, 2, 3, an empty field
    // between the two commas, 4, and an empty field after the last comma.
    writeFile(QStringLiteral("short.txt"), "h1,h2\r\n1,2 3,,4,\r\n");
    dialogs.files = {path(QStringLiteral("short.txt"))};
    ASSERT_TRUE(grid.openFile());
    EXPECT_EQ(table->rows(), 2);
    // The six fields read fill columns 0 to 5, with the two empty ones as a space. Columns 6 to 8
    // had no field at all and stay truly empty, which is a different value from the space.
    EXPECT_EQ(table->texts()[1],
              (QStringList{"1", "2", "3", " ", "4", " ", QString(), QString(), QString()}));
    EXPECT_EQ(table->cell(0, 2), QString()); // the header row was emptied before loading
}

TEST_F(ParameterTableTest, OneLineFileDropsTheFixedHeaderRow)
{
    writeFile(QStringLiteral("one.txt"), "a,b\r\n");
    dialogs.files = {path(QStringLiteral("one.txt"))};
    ASSERT_TRUE(grid.openFile());
    // A single line cannot be both header and body. The fixed row is given up, so the line appears
    // as body row 0 and model and table rows coincide.
    EXPECT_EQ(table->fixedRows(), 0);
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.tableRow(grid.model()->index(0, 0)), 0);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("b"));
}

TEST_F(ParameterTableTest, FailedOrCancelledFileCommandsChangeNothing)
{
    const QList<QStringList> before = table->texts();
    // The answers are used up in order, one for each of the four commands below. An empty name
    // stands for a cancelled dialog.
    dialogs.files = {QString(), path(QStringLiteral("missing.txt")), QString(),
                     path(QStringLiteral("no-such-folder/x.txt"))};
    EXPECT_FALSE(grid.openFile()); // cancelled
    EXPECT_FALSE(grid.openFile()); // no such file
    EXPECT_FALSE(grid.saveFile()); // cancelled
    EXPECT_FALSE(grid.saveFile()); // folder missing
    EXPECT_EQ(table->texts(), before);
    EXPECT_EQ(label.text(), QStringLiteral("当前打开文件：示例"));
    QStringList errors;
    // The shown list also holds the file dialogs themselves, so the errors are picked out by kind.
    // Two are expected, because cancelling is silent.
    for (const auto &s : dialogs.shown)
        if (s.kind == QLatin1String("error"))
            errors.append(s.text);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_FALSE(errors[0].isEmpty());
    EXPECT_FALSE(errors[1].isEmpty());
    // Saving does not create the missing folder.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("no-such-folder/x.txt"))));
}

} // namespace
