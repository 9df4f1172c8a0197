#pragma once
// Esc stops a window's long computation.
//
// A window's long loop (a batch written to the spreadsheet, the inverse
// search) lets pending events run once per step. While a CancelKey lives, an
// Esc pressed in any window of the program is taken by it and noted; the loop
// asks pressed() after letting events run and stops there, keeping what it
// had written. Outside such a loop Esc does what it always did.
#include <QObject>
#include <QString>
#include <functional>

// What a window shows once its computation was stopped.
inline const QString CancelledText = QStringLiteral("计算已取消");

class CancelKey : public QObject {
public:
    // `onPressed`, when given, runs as Esc is taken: a window whose work runs
    // on another thread stops it at once instead of at its next look.
    explicit CancelKey(std::function<void()> onPressed = {});
    ~CancelKey() override;
    CancelKey(const CancelKey &) = delete;
    CancelKey &operator=(const CancelKey &) = delete;

    bool pressed() const { return m_pressed; }
    // Throws survey::CalcError(CancelledText) once Esc was pressed: for a loop
    // inside the core, stopped from its progress hook.
    void throwIfPressed() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_pressed = false;
    std::function<void()> m_onPressed;
};
