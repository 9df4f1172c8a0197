/*
 * Checks the writing, reading and querying of drawings, mostly through real DXF files in temporary
 * folders that each test creates for itself. A written drawing is examined as raw bytes, which
 * fixes what other programs will see, and read back through ReadDxf, which fixes what survives the
 * round trip. Hand-built DXF texts feed the reader with older and newer formats and with broken
 * input. The remaining tests need no files and cover the code page conversion, the user coordinate
 * system, and the snapping and extents of a drawing. The tests share no state and can run in any
 * order.
 */
#include "automation/codepage936.h"
#include "automation/dxffile.h"
#include "automation/layereddxf.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace automation;

namespace {

// A file that cannot be opened gives empty bytes, not a failure. The checks that something is
// contained catch that; a check that something is absent would pass.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE returns from this helper only, so the calling test goes on after a failure. The file
// is closed on return, so a reader opened afterwards sees all the bytes.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Group code / value pairs of a DXF text, lines joined by "\n".
QByteArray Dxf(std::initializer_list<std::pair<int, const char *>> pairs)
{
    // Codes are unpadded and lines end in a bare newline, where the writer pads codes to three
    // columns and ends lines with CR LF, so the reader meets both layouts. {0, "LINE"} becomes 0,
    // newline, LINE, newline. Values are appended as raw bytes, which lets a test choose their
    // encoding.
    QByteArray text;
    for (const auto &[code, value] : pairs)
        text += QByteArray::number(code) + "\n" + value + "\n";
    return text;
}

} // namespace

TEST(DxfFile, WrittenDrawingReadsBackWithItsEntitiesAndChineseTexts)
{
    Drawing drawing;
    // The second line has coordinates of survey size with decimals and heights other than zero.
    // The comparison below allows no tolerance, so a writer that rounds or drops z fails.
    drawing.lines = {{{0, 0, 0}, {100.125, 50, 0}}, {{404485.53, 598090.754, 1.5}, {404495.53, 598100.754, 2}}};
    drawing.polylines = {{{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true}};
    drawing.points = {{5.5, 6.5, 0}};
    drawing.texts = {{QStringLiteral("K0+101 坐标计算完成"), {5.5, 6.5, 0}, 5, 0},
                     {QStringLiteral("62°19′16.7″"), {-3, 4, 0}, 2.5, 30},
                     {QStringLiteral("Ä 😀"), {1, 1, 0}, 1, 0},
                     {QStringLiteral("two\nlines"), {2, 2, 0}, 1, 0}};
    drawing.ucs = {10, 20, 30};

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("图形.dxf"));
    WriteDxf(drawing, path);

    const QByteArray bytes = Bytes(path);
    // AC1015 is the AutoCAD 2000 format, from before texts became UTF-8, so the code page named
    // next decides how the text bytes are read.
    EXPECT_TRUE(bytes.contains("$ACADVER\r\n  1\r\nAC1015\r\n"));
    EXPECT_TRUE(bytes.contains("$DWGCODEPAGE\r\n  3\r\nANSI_936\r\n"));
    // The Chinese text is stored in code page 936, not UTF-8.
    EXPECT_TRUE(bytes.contains(QByteArray("K0+101 ") + "\xD7\xF8\xB1\xEA\xBC\xC6\xCB\xE3\xCD\xEA\xB3\xC9"));
    EXPECT_FALSE(bytes.contains(QStringLiteral("坐标").toUtf8()));
    // Characters the code page lacks are escaped.
    EXPECT_TRUE(bytes.contains("\\U+00C4 \\U+D83D\\U+DE00"));
    // The text style names its font and the Chinese big font, so the CAD
    // program can show the GBK texts.
    EXPECT_TRUE(bytes.contains("  2\r\nStandard\r\n 70\r\n0\r\n"));
    EXPECT_TRUE(bytes.contains("  3\r\ntxt.shx\r\n  4\r\ngbcbig.shx\r\n"));
    // Lines, texts and points each on a layer of its own.
    for (const char *layer : {"LINES", "TEXTS", "POINTS"})
        EXPECT_TRUE(bytes.contains(QByteArray("AcDbEntity\r\n  8\r\n") + layer + "\r\n")) << layer;

    const Drawing back = ReadDxf(path);
    // Asserted, not just expected: the indexing that follows would run past the end of a shorter
    // list.
    ASSERT_EQ(back.lines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back.lines[i].start, drawing.lines[i].start) << i;
        EXPECT_EQ(back.lines[i].end, drawing.lines[i].end) << i;
    }
    ASSERT_EQ(back.polylines.size(), 1);
    EXPECT_TRUE(back.polylines[0].closed);
    EXPECT_EQ(back.polylines[0].vertices, drawing.polylines[0].vertices);
    EXPECT_EQ(back.points, drawing.points);
    ASSERT_EQ(back.texts.size(), 4);
    EXPECT_EQ(back.texts[0].text, drawing.texts[0].text);
    EXPECT_EQ(back.texts[0].insertion, drawing.texts[0].insertion);
    EXPECT_EQ(back.texts[0].height, 5);
    EXPECT_EQ(back.texts[1].text, drawing.texts[1].text);
    EXPECT_NEAR(back.texts[1].rotation, 30, 1e-9);
    // The emoji went out as two escapes, D83D and DE00, so the reader must join the surrogate pair
    // again.
    EXPECT_EQ(back.texts[2].text, drawing.texts[2].text);
    // The one text that does not come back as it was: a TEXT entity holds a single line, so the
    // line break is written as a blank.
    EXPECT_EQ(back.texts[3].text, QStringLiteral("two lines"));
    EXPECT_NEAR(back.ucs.originX, 10, 1e-12);
    EXPECT_NEAR(back.ucs.originY, 20, 1e-12);
    EXPECT_NEAR(back.ucs.rotation, 30, 1e-9);
}

