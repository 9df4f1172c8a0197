#pragma once
// Every window built as at start-up, answering dialogs from a script.
#include "tests/gui/fakecad.h"
#include "tests/gui/fakedialogservice.h"
#include "tests/gui/fakespreadsheet.h"
#include "app/windowregistry.h"

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override { CreateWindows(dialogs, spreadsheet, cad); }
    void TearDown() override { DestroyWindows(); }

    // Runs `inside` once the next modal loop has started (the converter dialog).
    static void WhenModal(std::function<void()> inside)
    {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(inside));
    }

    FakeDialogService dialogs;
    FakeSpreadsheet spreadsheet;
    FakeCad cad;
};
