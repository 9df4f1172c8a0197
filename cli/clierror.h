#pragma once
// Failures that stop a run of surveycalc-cli before or while it writes.
//
// Exit status: 0 every row written, 1 some rows left out (each named on
// standard error), 2 the run could not be done at all (FatalError).
#include <QString>
#include <stdexcept>

namespace cli {

enum ExitStatus : int { ExitSuccess = 0, ExitRowsLeftOut = 1, ExitFailure = 2 };

// A run that cannot be done: a file that cannot be read or parsed, an output
// that cannot be written. message() is the one line shown on standard error.
class FatalError : public std::runtime_error {
public:
    explicit FatalError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }
private:
    QString m_message;
};

// A command line that does not say what to do.
class UsageError : public FatalError {
public:
    using FatalError::FatalError;
};

// A text quoted in a message: control characters shown as \xNN, at most
// kQuotedTextLimit characters, so binary garbage in a file stays one line.
QString Quoted(const QString &text);
constexpr int kQuotedTextLimit = 60;

} // namespace cli
