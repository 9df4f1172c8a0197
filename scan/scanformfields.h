#pragma once
// The parts the windows that read scan files share: the fields that say how
// a point file is read (its separator, the columns of name, X, Y and Z and
// the header lines to skip) and a table model filled with texts.
#include "core/tunnel/scanpoints.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QSpinBox;
class QStandardItemModel;

// A column's spin box, 1-based; with minimum 0 its 0 reads "无" (no such column).
QSpinBox *ScanColumnBox(const QString &name, int minimum);
// The count of header lines to skip, 0 and up.
QSpinBox *ScanSkipLinesBox(const QString &name);
// 逗号, 空格, 制表符, 分号.
QComboBox *ScanSeparatorBox(const QString &name);

// The fields of one file's format, made by the functions above.
struct ScanFormatFields {
    QComboBox *separator;
    QSpinBox *name;
    QSpinBox *x;
    QSpinBox *y;
    QSpinBox *z;
    QSpinBox *skipLines;
    survey::ScanFormat format() const;
    void show(const survey::ScanFormat &format) const;
};

// The model's rows replaced by these texts, right-aligned, under the header.
void FillTextModel(QStandardItemModel &model, const QStringList &header, const QList<QStringList> &rows);
