// The tool's own CSV: fields quoted exactly where needed, point lines read
// with quoting, comments and both encodings.
#include "clirunner.h"

#include "cli/clierror.h"
#include "cli/pointfile.h"
#include "cli/tableoutput.h"
#include "automation/csvfile.h"
#include "core/files/textcodec.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <random>

// Each pair holds a cell's text and the exact field expected for it. Text gets quotes when it
// holds a comma, a quote, a line break or a tab, or begins with a blank, and inner quotes are
// doubled. A blank between words, an equals sign or an empty text leaves the field bare.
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
    // The row holds an empty cell and one with a line break inside quotes, so it reads back equal
    // only if both survive. value(0) yields an empty row instead of an invalid access when nothing
    // was parsed.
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
    // The blanks around the unquoted coordinates are trimmed.
    EXPECT_EQ(points[0].coords, QStringList({"1", "2"}));
    EXPECT_EQ(points[1].name, "");
    EXPECT_EQ(points[2].name, "x, \"y\"");
    EXPECT_EQ(points[2].coords, QStringList({"5", "6"}));
    EXPECT_EQ(points[2].line, 6);

    const auto chinese = cli::ParsePoints(survey::EncodeGb18030(QStringLiteral("拱顶,1,2,3\n")), 3, "test");
    ASSERT_EQ(chinese.size(), 1u);
    EXPECT_EQ(chinese[0].name, QStringLiteral("拱顶"));

    // In order: a quote never closed, text after a closing quote, a coordinate too few, one too
    // many, and a zero byte. The last needs its length of 7, since QByteArray would otherwise stop
    // at the zero and the line would fail for its missing field instead.
    for (const QByteArray &bad : {QByteArray("a,\"1,2\n"), QByteArray("a,\"1\"x,2\n"), QByteArray("a,1\n"),
                                 QByteArray("a,1,2,3\n"), QByteArray("a,1\0,2\n", 7)})
        EXPECT_THROW(cli::ParsePoints(bad, 2, "test"), cli::FatalError) << bad.toStdString();
}

namespace {

// The points of a file read as a stream, one point a chunk; the exception's
// text when it is refused.
std::vector<cli::PointRecord> StreamPoints(const QByteArray &bytes, int coordinates, QString &error)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("p.csv")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // Closing writes out what is buffered before PointFile opens the same path.
    file.close();
    std::vector<cli::PointRecord> points;
    try {
        cli::PointFile source(file.fileName(), coordinates);
        // An empty chunk marks the end. Taking one point at a time makes the source resume between
        // any two points.
        for (auto chunk = source.take(1); !chunk.empty(); chunk = source.take(1))
            points.push_back(chunk.front());
        EXPECT_EQ(source.count(), static_cast<long long>(points.size()));
    } catch (const cli::FatalError &e) {
        error = e.message();
    }
    // Points taken before a refusal stay in the result, so callers look at the error first.
    return points;
}

} // namespace

TEST(CliCsv, StreamedPointFileReadsAsTheWholeFile)
{
    // The encoder writes its mark at the start of its output, so each one encodes a single case.
    QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    const QString chinese = QStringLiteral("拱顶,1,2\r\n\r\n测点,3,4\r边墙,5,6");
    // Cases with a zero byte give their length, or they would be cut short there. The literal with
    // two marks is split before "a" because that letter would be read as part of the hex escape.
    const QList<std::pair<const char *, QByteArray>> cases = {
        {"marks, comments, every line end", "\xEF\xBB\xBF# c\n  # c\n\nP1, 1 , 2\r\n,3,4\r\"x, \"\"y\"\"\",5,6,,\n"},
        {"GB18030 without a mark", survey::EncodeGb18030(chinese)},
        {"GB18030 with its mark", "\x84\x31\x95\x33" + survey::EncodeGb18030(chinese)},
        {"UTF-8 without a mark", chinese.toUtf8()},
        {"UTF-16, little end first", le.encode(chinese)},
        {"UTF-16, big end first", be.encode(chinese)},
        // The whole text is not UTF-8, so the first line is GB18030 too.
        {"a UTF-8 line before a GB18030 one", QStringLiteral("点,1,2\n").toUtf8() + survey::EncodeGb18030(chinese)},
        {"a lone CR at the end, CR CR LF", "a,1,2\r\r\nb,3,4\r"},
        {"nothing but blanks", "\n \r\n"},
        {"a cut-off GB18030 character before a break", "a,1,\xE0\x34\r\nb,3,4\xE0\nc,5,\x81\x30"},
        {"a UTF-8 mark on a later line", "a,1,2\r\n\xEF\xBB\xBF"},
        {"two UTF-8 marks", "\xEF\xBB\xBF\xEF\xBB\xBF" "a,1,2\n"},
        {"UTF-16 that ends in half a code unit", QByteArray("\xFE\xFF\0\r3", 5)},
        {"a broken line at the end", "a,1,2\nb,3,4\nc,5\n"},
        {"a zero byte", QByteArray("a,1,2\nb,\0,4\n", 12)},
    };
    for (const auto &[name, bytes] : cases) {
        QString wholeError, streamError;
        std::vector<cli::PointRecord> whole;
        try {
            whole = cli::ParsePoints(bytes, 2, "test");
        } catch (const cli::FatalError &e) {
            wholeError = e.message();
        }
        const auto streamed = StreamPoints(bytes, 2, streamError);
        // The whole reading is given the name "test" and the streamed one a path, so only the fact
        // of a refusal is compared, not its wording.
        EXPECT_EQ(streamError.isEmpty(), wholeError.isEmpty()) << name << ": " << streamError.toStdString();
        if (!wholeError.isEmpty())
            continue;
        ASSERT_EQ(streamed.size(), whole.size()) << name;
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(streamed[i].line, whole[i].line) << name;
            EXPECT_EQ(streamed[i].name, whole[i].name) << name;
            EXPECT_EQ(streamed[i].coords, whole[i].coords) << name;
        }
    }
}

