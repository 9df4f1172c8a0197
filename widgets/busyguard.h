#pragma once
// Keeps a long command from being started again while it runs.
//
// A command that lets pending events run (a search, a batch into the
// spreadsheet, drawing) can otherwise be clicked again, and the second run
// would start inside the first. The guard disables the command's control,
// refuses a start while the command runs, and puts the control back however
// the command ends (return or exception):
//
//     BusyGuard busy(m_button2Busy, Button2);
//     if (!busy)
//         return; // already running
#include <QPointer>
#include <QWidget>

class BusyGuard {
public:
    // `running` is the command's own flag, false while it is idle; `control`
    // (a button, may be null) is disabled for the length of the run.
    BusyGuard(bool &running, QWidget *control);
    ~BusyGuard();
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

    // False when the command was already running: this start does nothing.
    explicit operator bool() const { return m_engaged; }

private:
    bool &m_running;
    QPointer<QWidget> m_control;
    bool m_engaged = false;
    bool m_wasEnabled = true;
};
