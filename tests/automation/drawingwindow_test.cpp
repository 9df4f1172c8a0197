/*
 * Drives the drawing window through simulated mouse, wheel and keyboard input and checks what
 * comes back through the CAD interface on top of it. A pick blocks its caller until the user
 * answers, so a test queues the answer with WhenPicking first and then starts the pick, whose wait
 * delivers it. The fixture's window, its drawing and the CAD object work on the same data: what is
 * added through one is seen through the others. File names and yes/no answers are queued in the
 * fake dialog service before the command that asks for them.
 */
#include "automation/dxffile.h"
#include "office/builtincad.h"
#include "office/drawingcanvas.h"
#include "office/drawingwindow.h"
#include "widgets/officecalls.h"
#include "tests/gui/fakecad.h"
#include "tests/gui/fakedialogservice.h"

#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace automation;

namespace {

// Runs `answer` once the next pick waits for the user.
void WhenPicking(DrawingWindow &window, std::function<void()> answer)
{
    // The lambda has to disconnect itself, but the connection handle exists only once connect has
    // returned. The shared pointer lets the lambda hold a slot that is filled afterwards and that
    // outlives this function.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&window, &DrawingWindow::pointRequested, &window, [connection, answer] {
        // Disconnecting first makes the answer serve one pick. A later pick in the same test needs
        // its own WhenPicking call.
        QObject::disconnect(*connection);
        // A zero timer fires when the event loop next runs, after the signal's emitter has gone on
        // to wait. Answering right here would click before the pick is ready for it.
        QTimer::singleShot(0, answer);
    });
}

// Takes world coordinates, not user ones. Rounding to whole pixels can move the position by up to
// half a pixel on either axis, so a click here hits a world point exactly only if the pick snaps.
QPoint ScreenOf(const DrawingWindow &window, double x, double y)
{
    return window.canvas()->toScreen(x, y).toPoint();
}

} // namespace

// Gives each test a shown window with three known entities in view. The first entry of each list
// comes from here, so entities a test adds start at index 1 and counts include these.
class DrawingWindowTest : public ::testing::Test {
protected:
    DrawingWindowTest() : window(dialogs), cad(window)
    {
        // The size is set before the zoom below, because the scale that turns pixels into world
        // units depends on it.
        window.resize(800, 600);
        window.show();
        // A line from (0, 0) to (100, 50), a point at (15.5, 26.5), a text at (60, 10).
        Drawing *d = window.drawing();
        d->lines.append(DrawingLine{{0, 0, 0}, {100, 50, 0}});
        d->points.append(CadPoint{15.5, 26.5, 0});
        d->texts.append(DrawingText{QStringLiteral("桩号"), {60, 10, 0}, 2.5, 0});
        // The entities went straight into the drawing's lists, so the window is told of the change
        // before the view is fitted to them.
        window.drawingChanged();
        window.zoomExtents();
    }
    // The order of these members matters: the window is constructed with the dialogs and the CAD
    // object with the window, and destruction runs the other way round.
    FakeDialogService dialogs;
    DrawingWindow window;
    BuiltInCad cad;
};

TEST_F(DrawingWindowTest, PickReturnsTheClickedPointSnappedAndInUserCoordinates)
{
    // With the origin at (10, 20) and no rotation, the world point (15.5, 26.5) is (15.5 - 10,
    // 26.5 - 20) = (5.5, 6.5) for the user.
    window.setUcs({10, 20, 0});
    QString promptShown;
    // Capturing locals by reference works because PickCadPoint below does not return before the
    // answer has run.
    WhenPicking(window, [&] {
        promptShown = window.prompt();
        // A few pixels off the point: the pick snaps onto it.
        QTest::mouseClick(window.canvas(), Qt::LeftButton, {}, ScreenOf(window, 15.5, 26.5) + QPoint(3, -2));
    });
    const CadPick pick = PickCadPoint(cad, QStringLiteral("Quorvel请你拾取第一点:"));
    EXPECT_EQ(promptShown, QStringLiteral("Quorvel请你拾取第一点:"));
    ASSERT_TRUE(pick.ok);
    // Near-exact equality holds because of the snap. Without it the result would be off by the
    // three pixels' worth of world units.
    EXPECT_DOUBLE_EQ(pick.x, 5.5);
    EXPECT_DOUBLE_EQ(pick.y, 6.5);
    EXPECT_FALSE(window.isPicking());
    // Once the pick ends, the prompt goes back to the idle one.
    EXPECT_EQ(window.prompt(), QStringLiteral("命令:"));
}

