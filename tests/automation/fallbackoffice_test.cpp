// The user's spreadsheet and CAD programs with the built-in windows standing
// in: which backend each attach lands on, where the calls then go, and when
// the change is announced.
#include "automation/fallbackoffice.h"

#include "../gui/fakecad.h"
#include "../gui/fakespreadsheet.h"

#include <gtest/gtest.h>

using namespace automation;

TEST(FallbackOffice, SpreadsheetCallsGoToTheBackendThatAttached)
{
    FakeSpreadsheet program;
    FakeSpreadsheet builtIn;
    QList<bool> announced;
    FallbackSpreadsheet sheet(program, builtIn, [&](bool standIn) { announced.append(standIn); });

    program.running = false;
    program.cannotStart = true;
    ASSERT_TRUE(sheet.attach(Attach::RunningOrStart));
    EXPECT_TRUE(sheet.usesStandIn());
    ASSERT_TRUE(sheet.setCell(1, 2, "a"));
    EXPECT_EQ(builtIn.puts(), QStringList({"1,2 a"}));
    EXPECT_TRUE(program.puts().isEmpty());

    // The user starts the spreadsheet program: the next command writes there.
    program.running = true;
    ASSERT_TRUE(sheet.attach(Attach::RunningOnly));
    EXPECT_FALSE(sheet.usesStandIn());
    ASSERT_TRUE(sheet.setCell(3, 4, "b"));
    EXPECT_EQ(program.puts(), QStringList({"3,4 b"}));
    ASSERT_TRUE(sheet.attach(Attach::RunningOnly));
    // Announced on each change only.
    EXPECT_EQ(announced, QList<bool>({true, false}));
}

TEST(FallbackOffice, CadFallsBackAndReportsTheStandInsFailure)
{
    FakeCad program;
    FakeCad builtIn;
    QList<bool> announced;
    FallbackCad cad(program, builtIn, [&](bool standIn) { announced.append(standIn); });
    program.running = false;
    program.cannotStart = true;
    ASSERT_TRUE(cad.attach(Attach::RunningOrStart));
    EXPECT_TRUE(cad.usesStandIn());
    ASSERT_TRUE(cad.addLine({0, 0, 0}, {1, 1, 0}));
    EXPECT_EQ(builtIn.lines.size(), 1);
    EXPECT_TRUE(program.lines.isEmpty());
    EXPECT_EQ(announced, QList<bool>({true}));

    builtIn.running = false;
    builtIn.cannotStart = true;
    EXPECT_FALSE(cad.attach(Attach::RunningOnly));
    EXPECT_EQ(cad.lastError(), builtIn.lastError());
    EXPECT_EQ(announced, QList<bool>({true}));
}
