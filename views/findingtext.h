#pragma once
// A continuity finding as the views list it: "第3行 起点X: 接缝错位 50.0 mm".
#include "core/continuity.h"

#include <QStringList>

namespace views {

// header: the table's header texts, for the column's name.
QString FindingText(const survey::ContinuityFinding &finding, const QStringList &header);

} // namespace views
