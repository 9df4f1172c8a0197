/*
 * Builds the input widgets for a point file's format and carries values between them and a
 * ScanFormat, and fills a table model with texts. Columns count from 1 on screen and from 0 in the
 * format, so reading subtracts one and showing adds it back. The separator goes by its position in
 * the list.
 */
#include "scan/scanformfields.h"

#include <QComboBox>
#include <QSpinBox>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Columns the user may pick from, and header lines at the most.
constexpr int kMostColumns = 64;
constexpr int kMostSkipLines = 1000;

// In the order of ScanSeparatorBox's entries.
const survey::ScanSeparator kSeparators[] = {survey::ScanSeparator::Comma, survey::ScanSeparator::Blanks,
                                             survey::ScanSeparator::Tab, survey::ScanSeparator::Semicolon};

} // namespace

QSpinBox *ScanColumnBox(const QString &name, int minimum)
{
    auto *s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(minimum, kMostColumns);
    // Qt shows the special text in place of the minimum value, here 0, which format() then turns
    // into column -1.
    if (minimum == 0)
        s->setSpecialValueText(QStringLiteral("无"));
    return s;
}

QSpinBox *ScanSkipLinesBox(const QString &name)
{
    auto *s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(0, kMostSkipLines);
    return s;
}

QComboBox *ScanSeparatorBox(const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->addItems({QStringLiteral("逗号"), QStringLiteral("空格"), QStringLiteral("制表符"), QStringLiteral("分号")});
    return box;
}

survey::ScanFormat ScanFormatFields::format() const
{
    survey::ScanFormat f;
    // A combo box without a selection has index -1; the clamp makes that 0, the comma, so the
    // array is not read out of bounds.
    f.separator = kSeparators[std::clamp(separator->currentIndex(), 0, static_cast<int>(std::size(kSeparators)) - 1)];
    f.columns = {name->value() - 1, x->value() - 1, y->value() - 1, z->value() - 1};
    f.skipLines = skipLines->value();
    return f;
}

void ScanFormatFields::show(const survey::ScanFormat &f) const
{
    // A separator that is not in the table leaves the box as it was.
    for (int i = 0; i < static_cast<int>(std::size(kSeparators)); ++i)
        if (kSeparators[i] == f.separator)
            separator->setCurrentIndex(i);
    name->setValue(f.columns.name + 1);
    x->setValue(f.columns.x + 1);
    y->setValue(f.columns.y + 1);
    z->setValue(f.columns.z + 1);
    skipLines->setValue(f.skipLines);
}

void FillTextModel(QStandardItemModel &model, const QStringList &header, const QList<QStringList> &rows)
{
    model.clear();
    // Set after clear(), which removes the header labels along with the rows.
    model.setHorizontalHeaderLabels(header);
    for (const QStringList &row : rows) {
        QList<QStandardItem *> items;
        for (const QString &text : row) {
            auto *item = new QStandardItem(text);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items.append(item);
        }
        // The model takes ownership of the items, so they are not deleted here.
        model.appendRow(items);
    }
}
