// The one-click excavation window across station equations: the route's
// station is the displayed one, the section outline's own station is not
// converted.
#include "tests/gui/equationchains.h"
#include "tests/gui/windowsfixture.h"
#include "app/mainwindow.h"
#include "inverse/inversewindow.h"
#include "profile/profilewindow.h"
#include "tunnel/excavationwindow.h"

#include "core/line/alignment.h"
#include "core/tunnel/tunnel.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using TunnelEquationsTest = WindowsTest;

TEST_F(TunnelEquationsTest, RouteStationIsDisplayedAndTheOutlinesIsNot)
{
    // The default point lies at internal 120, its section search on the
    // outline beyond 5 m.
    const survey::Alignment route(Form1->ElementTable());
    const survey::Alignment section(Form6->SectionTable());
    const survey::ExcavationResult plain =
        survey::RunExcavation(route, Form4->ProfileTable(), section, Form6->Edit1->text(), Form6->Edit2->text(),
                              Form6->Edit3->text());
    ASSERT_EQ(plain.routeStation, QStringLiteral("120"));
    ASSERT_GT(plain.onSection.station, 5);

    // A short chain at internal 5, so the outline's station would move if it
    // were taken for a route station: displayed = internal + 10 from there.
    survey::TextTable &t = equationWindow->EquationTable();
    t.setRowTexts(1, {QStringLiteral("5"), QStringLiteral("15"), QString(), QString()});
    Form6->Button3Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("超欠挖计算完成"));
    EXPECT_EQ(Form6->Edit6->text(), QStringLiteral("130"));
    EXPECT_EQ(Form6->Edit4->text(), plain.verdict);
    EXPECT_EQ(Form6->Edit5->text(), plain.routeOffset);
    EXPECT_EQ(Form3->Edit3->text(), plain.onSection.texts.station);
    EXPECT_EQ(Form3->Edit1->text(), plain.section.Xn);

    // A table that does not read stops the run with its own message.
    t.setCell(1, survey::EquationColumn::Ahead, QStringLiteral("abc"));
    dialogs.clear();
    Form6->Edit6->setText(QStringLiteral("-"));
    Form6->Button3Click();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("断链表第1行"))) << dialogs.texts()[0].toStdString();
    EXPECT_EQ(Form6->Edit6->text(), QStringLiteral("-"));
    EXPECT_TRUE(Form6->Button3->isEnabled());

    // Without equations every text is as before.
    t.clearData();
    Form6->Button3Click();
    EXPECT_EQ(Form6->Edit6->text(), plain.routeStation);
    EXPECT_EQ(Form3->Edit3->text(), plain.onSection.texts.station);
}

} // namespace
