// The design-data and drawing windows are built with layouts: Tab walks their
// controls in a fixed order, and at any size the user gives them, down to the
// least their layout allows, no control covers another, leaves the window or
// is squeezed below its own least size, while the lists, tables and drawings
// take what the window gains.
#include "tests/gui/windowsfixture.h"

#include "design/jdwindow.h"
#include "design/landxmlwindow.h"
#include "views/planwindow.h"
#include "views/profileviewwindow.h"
#include "views/sectionviewwindow.h"
#include "widgets/parametertable.h"

#include <QApplication>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>

namespace {

using WindowLayout = WindowsTest;

// The named controls of a window that Tab reaches, in the order it reaches them.
QStringList TabChain(QWidget *window)
{
    QStringList names;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
            names.append(w->objectName());
    return names;
}

struct LayoutCase {
    const char *name;
    std::function<QWidget *()> window;
    QStringList tabOrder;
    std::function<QList<QWidget *>()> growing; // take the room a larger window gains
};

QList<LayoutCase> Cases()
{
    return {
        {"landxml", [] { return landXmlWindow; },
         {"Button1", "ListBox1", "Button2", "Button3", "Memo1"},
         [] { return QList<QWidget *>{landXmlWindow->AlignmentList, landXmlWindow->ReportText}; }},
        {"jd", [] { return jdMethodWindow; },
         {"CheckBox1", "Button1", "StringGrid1", "Edit1", "Button2", "Button3", "StringGrid2"},
         [] { return QList<QWidget *>{jdMethodWindow->JdGrid, jdMethodWindow->CurveTable}; }},
        {"plan", [] { return planWindow; },
         {"Image1", "ListBox1", "Edit1", "Edit2", "Button2", "Button1", "ComboBox1", "Button3"},
         [] { return QList<QWidget *>{planWindow->Canvas}; }},
        {"profile", [] { return profileViewWindow; },
         {"Image1", "ListBox1", "Button1", "Button2", "Button3"},
         [] { return QList<QWidget *>{profileViewWindow->Canvas}; }},
        {"section", [] { return sectionViewWindow; },
         {"Image1", "Button1", "Button2", "LayerBox"},
         [] { return QList<QWidget *>{sectionViewWindow->Canvas}; }},
    };
}

// The window's own controls (not the parts Qt builds inside a table or list),
// where they stand in the window.
QList<QPair<QWidget *, QRect>> Controls(QWidget *window)
{
    QList<QPair<QWidget *, QRect>> out;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) && w->isVisibleTo(window))
            out.append({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    return out;
}

// What is wrong with the window's controls at its present size: a control
// outside the window, below its least size, or over another.
std::string LayoutFaults(QWidget *window)
{
    QStringList faults;
    const auto controls = Controls(window);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const auto &[w, r] = controls[i];
        const QString name = w->objectName();
        if (!window->rect().contains(r))
            faults << name + QStringLiteral(" outside");
        // As a layout reckons it: a least size set on the control stands
        // before the one its style asks, and a control that ignores its
        // size in a direction has none in that direction.
        const QSize hint = w->minimumSizeHint();
        const QSizePolicy policy = w->sizePolicy();
        const auto least = [](int set, QSizePolicy::Policy p, int asked) {
            return set > 0 ? set : p == QSizePolicy::Ignored ? 0 : asked;
        };
        const int leastWidth = least(w->minimumWidth(), policy.horizontalPolicy(), hint.width());
        const int leastHeight = least(w->minimumHeight(), policy.verticalPolicy(), hint.height());
        if (r.width() < leastWidth || r.height() < leastHeight)
            faults << name + QStringLiteral(" squeezed");
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const auto &[v, s] = controls[j];
            if (!w->isAncestorOf(v) && !v->isAncestorOf(w) && r.intersects(s))
                faults << name + QStringLiteral(" over ") + v->objectName();
        }
    }
    return faults.join(QStringLiteral(", ")).toStdString();
}

TEST_F(WindowLayout, TabWalksTheControlsInTheirOrder)
{
    for (const LayoutCase &c : Cases())
        EXPECT_EQ(TabChain(c.window()), c.tabOrder) << c.name;
}

TEST_F(WindowLayout, ControlsStayClearAtEverySizeAndTheContentsGrow)
{
    // The reading gauge takes its place under the file name while a file is read.
    landXmlWindow->ReadProgress->show();
    for (const LayoutCase &c : Cases()) {
        SCOPED_TRACE(c.name);
        QWidget *window = c.window();
        window->show();
        QApplication::processEvents();
        const QSize opening = window->size();
        const auto sizes = [&] {
            QList<QSize> out;
            for (QWidget *w : c.growing())
                out.append(w->size());
            return out;
        };
        const QList<QSize> atOpening = sizes();
        EXPECT_EQ(LayoutFaults(window), "") << "opening size";

        window->resize(opening * 3 / 2);
        QApplication::processEvents();
        EXPECT_EQ(LayoutFaults(window), "") << "larger";
        const QList<QSize> larger = sizes();
        for (qsizetype i = 0; i < larger.size(); ++i) {
            EXPECT_GT(larger[i].width(), atOpening[i].width()) << c.growing()[i]->objectName().toStdString();
            EXPECT_GT(larger[i].height(), atOpening[i].height()) << c.growing()[i]->objectName().toStdString();
        }

        window->resize(1, 1); // as small as the layout lets it be
        QApplication::processEvents();
        EXPECT_LT(window->width(), opening.width());
        EXPECT_EQ(LayoutFaults(window), "") << "smallest";
        window->hide();
    }
}

} // namespace