TEST_F(DrawingWindowTest, ClicksSnapToLineEndsAndTextInsertionsOnlyWithinAFewPixels)
{
    // The snapping offsets lie about 5.7, 5.8 and 6.3 pixels from their targets, the last one 20.
    // Tolerance is thus a matter of screen distance, not of world units.
    const struct {
        const char *name;
        CadPoint target;
        QPoint offset;
        bool snaps;
    } cases[] = {
        {"line start", {0, 0, 0}, {4, 4}, true},
        {"line end", {100, 50, 0}, {-5, 3}, true},
        {"text insertion", {60, 10, 0}, {2, -6}, true},
        {"too far from the line end", {100, 50, 0}, {-20, 0}, false},
    };
    for (const auto &c : cases) {
        WhenPicking(window, [&] {
            QTest::mouseClick(window.canvas(), Qt::LeftButton, {}, ScreenOf(window, c.target.x, c.target.y) + c.offset);
        });
        // getPoint gives world coordinates, unlike PickCadPoint, which gives user coordinates.
        const auto point = cad.getPoint(QStringLiteral("点:"));
        ASSERT_TRUE(point) << c.name;
        if (c.snaps) {
            EXPECT_EQ(*point, c.target) << c.name;
        } else {
            EXPECT_NE(*point, c.target) << c.name;
            // Twenty pixels to the left are 20 / scale world units, and one pixel of slack covers
            // the rounding in ScreenOf. The 20 belongs to the last row of the table, so another
            // row that must not snap needs the same offset or its own check.
            EXPECT_NEAR(point->x, c.target.x - 20 / window.canvas()->scale(), 1 / window.canvas()->scale()) << c.name;
        }
    }
}

TEST_F(DrawingWindowTest, WheelZoomsAboutTheCursorAndADragPansWithoutEndingThePick)
{
    DrawingCanvas *canvas = window.canvas();
    const QPointF cursor(200, 150);
    const CadPoint under = canvas->toWorld(cursor);
    const double scale = canvas->scale();
    // A wheel notch is 120 units, so 240 means two notches. At a factor of 1.25 each, the scale
    // grows by 1.5625.
    QWheelEvent wheel(cursor, canvas->mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    EXPECT_NEAR(canvas->scale(), scale * 1.25 * 1.25, 1e-9 * scale);
    // The world point under the cursor before the zoom must still be under it afterwards.
    EXPECT_NEAR(canvas->toWorld(cursor).x, under.x, 1e-9);
    EXPECT_NEAR(canvas->toWorld(cursor).y, under.y, 1e-9);

    // Dragging by (+40, +30) pixels moves the drawing right and down (y up).
    WhenPicking(window, [&] {
        // The world point under the press position must end up under the release position, which
        // is what makes the drawing follow the mouse.
        const CadPoint before = canvas->toWorld(QPointF(300, 300));
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(canvas, QPoint(320, 315));
        QTest::mouseMove(canvas, QPoint(340, 330));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(340, 330));
        const CadPoint after = canvas->toWorld(QPointF(340, 330));
        EXPECT_NEAR(after.x, before.x, 1e-9);
        EXPECT_NEAR(after.y, before.y, 1e-9);
        // The release after a drag does not count as a click, so the pick is still waiting.
        EXPECT_TRUE(window.isPicking());
        // Nothing else would end this pick, and getPoint below would go on waiting. Cancelling
        // makes it return no point.
        window.cancelPick();
    });
    EXPECT_FALSE(cad.getPoint(QStringLiteral("点:")));
}

