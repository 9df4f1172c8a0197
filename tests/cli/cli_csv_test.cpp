// The tool's own CSV: fields quoted exactly where needed, point lines read
// with quoting, comments and both encodings.
#include "clirunner.h"

#include "cli/clierror.h"
#include "cli/pointfile.h"
#include "cli/tableoutput.h"
#include "automation/csvfile.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

TEST(CliCsv, FieldsAreQuotedWhereCsvNeedsIt)
{
    const QList<std::pair<QString, QString>> cases = {
        {"404485.53", "404485.53"},
        {"", ""},
        {QStringLiteral("左边距=7"), QStringLiteral("左边距=7")},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {" padded", "\" padded\""},
        {"in between", "in between"},
        {"tab\t", "\"tab\t\""},
    };
    for (const auto &[text, field] : cases)
        EXPECT_EQ(automation::CsvField(text), field) << text.toStdString();
    // Written, then read back by an independent reader.
    QStringList cells;
    for (const auto &c : cases)
        cells.append(c.first);
    EXPECT_EQ(ParseCsv(automation::CsvRow(cells) + "\n").value(0), cells);
}

TEST(CliCsv, PointLines)
{
    const QByteArray text = "\xEF\xBB\xBF# header comment\n"
                            "  # indented comment\n"
                            "\n"
                            "P1, 1 , 2\r\n"
                            ",3,4\r"
                            "\"x, \"\"y\"\"\",5,6,,\n";
    const auto points = cli::ParsePoints(text, 2, "test");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].line, 4);
    EXPECT_EQ(points[0].name, "P1");
    EXPECT_EQ(points[0].coords, QStringList({"1", "2"}));
    EXPECT_EQ(points[1].name, "");
    EXPECT_EQ(points[2].name, "x, \"y\"");
    EXPECT_EQ(points[2].coords, QStringList({"5", "6"}));
    EXPECT_EQ(points[2].line, 6);

    QStringEncoder gb("GB18030");
    const auto chinese = cli::ParsePoints(gb.encode(QStringLiteral("拱顶,1,2,3\n")), 3, "test");
    ASSERT_EQ(chinese.size(), 1u);
    EXPECT_EQ(chinese[0].name, QStringLiteral("拱顶"));

    for (const QByteArray &bad : {QByteArray("a,\"1,2\n"), QByteArray("a,\"1\"x,2\n"), QByteArray("a,1\n"),
                                 QByteArray("a,1,2,3\n"), QByteArray("a,1\0,2\n", 7)})
        EXPECT_THROW(cli::ParsePoints(bad, 2, "test"), cli::FatalError) << bad.toStdString();
}
