#pragma once
// The topmost window layer: a window in it stays above every other window,
// the CAD program's included.
class QWidget;

namespace form {

// Puts a top-level window into the topmost layer or takes it out. A visible
// window stays visible and in place.
void SetTopmost(QWidget *window, bool on);
bool IsTopmost(const QWidget *window);

// Takes a topmost window out of its layer for the life of the guard, so that
// the message or dialog shown meanwhile is not hidden behind it, and puts it
// back whatever way the scope ends.
class TopmostPause {
public:
    explicit TopmostPause(QWidget *window);
    ~TopmostPause();
    TopmostPause(const TopmostPause &) = delete;
    TopmostPause &operator=(const TopmostPause &) = delete;

private:
    QWidget *m_window;
    bool m_wasTopmost;
};

} // namespace form
