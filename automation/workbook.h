#pragma once
// Workbooks of the program's own spreadsheet, and the set of them that is
// open: what the built-in spreadsheet backend writes into and the workbook
// window shows, one tab per workbook.
#include "automation/worksheet.h"

#include <QList>
#include <QObject>
#include <memory>

namespace automation {

class Workbook : public QObject {
    Q_OBJECT
public:
    // A workbook without sheets; addSheet gives it its first.
    explicit Workbook(const QString &name, QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    // The file the workbook was last read from or saved to; empty for a new one.
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }

    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    Worksheet *sheet(int index) const { return m_sheets.at(index); }
    // A new empty sheet at the end; the first one added becomes the active sheet.
    Worksheet *addSheet(const QString &name);

    int activeSheetIndex() const { return m_activeSheet; }
    void setActiveSheetIndex(int index);
    Worksheet *activeSheet() const { return m_sheets.isEmpty() ? nullptr : m_sheets.at(m_activeSheet); }

    // True once a cell was written after the last save or load.
    bool isModified() const { return m_modified; }
    void setModified(bool modified);

Q_SIGNALS:
    void nameChanged(const QString &name);
    void activeSheetChanged(int index);
    void modifiedChanged(bool modified);

private:
    QString m_name;
    QString m_filePath;
    QList<Worksheet *> m_sheets;
    int m_activeSheet = 0;
    bool m_modified = false;
};

// The open workbooks of the built-in spreadsheet. It owns them; they stay
// until the user closes one or the program ends.
class WorkbookCollection : public QObject {
    Q_OBJECT
public:
    explicit WorkbookCollection(QObject *parent = nullptr);

    // A new workbook "工作簿<n>" with one empty sheet "Sheet1"; it becomes the
    // active workbook.
    Workbook *newWorkbook();
    // Takes a workbook read from a file; it becomes the active workbook.
    Workbook *adopt(std::unique_ptr<Workbook> workbook);
    // Closes and deletes a workbook; the last one left becomes active.
    void close(Workbook *workbook);

    QList<Workbook *> workbooks() const { return m_workbooks; }
    Workbook *activeWorkbook() const { return m_active; }
    void setActiveWorkbook(Workbook *workbook);

    // Asks whoever shows the workbooks to bring them to the front.
    void requestShow() { Q_EMIT showRequested(); }

Q_SIGNALS:
    void workbookAdded(automation::Workbook *workbook);
    // Sent before the workbook is deleted.
    void workbookClosing(automation::Workbook *workbook);
    void activeWorkbookChanged(automation::Workbook *workbook);
    void showRequested();

private:
    QList<Workbook *> m_workbooks;
    Workbook *m_active = nullptr;
    int m_created = 0;
};

} // namespace automation
