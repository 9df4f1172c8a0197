#pragma once
// Failures of a computation. Every failure carries the text that the general
// error report shows; commands that guard themselves show their own message
// instead. No computation ever hands a NaN or an infinity to a text.
#include <QString>
#include <stdexcept>

namespace survey {

class CalcError : public std::runtime_error {
public:
    explicit CalcError(const QString &message);
    QString message() const { return m_message; }
private:
    QString m_message;
};

// A text that does not read as a number: "'%s' is not a valid floating point value".
class ConversionError : public CalcError {
public:
    explicit ConversionError(const QString &text);
    // A text refused with a message of its own, saying why (a K-text's rules).
    ConversionError(const QString &text, const QString &message);
    QString text() const { return m_text; }
private:
    QString m_text;
};

// Division by zero, an invalid operation (0/0, root of a negative) or an overflow.
class ArithmeticError : public CalcError {
public:
    using CalcError::CalcError;
    static ArithmeticError divisionByZero();
    static ArithmeticError invalidOperation();
    static ArithmeticError overflow();
};

// Numerical integration that did not settle within its attempt cap.
class ConvergenceError : public CalcError {
public:
    using CalcError::CalcError;
};

// Returns v when it is finite; otherwise throws the matching ArithmeticError.
double checkedFinite(double v);
// a / b, failing on b == 0 instead of producing an infinity or a NaN.
double checkedDivide(double a, double b);
// Square root, failing on a negative argument.
double checkedSqrt(double v);

} // namespace survey
