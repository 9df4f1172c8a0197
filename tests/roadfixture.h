#pragma once
// What the road and slope staking tests share: a table typed from its header
// and rows, the message a computation fails with, and a line without station
// equations.
#include "core/base/calcerror.h"
#include "core/files/texttable.h"
#include "core/stations/stationequations.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace roadfixture {

inline std::unique_ptr<survey::TextTable> Table(const QStringList &header, const QList<QStringList> &rows)
{
    auto t = std::make_unique<survey::TextTable>(static_cast<int>(header.size()), 1 + static_cast<int>(rows.size()));
    t->setRowTexts(0, header);
    for (int i = 0; i < rows.size(); ++i)
        t->setRowTexts(i + 1, rows[i]);
    return t;
}

// The CalcError's message, or "(no failure)" when the call succeeds.
inline QString FailureOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const survey::CalcError &e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

inline const survey::StationEquations kNoEquations;

} // namespace roadfixture