// The file is written a piece at a time; its bytes are those of the drawing
// laid out whole, over several pieces, every kind of entity and layers that
// take turns (each name encoded once).
TEST(LayeredDxf, FileWrittenInPiecesHoldsTheWholeDrawingsBytes)
{
    automation::LayeredDrawing d;
    d.layers = {{QStringLiteral("超挖合格"), 3}, {QStringLiteral("欠挖超限"), 1}, {QStringLiteral("plain"), 7}};
    // Gives 40000 points, 8000 texts and 413 lines. Taking the layer by i % 3 changes it from each
    // point to the next, and the coordinates vary in length, so the seams between pieces fall at
    // many different places.
    for (int i = 0; i < 40000; ++i) {
        const QString layer = d.layers[i % 3].name;
        d.points.append({layer, {i * 0.001, 1e6 + i / 7.0, -i * 1e-9}});
        if (i % 5 == 0)
            d.texts.append({layer, QStringLiteral("超%1").arg(i), {i * 0.5, 3.0, 0}, 0.05, static_cast<double>(i % 90)});
        if (i % 97 == 0)
            d.lines.append({layer, {0, 0, 0}, {i * 1.0, 2.0, 0}});
    }
    d.polylines.append({QString(), {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, true, 5});
    const QByteArray whole = automation::LayeredDxfBytes(d);
    // Guards the test itself: a drawing of less than 3 MiB could fit into too few pieces to show a
    // fault at a seam.
    ASSERT_GT(whole.size(), 3 << 20);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.dxf"));
    automation::WriteLayeredDxf(d, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // EXPECT_TRUE on the comparison keeps a failure from printing megabytes of both byte arrays,
    // as EXPECT_EQ would.
    EXPECT_TRUE(f.readAll() == whole);
}

TEST(DxfFile, ReadsOnlyModelSpaceAndDecodesByTheFilesCodePage)
{
    QTemporaryDir dir;
    // An R12 file without code page (read as 936), a block definition, a
    // paper-space line, %% codes and an MTEXT with formatting.
    const QByteArray r12 = Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
                                {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"},
                                {10, "0"}, {20, "0"}, {30, "0"}, {0, "LINE"}, {8, "0"}, {10, "9"}, {20, "9"},
                                {11, "8"}, {21, "8"}, {0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"},
                                {0, "SECTION"}, {2, "ENTITIES"},
                                {0, "LINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {11, "3"}, {21, "4"}, {31, "0"},
                                {0, "LINE"}, {8, "0"}, {67, "1"}, {10, "7"}, {20, "7"}, {11, "6"}, {21, "6"},
                                {0, "TEXT"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2.5"}, {1, "\xD7\xAE\xBA\xC5 45%%d"},
                                {0, "MTEXT"}, {8, "0"}, {10, "2"}, {20, "2"}, {40, "3"},
                                {1, "{\\fSimSun|b0;\xB1\xB8\xD7\xA2}\\P\\U+4E8C"},
                                {0, "ENDSEC"}, {0, "EOF"}});
    const QString r12Path = dir.filePath(QStringLiteral("r12.dxf"));
    Write(r12Path, r12);
    const Drawing old = ReadDxf(r12Path);
    // The file holds three LINEs. The one inside the block definition and the one whose group 67
    // is 1, which marks paper space, must stay out.
    ASSERT_EQ(old.lines.size(), 1);
    EXPECT_EQ(old.lines[0].start, (CadPoint{1, 2, 0}));
    EXPECT_EQ(old.lines[0].end, (CadPoint{3, 4, 0}));
    ASSERT_EQ(old.texts.size(), 2);
    EXPECT_EQ(old.texts[0].text, QStringLiteral("桩号 45°"));
    // The braces and the font change vanish, \P becomes a line break and \U+4E8C the character it
    // names, while the bytes between them are decoded as code page 936.
    EXPECT_EQ(old.texts[1].text, QStringLiteral("备注\n二"));
    EXPECT_EQ(old.texts[1].height, 3);

    // From AutoCAD 2007 on, texts are UTF-8 whatever the code page says.
    const QByteArray utf8 = Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1021"}, {9, "$DWGCODEPAGE"},
                                 {3, "ANSI_936"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"},
                                 {8, "0"}, {10, "1"}, {20, "1"}, {40, "1"}, {1, "\xE6\xA1\xA9\xE5\x8F\xB7"},
                                 {0, "ENDSEC"}, {0, "EOF"}});
    const QString utf8Path = dir.filePath(QStringLiteral("2007.dxf"));
    Write(utf8Path, utf8);
    const Drawing newer = ReadDxf(utf8Path);
    ASSERT_EQ(newer.texts.size(), 1);
    // The header names ANSI_936, but the bytes are UTF-8; reading them by the code page would give
    // other characters. The version has to win.
    EXPECT_EQ(newer.texts[0].text, QStringLiteral("桩号"));

    const QString junk = dir.filePath(QStringLiteral("junk.dxf"));
    Write(junk, "hello");
    // Content that is no DXF and a file that does not exist raise the same exception type, so a
    // caller needs one handler for both.
    EXPECT_THROW(ReadDxf(junk), AutomationError);
    EXPECT_THROW(ReadDxf(dir.filePath(QStringLiteral("missing.dxf"))), AutomationError);
}

TEST(CodePage936, EncodesOnlyWhatTheCodePageHolds)
{
    EXPECT_EQ(ToCodePage936(U'A'), QByteArray("A"));
    EXPECT_EQ(ToCodePage936(U'桩'), QByteArray("\xD7\xAE"));
    EXPECT_EQ(ToCodePage936(U'°'), QByteArray("\xA1\xE3"));
    // An empty result, not a substitute such as a question mark, marks a character the page lacks.
    // That lets a caller tell it apart and escape it.
    EXPECT_TRUE(ToCodePage936(U'Ä').isEmpty());
    EXPECT_TRUE(ToCodePage936(U'😀').isEmpty());
    EXPECT_EQ(FromCodePage936("\xD7\xAE\xBA\xC5"), QStringLiteral("桩号"));
}

// The rotation is in degrees, counter-clockwise from the world X axis, and the origin is taken off
// before turning. In the 30 degree case, user (10, 0) lies 10 cos 30 = 8.66 and 10 sin 30 = 5 from
// the origin (100, 200), at world (108.66, 205).
TEST(UserCoordinateSystem, TranslatesBetweenWorldAndUser)
{
    const struct {
        const char *name;
        UserCoordinateSystem ucs;
        CadPoint world;
        CadPoint user;
    } cases[] = {
        {"world", {}, {15.5, 26.5, 1}, {15.5, 26.5, 1}},
        {"shifted", {10, 20, 0}, {15.5, 26.5, 1}, {5.5, 6.5, 1}},
        {"turned 90", {0, 0, 90}, {0, 10, 0}, {10, 0, 0}},
        {"shifted and turned 30", {100, 200, 30}, {100 + 10 * std::sqrt(3.0) / 2, 200 + 5, 0}, {10, 0, 0}},
        {"turned -45", {1, 1, -45}, {1 + std::sqrt(0.5), 1 + std::sqrt(0.5), 0}, {0, 1, 0}},
    };
    for (const auto &c : cases) {
        const CadPoint user = c.ucs.toUser(c.world);
        EXPECT_NEAR(user.x, c.user.x, 1e-9) << c.name;
        EXPECT_NEAR(user.y, c.user.y, 1e-9) << c.name;
        EXPECT_EQ(user.z, c.user.z) << c.name;
        // Starts from the expected user point, not the one just computed, so errors in the two
        // directions cannot cancel out.
        const CadPoint world = c.ucs.toWorld(c.user);
        EXPECT_NEAR(world.x, c.world.x, 1e-9) << c.name;
        EXPECT_NEAR(world.y, c.world.y, 1e-9) << c.name;
    }
}

TEST(Drawing, SnapsToTheNearestEndPointOrInsertionWithinTolerance)
{
    Drawing drawing;
    drawing.lines = {{{0, 0, 0}, {10, 0, 0}}};
    drawing.polylines = {{{{20, 20, 0}, {30, 20, 0}}, false}};
    drawing.points = {{5, 5, 1}};
    drawing.texts = {{QStringLiteral("A"), {-5, 3, 0}, 1, 0}};

    // The asked position is 0.2 and 0.1 off the line's end, a distance of about 0.22 and so within
    // 0.5. The result is the stored point itself, not the position asked for.
    EXPECT_EQ(drawing.nearestSnapPoint(9.8, 0.1, 0.5), (CadPoint{10, 0, 0}));
    EXPECT_EQ(drawing.nearestSnapPoint(29.9, 20, 0.5), (CadPoint{30, 20, 0}));
    // Only x and y are searched, but the point found brings its own z of 1.
    EXPECT_EQ(drawing.nearestSnapPoint(5.2, 4.9, 0.5), (CadPoint{5, 5, 1}));
    EXPECT_EQ(drawing.nearestSnapPoint(-5, 3.3, 0.5), (CadPoint{-5, 3, 0}));
    // The middle of a line is no snap point; nothing within tolerance is nothing.
    EXPECT_FALSE(drawing.nearestSnapPoint(5, 0, 0.5));
    // 0.6 from the line's end at (10, 0), just beyond the tolerance.
    EXPECT_FALSE(drawing.nearestSnapPoint(10.6, 0, 0.5));
    // Of two candidates the nearer wins.
    drawing.points.append(CadPoint{10.3, 0, 0});
    // The line's end is 0.2 away and the new point 0.1. Both are within tolerance, so stopping at
    // the first match could return the wrong one.
    EXPECT_EQ(drawing.nearestSnapPoint(10.2, 0, 0.5), (CadPoint{10.3, 0, 0}));

    // The text's insertion point sets the left edge and the polyline the right and the largest y,
    // so entities of different kinds must all be counted.
    const QRectF extents = *drawing.extents();
    EXPECT_EQ(extents.left(), -5);
    EXPECT_EQ(extents.right(), 30);
    EXPECT_EQ(extents.top(), 0);    // QRectF's top is the smallest y
    EXPECT_EQ(extents.bottom(), 20);
    // An empty drawing has no extents rather than a rectangle of size zero, so callers must test
    // the result before using it.
    EXPECT_FALSE(Drawing().extents());
}