// A file's first reading checks its lines without making their fields; on
// random lines of quotes, commas, blanks, hashes and zero bytes it refuses
// exactly the files the whole reading refuses, with the same message, and
// counts the points that reading gives.
TEST(CliCsv, FirstReadingRefusesWhatTheWholeReadingRefuses)
{
    // The fixed seed and the plain remainders below give the same files on every run and platform,
    // unlike the standard distributions.
    std::mt19937_64 rng(17);
    // Repeated entries are weights: of 12 bytes two are quotes and three are commas, so lines
    // often come near the expected field count.
    const char alphabet[] = {'"', '"', ',', ',', ',', ' ', '\t', 'a', '1', '#', '\0', '\n'};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    int refused = 0;
    for (int i = 0; i < 4000; ++i) {
        QByteArray bytes;
        const int length = static_cast<int>(rng() % 14);
        for (int k = 0; k < length; ++k)
            bytes += alphabet[rng() % sizeof alphabet];
        const int coordinates = i % 2 == 0 ? 2 : 3;
        QString wholeError;
        std::vector<cli::PointRecord> whole;
        try {
            // Passing the name made from the path lets the two messages be compared word for word.
            whole = cli::ParsePoints(bytes, coordinates, cli::PointSourceName(path));
        } catch (const cli::FatalError &e) {
            wholeError = e.message();
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QString firstError;
        long long counted = -1;
        try {
            // Nothing is taken from the source, so a refusal here comes from the first reading
            // alone.
            const cli::PointFile source(path, coordinates);
            counted = source.count();
        } catch (const cli::FatalError &e) {
            firstError = e.message();
        }
        ASSERT_EQ(firstError, wholeError) << QByteArray(bytes).replace('\0', "\\0").toStdString();
        if (wholeError.isEmpty()) {
            ASSERT_EQ(counted, static_cast<long long>(whole.size()));
        }
        refused += wholeError.isEmpty() ? 0 : 1;
    }
    // At least a tenth of the files must fall on either side, or the comparison would prove little
    // about refusing or about counting.
    EXPECT_GT(refused, 400);
    EXPECT_LT(refused, 3600);
}

TEST(CliCsv, OverlongPointLineIsRefusedByItsNumber)
{
    QString error;
    StreamPoints("a,1,2\n" + QByteArray(cli::MaxPointLineBytes + 1, '7') + "\n", 2, error);
    EXPECT_TRUE(error.contains(QStringLiteral("line 2: longer than 64 KB"))) << error.toStdString();
    // StreamPoints sets the error only on a refusal, so the old text would otherwise linger.
    error.clear();
    // A line of exactly the limit passes the length check and fails later, having one field where
    // a name and two coordinates make three.
    StreamPoints("a,1,2\n" + QByteArray(cli::MaxPointLineBytes, '7'), 2, error);
    EXPECT_TRUE(error.contains(QStringLiteral("line 2: expected 3 fields"))) << error.toStdString();
}
