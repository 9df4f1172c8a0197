#pragma once
// A DialogService for tests: records every dialog shown and answers from a script.
#include "widgets/dialogservice.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <utility>

class FakeDialogService : public DialogService {
public:
    struct Shown {
        QString kind;    // "message", "box", "question", "error", "open", "save", "input"
        QString text;    // message text, question, or input prompt
        QString caption; // caption of a box, question or input dialog (empty for plain ones)
    };

    QList<Shown> shown;
    std::deque<bool> answers;               // questions: true = Yes; Yes when empty
    std::deque<QString> files;              // open and save dialogs: empty text = cancel
    std::deque<std::optional<QString>> inputs; // input dialogs: nothing = Cancel; OK with the initial text when empty

    void message(const QString &text) override { shown.append({"message", text, {}}); }
    void messageBox(QWidget *, const QString &text, const QString &caption) override
    {
        shown.append({"box", text, caption});
    }
    bool question(QWidget *, const QString &text, const QString &caption) override
    {
        shown.append({"question", text, caption});
        return pop(answers, true);
    }
    // Runs while an error report is shown, as the user (or an assistive
    // tool) could act while a real report waits for its OK.
    std::function<void()> whileErrorShown;

    void errorReport(const QString &text) override
    {
        shown.append({"error", text, {}});
        if (whileErrorShown)
            std::exchange(whileErrorShown, nullptr)(); // once: a real report is closed after that
    }
    QString openFileName(QWidget *, const FileDialogOptions &o) override
    {
        shown.append({"open", o.filter, o.proposedName});
        return pop(files, QString());
    }
    QString saveFileName(QWidget *, const FileDialogOptions &o) override
    {
        shown.append({"save", o.filter, o.proposedName});
        return pop(files, QString());
    }
    std::optional<QString> inputText(QWidget *, const QString &caption, const QString &prompt,
                                     const QString &initial) override
    {
        shown.append({"input", prompt, caption});
        if (inputs.empty())
            return initial;
        const bool ok = inputs.front().has_value();
        const QString text = ok ? *inputs.front() : QString();
        inputs.pop_front();
        if (!ok)
            return std::nullopt;
        return text;
    }

    // Texts of everything shown, in order.
    QStringList texts() const
    {
        QStringList t;
        for (const Shown &s : shown)
            t.append(s.text);
        return t;
    }
    void clear() { shown.clear(); }

private:
    template <typename T>
    static T pop(std::deque<T> &q, T fallback)
    {
        if (q.empty())
            return fallback;
        T v = q.front();
        q.pop_front();
        return v;
    }
};
