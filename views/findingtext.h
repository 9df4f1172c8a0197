#pragma once
// A continuity finding as the views list it: "第3行 起点X: 接缝错位 50.0 mm".
#include "core/checks/continuity.h"

#include <QStringList>

class QListWidget;

namespace views {

// header: the table's header texts, for the column's name.
QString FindingText(const survey::ContinuityFinding &finding, const QStringList &header);

// Fills a view's list: "1. 第3行 …" per finding, or "未发现问题".
void ListFindings(QListWidget &list, const survey::ContinuityFindings &findings, const QStringList &header);

// The findings of several tables in one list, numbered on: each table's
// findings after its name ("断面轮廓 Ⅴ.log：第2行 …"); "未发现问题" when none has one.
struct NamedFindings {
    QString table; // empty: the list's own table, named by nothing
    QStringList header;
    survey::ContinuityFindings findings;
};
void ListFindings(QListWidget &list, const QList<NamedFindings> &tables);

} // namespace views
