/*
 * Builds the errors of a computation and checks values before they travel on: the checked
 * functions either return a finite number or throw the ArithmeticError that fits.
 */
#include "core/base/calcerror.h"
#include <cmath>

namespace survey {

CalcError::CalcError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

ConversionError::ConversionError(const QString &text)
    : CalcError(QStringLiteral("'%1' is not a valid floating point value").arg(text)), m_text(text) {}

ConversionError::ConversionError(const QString &text, const QString &message)
    : CalcError(message), m_text(text) {}

ArithmeticError ArithmeticError::divisionByZero() { return ArithmeticError(QStringLiteral("Floating point division by zero")); }
ArithmeticError ArithmeticError::invalidOperation() { return ArithmeticError(QStringLiteral("Invalid floating point operation")); }
ArithmeticError ArithmeticError::overflow() { return ArithmeticError(QStringLiteral("Floating point overflow")); }

double checkedFinite(double v)
{
    if (std::isnan(v))
        throw ArithmeticError::invalidOperation();
    if (std::isinf(v))
        throw ArithmeticError::overflow();
    return v;
}

double checkedDivide(double a, double b)
{
    // Also true for -0. Here 5 / 0 throws divisionByZero, while 0 / 0 and NaN / 0 throw
    // invalidOperation.
    if (b == 0.0) {
        if (a == 0.0 || std::isnan(a))
            throw ArithmeticError::invalidOperation();
        throw ArithmeticError::divisionByZero();
    }
    // Finite operands can still overflow: 1e308 / 0.1 is infinite and throws overflow.
    return checkedFinite(a / b);
}

double checkedSqrt(double v)
{
    // Negated so that NaN, which fails every ordered comparison, is refused too.
    if (!(v >= 0.0))
        throw ArithmeticError::invalidOperation();
    return checkedFinite(std::sqrt(v));
}

} // namespace survey
