/*
 * Keeps the open workbooks and their sheets and tells views by signals what changed. Ownership
 * runs through Qt parents: the collection owns its workbooks and a workbook its sheets, so the
 * plain pointers in the lists stay valid until close deletes a workbook. Edits travel upwards,
 * from a sheet's edited signal to the workbook's modified flag. The setters that signal return
 * early when nothing changes.
 */
#include "automation/workbook.h"

namespace automation {

Workbook::Workbook(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

void Workbook::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged(name);
}

Worksheet *Workbook::addSheet(const QString &name)
{
    auto *sheet = new Worksheet(name, this);
    m_sheets.append(sheet);
    connect(sheet, &Worksheet::edited, this, [this] { setModified(true); });
    return sheet;
}

void Workbook::setActiveSheetIndex(int index)
{
    if (index < 0 || index >= sheetCount() || index == m_activeSheet)
        return;
    m_activeSheet = index;
    Q_EMIT activeSheetChanged(index);
}

void Workbook::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

WorkbookCollection::WorkbookCollection(QObject *parent) : QObject(parent) {}

Workbook *WorkbookCollection::newWorkbook()
{
    auto workbook = std::make_unique<Workbook>(QStringLiteral("工作簿%1").arg(++m_created));
    workbook->addSheet(QStringLiteral("Sheet1"));
    return adopt(std::move(workbook));
}

Workbook *WorkbookCollection::adopt(std::unique_ptr<Workbook> workbook)
{
    Workbook *added = workbook.release();
    added->setParent(this);
    if (added->sheetCount() == 0)
        added->addSheet(QStringLiteral("Sheet1"));
    // The workbook is listed before the signals go out, since setActiveWorkbook ignores one that
    // is not in the list; a view hears of it before it becomes active.
    m_workbooks.append(added);
    Q_EMIT workbookAdded(added);
    setActiveWorkbook(added);
    return added;
}

void WorkbookCollection::close(Workbook *workbook)
{
    if (!m_workbooks.contains(workbook))
        return;
    Q_EMIT workbookClosing(workbook);
    m_workbooks.removeOne(workbook);
    if (m_active == workbook) {
        m_active = nullptr;
        setActiveWorkbook(m_workbooks.isEmpty() ? nullptr : m_workbooks.last());
        // setActiveWorkbook(nullptr) returned early, because m_active was already null, so the
        // signal is sent here once the last workbook is gone.
        if (!m_active)
            Q_EMIT activeWorkbookChanged(nullptr);
    }
    delete workbook;
}

void WorkbookCollection::setActiveWorkbook(Workbook *workbook)
{
    if (workbook == m_active || (workbook && !m_workbooks.contains(workbook)))
        return;
    m_active = workbook;
    Q_EMIT activeWorkbookChanged(workbook);
}

} // namespace automation