TEST_F(DrawingWindowTest, EscapeRightClickClosingAndNoDrawingAllFailThePickSilently)
{
    const std::function<void()> cancels[] = {
        [&] { QTest::keyClick(window.canvas(), Qt::Key_Escape); },
        [&] { QTest::mouseClick(window.canvas(), Qt::RightButton, {}, QPoint(100, 100)); },
        [&] { window.close(); },
    };
    for (const auto &cancel : cancels) {
        // The last way of cancelling closes the window, so it is shown again at the start of each
        // round, whatever the order of the table.
        window.show();
        WhenPicking(window, cancel);
        const CadPick pick = PickCadPoint(cad, QStringLiteral("点:"));
        EXPECT_FALSE(pick.ok);
        // A failed pick leaves the coordinates at zero, so callers have to look at ok to tell it
        // from a pick at the origin.
        EXPECT_EQ(pick.x, 0);
        EXPECT_EQ(pick.y, 0);
        EXPECT_FALSE(window.isPicking());
    }
    window.closeDrawing();
    bool asked = false;
    // No answer is queued this time: without a drawing the pick must fail at once, before it asks
    // for a point. If it did wait, the test would hang.
    QObject::connect(&window, &DrawingWindow::pointRequested, &window, [&] { asked = true; });
    const CadPick pick = PickCadPoint(cad, QStringLiteral("点:"));
    EXPECT_FALSE(pick.ok);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(cad.hasActiveDocument());
    EXPECT_FALSE(cad.addLine({}, {}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(DrawingWindowTest, TypedCoordinatesAreUserCoordinatesAndASecondPickIsRefused)
{
    window.setUcs({10, 20, 90});
    bool secondRefused = false;
    WhenPicking(window, [&] {
        // Runs while the outer pick is waiting. The inner call must return at once with an error
        // text and leave the outer pick alive, as the typed input below still has to reach it.
        secondRefused = !cad.getPoint(QStringLiteral("again")) && !cad.lastError().isEmpty();
        auto *line = window.findChild<QLineEdit *>(QStringLiteral("commandLine"));
        line->setText(QStringLiteral("oops"));
        QTest::keyClick(line, Qt::Key_Return); // not a point: the pick goes on waiting
        line->setText(QStringLiteral("5.5, 6.5"));
        QTest::keyClick(line, Qt::Key_Return);
    });
    // The typed numbers are user coordinates but the result is in world coordinates. With the axes
    // turned by 90 degrees, user y runs along world -x, so the expected point is (3.5, 25.5).
    const auto world = cad.getPoint(QStringLiteral("点:"));
    EXPECT_TRUE(secondRefused);
    ASSERT_TRUE(world);
    // User (5.5, 6.5) with the x axis turned to world +y, origin (10, 20).
    EXPECT_NEAR(world->x, 10 - 6.5, 1e-12);
    EXPECT_NEAR(world->y, 20 + 5.5, 1e-12);
}

TEST_F(DrawingWindowTest, UserCoordinateSystemSetInTheWindowIsHonouredByTranslation)
{
    window.findChild<QLineEdit *>(QStringLiteral("ucsOriginX"))->setText(QStringLiteral("100"));
    window.findChild<QLineEdit *>(QStringLiteral("ucsOriginY"))->setText(QStringLiteral("200"));
    window.findChild<QLineEdit *>(QStringLiteral("ucsRotation"))->setText(QStringLiteral("90"));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("ucsApply")), Qt::LeftButton);

    // Relative to the origin (100, 200) the point lies at (0, 10). The user x axis points along
    // world +y, so that is 10 along x and 0 along y. The z value passes through unchanged.
    const auto user = cad.translateCoordinates({100, 210, 3}, CoordinateSystem::World, CoordinateSystem::User);
    ASSERT_TRUE(user);
    EXPECT_NEAR(user->x, 10, 1e-12);
    EXPECT_NEAR(user->y, 0, 1e-12);
    EXPECT_EQ(user->z, 3);
    const auto world = cad.translateCoordinates({10, 0, 0}, CoordinateSystem::User, CoordinateSystem::World);
    EXPECT_NEAR(world->x, 100, 1e-12);
    EXPECT_NEAR(world->y, 210, 1e-12);
    EXPECT_EQ(*cad.translateCoordinates({1, 2, 3}, CoordinateSystem::User, CoordinateSystem::User), (CadPoint{1, 2, 3}));

    // A rotation that is no number is reported in an error box, and the system applied before
    // stays in force as a whole.
    window.findChild<QLineEdit *>(QStringLiteral("ucsRotation"))->setText(QStringLiteral("abc"));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("ucsApply")), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(window.drawing()->ucs.rotation, 90); // unchanged

    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("ucsWorld")), Qt::LeftButton);
    EXPECT_TRUE(window.drawing()->ucs.isWorld());
}

