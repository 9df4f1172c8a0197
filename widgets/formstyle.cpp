/*
 * Builds controls with fixed pixel geometry, object names, fonts and colours, and centres, orders
 * and shows windows. The builders hand back widgets that belong to the parent passed in, so
 * callers do not delete them. Centring happens at once or, through an event filter that works a
 * single time, when the window is first shown.
 */
#include "widgets/formstyle.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>

namespace form {

QFont FormFont()
{
    QFont f(QStringLiteral("Tahoma"));
    // Pixels rather than points, so that the text keeps its proportion to the controls, which are
    // also placed in pixels.
    f.setPixelSize(11);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont CaptionLabelFont()
{
    QFont f(QStringLiteral("隶书"));
    f.setPixelSize(16);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont TableFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

void Place(QWidget *w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }

QLabel *Label(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(left, top);
    // The size is taken once, from the present text and font; a longer text set later needs
    // another adjustSize.
    l->adjustSize();
    return l;
}

QLineEdit *Edit(QWidget *parent, const QString &name, const QString &text, int left, int top, int width, int height)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setGeometry(left, top, width, height);
    // The connection below sees only later changes, so the initial text is brought to its start
    // here.
    e->setCursorPosition(0);
    // A text the program writes shows from its start: a national-grid
    // coordinate too wide for its box keeps its leading digits (the zone
    // number) in view instead of scrolling to its last ones.
    QObject::connect(e, &QLineEdit::textChanged, e, [e] {
        // A focused box that can be edited is left alone, or the cursor would jump to the front at
        // each typed character.
        if (e->isReadOnly() || !e->hasFocus())
            e->setCursorPosition(0);
    });
    return e;
}

void SetTextColour(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QGroupBox *Group(QWidget *parent, const QString &name, const QString &title, int left, int top, int width,
                 int height)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    g->setGeometry(left, top, width, height);
    // The top margin lowers the border by 6 pixels, and the title, positioned from the margin's
    // edge, then lies across it.
    g->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #a0a0a0; border-radius: 2px; margin-top: 6px; }"
                                    "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0 2px; }"));
    return g;
}

QProgressBar *Gauge(QWidget *parent, const QString &name)
{
    auto *g = new QProgressBar(parent);
    g->setObjectName(name);
    g->setTextVisible(false);
    // The bar is full at 100. No geometry is set here, so placing and showing the gauge is left to
    // the caller.
    g->setRange(0, 100);
    g->setValue(0);
    g->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; background: white; }"
                                    "QProgressBar::chunk { background: blue; }"));
    g->hide();
    return g;
}

void CentreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Without any screen the window stays where it is.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    // The frame's size is used because move() places the frame, title bar included. An 800 by 600
    // frame on a 1920 by 1040 area at the origin goes to (959 - 400, 519 - 300) = (559, 219).
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace form

QPlainTextEdit *form::NoteMemo(QWidget *parent, const QString &name, const QString &text)
{
    static const QColor lightGreen{0xcc, 0xff, 0xcc};
    auto *memo = new QPlainTextEdit(text, parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setToolTip(QStringLiteral("点击此内容，按向下箭头可看隐藏部分内容"));
    memo->setAccessibleName(QStringLiteral("说明"));
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, lightGreen);
    memo->setPalette(palette);
    return memo;
}

namespace {

// Centres its window at the first Show event, then removes itself.
class CentreOnFirstShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter's parent is the window it watches, which is what makes the cast below valid.
        if (event->type() == QEvent::Show && watched == parent()) {
            form::CentreOnScreen(static_cast<QWidget *>(watched));
            watched->removeEventFilter(this);
            // Deletion waits for the event loop, because this object's own method is still
            // running.
            deleteLater();
        }
        // The event is passed on, so the window still handles its own Show.
        return false;
    }
};

} // namespace

void form::CentreWhenFirstShown(QWidget *window)
{
    // Owned by the window, so the filter is freed with it even if the window is never shown.
    window->installEventFilter(new CentreOnFirstShow(window));
}

QLineEdit *form::LabelledEdit(QWidget *parent, QLabel *&label, const QString &labelName, const QString &labelText,
                              int left, int top, const QString &editName, const QString &text, int width)
{
    // Space between the top of a label and the top of the box under it, pixels.
    constexpr int kLabelToBox = 16;
    label = Label(parent, labelName, labelText, left, top);
    QLineEdit *edit = Edit(parent, editName, text, left, top + kLabelToBox, width);
    // A shortcut letter marked with & in the label's text moves the focus to the box.
    label->setBuddy(edit);
    return edit;
}

void form::SetTabOrder(const QList<QWidget *> &order)
{
    // Each call links one neighbour to the next, so the pairs must run from front to back: A, B, C
    // links A to B, then B to C. A list of one or none changes nothing.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void form::ShowWindow(QWidget *window)
{
    if (!window)
        return;
    // Shown first, since a hidden window cannot become the active one.
    window->show();
    window->raise();
    window->activateWindow();
}
