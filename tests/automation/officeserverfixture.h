#pragma once
// Tests against the test office server (tests/automation/officeserver), an
// out-of-process COM server registered under ProgIDs of its own, which plays
// the spreadsheet and the CAD program and logs every call it receives with
// its argument types. scripts/windows registers it before the tests run and
// sets SURVEYCALC_TEST_OFFICE_SERVER; elsewhere an unregistered server skips
// these tests.
#include "automation/comdispatch.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <vector>

namespace officeservertest {

inline const QString kSpreadsheet = QStringLiteral("SurveycalcTest.Spreadsheet");
inline const QString kCad = QStringLiteral("SurveycalcTest.Cad");
inline const QString kNotRegistered = QStringLiteral("SurveycalcTest.NotRegistered");

inline bool Registered(const QString &progId)
{
    CLSID clsid;
    return SUCCEEDED(CLSIDFromProgID(reinterpret_cast<const wchar_t *>(progId.utf16()), &clsid));
}

// A list of lines as one text, which gtest shows readably when two differ.
inline std::string Lines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

inline automation::com::Variant Text(const QString &text)
{
    return automation::com::Variant::fromText(text);
}

inline automation::com::Variant Number(double value)
{
    return automation::com::Variant::fromDouble(value);
}

class OfficeServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        automation::com::EnsureComStarted();
        if (!Registered(kSpreadsheet) || !Registered(kCad)) {
            if (qEnvironmentVariableIsSet("SURVEYCALC_TEST_OFFICE_SERVER"))
                FAIL() << "the test office server is not registered";
            GTEST_SKIP() << "the test office server is not registered (scripts/windows test registers it)";
        }
        ASSERT_TRUE(m_folder.isValid());
        // A program left running by an earlier test would answer attaches
        // that should find none.
        quitRunning();
    }

    void TearDown() override { quitRunning(); }

    // Starts a program of the server, as the user starts the spreadsheet or
    // CAD program before using it, and logs its calls from here on.
    automation::com::Object start(const QString &progId)
    {
        QString error;
        auto connection = automation::com::ConnectByProgId({progId}, automation::Attach::RunningOrStart, &error);
        EXPECT_TRUE(connection) << error.toStdString();
        if (!connection)
            return {};
        EXPECT_TRUE(connection->application.call(QStringLiteral("TestReset"), {Text(logPath())}))
            << connection->application.lastError().toStdString();
        return connection->application;
    }

    // The calls logged since the last start, one a line.
    QStringList calls() const
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString logPath() const { return QDir::toNativeSeparators(m_folder.filePath(QStringLiteral("calls.log"))); }

private:
    static void quitRunning()
    {
        for (const QString &progId : {kSpreadsheet, kCad}) {
            auto running = automation::com::ConnectByProgId({progId}, automation::Attach::RunningOnly, nullptr);
            if (running)
                running->application.call(QStringLiteral("Quit"));
        }
    }

    QTemporaryDir m_folder;
};

} // namespace officeservertest