TEST_F(DrawingWindowTest, DrawnLinesAndTextsSaveAsDxfAndOpenAgain)
{
    ASSERT_TRUE(cad.addLine({1, 2, 0}, {3, 4, 0}));
    ASSERT_TRUE(cad.addText(QStringLiteral("K0+120 备注"), {3, 4, 0}, 5));
    // A text of height zero is refused and must not be added, or the count of texts after
    // reopening would be 3.
    EXPECT_FALSE(cad.addText(QStringLiteral("x"), {0, 0, 0}, 0));
    EXPECT_TRUE(cad.update());
    EXPECT_TRUE(cad.zoomExtents());
    // The star at the end of the title marks unsaved changes, and a successful save removes it.
    EXPECT_TRUE(window.windowTitle().endsWith(u'*'));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.dxf"));
    // The fake service hands out queued names when a command asks for a file, so the name has to
    // be there before the command runs.
    dialogs.files.push_back(path);
    ASSERT_TRUE(window.saveDxfCommand());
    EXPECT_EQ(window.drawingName(), QStringLiteral("out"));
    EXPECT_FALSE(window.windowTitle().endsWith(u'*'));

    // The drawing was just saved, so no yes/no answer is queued here. Emptying it first proves
    // that what follows comes from the file.
    window.newDrawing();
    EXPECT_TRUE(window.drawing()->isEmpty());
    dialogs.files.push_back(path);
    ASSERT_TRUE(window.openDxfCommand());
    const Drawing *d = window.drawing();
    ASSERT_EQ(d->lines.size(), 2);
    EXPECT_EQ(d->lines[1].start, (CadPoint{1, 2, 0}));
    EXPECT_EQ(d->lines[1].end, (CadPoint{3, 4, 0}));
    ASSERT_EQ(d->texts.size(), 2);
    EXPECT_EQ(d->texts[1].text, QStringLiteral("K0+120 备注"));
    EXPECT_EQ(d->texts[1].height, 5);

    // A modified drawing is not thrown away without asking; "No" keeps it.
    cad.addLine({0, 0, 0}, {1, 1, 0});
    dialogs.answers.push_back(false);
    EXPECT_FALSE(window.openDxfCommand());
    // Two lines came from the file and one was added since. Three lines left means that refusing
    // kept the change.
    EXPECT_EQ(window.drawing()->lines.size(), 3);

    dialogs.clear();
    // This time the question about the unsaved line is answered with yes, so the command gets as
    // far as the missing file and reports it.
    dialogs.answers.push_back(true);
    dialogs.files.push_back(dir.filePath(QStringLiteral("missing.dxf")));
    EXPECT_FALSE(window.openDxfCommand());
    EXPECT_EQ(dialogs.shown.last().caption, QStringLiteral("错误"));
}
