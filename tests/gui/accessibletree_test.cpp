// What a screen reader finds in every window, read through the accessibility
// interfaces as assistive technology reads them: each menu lists its items,
// each drop-down list its entries, each labelled field carries its label's
// name. Accessibility is switched on before the windows are built, as a
// running screen reader does, so that interfaces made while a window is being
// built (a drop-down made without a parent is a window until it is placed)
// are the ones checked.
#include "tests/gui/windowsfixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

class AccessibleTree : public WindowsTest {
protected:
    void SetUp() override
    {
        QAccessible::setActive(true);
        WindowsTest::SetUp();
    }
    void TearDown() override
    {
        WindowsTest::TearDown();
        QAccessible::setActive(false);
    }
};

// A text as assistive technology is given it: a mnemonic's '&' dropped, "&&" read as '&'.
QString Spoken(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

QString Describe(QObject *object)
{
    QString name = object->objectName();
    if (auto *w = qobject_cast<QWidget *>(object))
        name += QStringLiteral(" in ") + w->window()->objectName();
    return QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ') + name;
}

// The objects behind every interface reachable from `a` through its children.
// The cells of tables are not entered: a table is read by its own interface.
void Walk(QAccessibleInterface *a, QSet<QObject *> &reached, int depth = 0)
{
    constexpr int kDeepest = 40; // far deeper than any window's nesting
    if (!a || depth > kDeepest)
        return;
    if (QObject *o = a->object())
        reached.insert(o);
    if (a->role() == QAccessible::Table)
        return;
    for (int i = 0; i < a->childCount(); ++i)
        Walk(a->child(i), reached, depth + 1);
}

// The texts of the list entries below a combo box's interface.
QStringList ListEntries(QAccessibleInterface *a, int depth = 0)
{
    QStringList out;
    if (!a || depth > 4)
        return out;
    for (int i = 0; i < a->childCount(); ++i) {
        QAccessibleInterface *c = a->child(i);
        if (!c)
            continue;
        if (c->role() == QAccessible::ListItem)
            out.append(c->text(QAccessible::Name));
        else
            out.append(ListEntries(c, depth + 1));
    }
    return out;
}

void CheckMenu(QMenu *menu)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(a, nullptr) << Describe(menu).toStdString();
    EXPECT_EQ(a->role(), QAccessible::PopupMenu) << Describe(menu).toStdString();
    QStringList expected;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            expected.append(Spoken(action->text()));
    QStringList items;
    for (int i = 0; i < a->childCount(); ++i)
        if (QAccessibleInterface *c = a->child(i); c && c->role() != QAccessible::Separator)
            items.append(c->text(QAccessible::Name));
    EXPECT_FALSE(expected.isEmpty()) << Describe(menu).toStdString();
    EXPECT_EQ(items, expected) << Describe(menu).toStdString();
}

void CheckComboBox(QComboBox *box)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(a, nullptr) << Describe(box).toStdString();
    EXPECT_EQ(a->role(), QAccessible::ComboBox) << Describe(box).toStdString();
    QStringList expected;
    for (int i = 0; i < box->count(); ++i)
        expected.append(box->itemText(i));
    EXPECT_EQ(ListEntries(a), expected) << Describe(box).toStdString();
}

void CheckLabelledField(QLabel *label)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(label->buddy());
    ASSERT_NE(a, nullptr) << Describe(label->buddy()).toStdString();
    // A field with two labels (its name, and a unit such as "度" after it)
    // is named by one of them; a name the window gave it stands first.
    QStringList names;
    if (!label->buddy()->accessibleName().isEmpty())
        names.append(label->buddy()->accessibleName().trimmed());
    for (QLabel *other : label->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (other->buddy() == label->buddy())
            names.append(Spoken(other->text()).trimmed());
    const QString name = a->text(QAccessible::Name).trimmed();
    EXPECT_TRUE(names.contains(name))
        << Describe(label->buddy()).toStdString() << ": '" << name.toStdString() << "' for '"
        << label->text().toStdString() << "'";
}

TEST_F(AccessibleTree, MenusListTheirItemsListsTheirEntriesFieldsTheirLabels)
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            windows.append(w);
    ASSERT_GE(windows.size(), 20);
    // The newest windows are among them.
    QStringList names;
    for (QWidget *w : windows)
        names << w->objectName();
    for (const char *name : {"RoadPointWindow", "RoadTablesWindow", "RoadEdgeWindow", "SlopeStakeWindow",
                             "LayerThicknessWindow", "SectionAssignmentWindow"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    int menus = 0, boxes = 0, fields = 0;
    for (QWidget *window : windows) {
        QSet<QObject *> reached;
        Walk(QAccessible::queryAccessibleInterface(window), reached);
        // A menu of the menu bar is reached from the window through its item.
        if (auto *main = qobject_cast<QMainWindow *>(window); main && main->menuWidget()) {
            for (QAction *a : main->menuBar()->actions()) {
                if (a->menu()) {
                    EXPECT_TRUE(reached.contains(a->menu())) << Describe(a->menu()).toStdString();
                }
            }
        }
        for (QMenu *menu : window->findChildren<QMenu *>()) {
            CheckMenu(menu);
            ++menus;
        }
        for (QComboBox *box : window->findChildren<QComboBox *>()) {
            CheckComboBox(box);
            ++boxes;
        }
        // The road point window's 对比层位 is reached from the window and
        // labelled, with a mnemonic, by its buddy.
        if (window->objectName() == QLatin1String("RoadPointWindow")) {
            auto *layers = window->findChild<QComboBox *>(QStringLiteral("LayerBox"));
            ASSERT_NE(layers, nullptr);
            EXPECT_TRUE(reached.contains(layers));
            QStringList labels;
            for (QLabel *label : window->findChildren<QLabel *>())
                if (label->buddy() == layers)
                    labels << label->text();
            EXPECT_EQ(labels, QStringList{QStringLiteral("对比层位(&L)")});
        }
        // Qt names a drop-down by its current entry, a table by nothing,
        // and a field whose label stands in another container by nothing:
        // a label beside a field that takes its name, or a list that is
        // given its label's name, is looked at here.
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->buddy() && !qobject_cast<QComboBox *>(label->buddy())
                && (!qobject_cast<QAbstractItemView *>(label->buddy()) || qobject_cast<QListWidget *>(label->buddy()))
                && label->buddy()->parentWidget() == label->parentWidget()) {
                CheckLabelledField(label);
                ++fields;
            }
    }
    // Every window's menus, lists and labelled fields were looked at.
    EXPECT_GT(menus, 5);
    EXPECT_GE(boxes, 5);
    EXPECT_GT(fields, 20);
}

} // namespace
