#pragma once
// The parameter-table widget shared by the element table (main window), the
// profile table and the tunnel section table.
//
// A ParameterTable shows one survey::TextTable. Row 0 is the header: while the
// table has a fixed header row it is drawn as the grid's column header (left
// aligned, in the header colour, resizable by dragging); once a file of at most
// one line has taken the fixed row away (TextTable::fixedRows() == 0), row 0 is
// drawn and edited like any data row. Data rows alternate: odd rows red on the
// tooltip background, even rows green on white, one line, centred, whatever
// their selection state.
//
// The widget holds no data of its own: every computation reads the TextTable.
// Each window keeps its own buttons, edit switch and file label and calls the
// commands here; the file dialogs and every failure go through the
// DialogService handed in.
#include "widgets/dialogservice.h"

#include <QList>
#include <QTableView>

class QLabel;

namespace survey {
class TextTable;
}

class HeaderRowProxy;

class ParameterTable : public QTableView {
    Q_OBJECT
public:
    ParameterTable(survey::TextTable &table, DialogService &dialogs, QWidget *parent = nullptr);

    survey::TextTable &table() const { return *m_table; }

    // Column widths in pixels, from column 0; columns beyond the list keep the default width.
    void setColumnWidths(const QList<int> &widths);
    void setDefaultColumnWidth(int width);
    // Background of the header row.
    void setHeaderColour(const QColor &colour);

    // In-cell editing ("修改"): off at start.
    bool editing() const { return m_editing; }
    void setEditing(bool on);
    // "增加一行": one more, empty, row at the bottom.
    void addRow();
    // "清空": every row below the header emptied; header, row count and widths stay.
    void clear();

    // Dialog settings of the window's open and save commands, and the label
    // that names the file last opened ("当前打开文件:" and the file's name).
    void setFileDialogs(const FileDialogOptions &open, const FileDialogOptions &save);
    // The dialogs of one parameter file kind: filter "*.<suffix>|*.<suffix>",
    // that default suffix and proposed name; open takes existing files only,
    // save asks before replacing one.
    void setFileKind(const QString &suffix, const QString &proposedName);
    // The label that names the opened file, and the width it may take before
    // it would run under its neighbour (pixels; 0 for no limit): a longer
    // name is elided in the middle, the full path shown as its tooltip.
    void setFileLabel(QLabel *label, int maxWidth = 0)
    {
        m_fileLabel = label;
        m_fileLabelWidth = maxWidth;
    }
    // Open: asks for a file, reads all of it, and only then clears the table,
    // loads the lines and names the file in the label. Cancelled or failed
    // (reported through errorReport with the system's text), nothing changes.
    // True when a file was loaded.
    bool openFile();
    // Save: asks for a file name and writes every row, header first. A failure
    // is reported with the system's text and leaves any earlier file intact.
    // True when the file was written.
    bool saveFile();
    // The file last opened or saved, with its folder; empty before either.
    const QString &fileName() const { return m_fileName; }

    // The table row shown at a view index.
    int tableRow(const QModelIndex &viewIndex) const;
    // The view index showing a table cell (invalid for the fixed header row).
    QModelIndex viewIndex(int row, int column) const;
    // Makes a table cell the current and only selected one, scrolled into
    // view; nothing for a cell the view does not show.
    void selectCell(int row, int column);

private:
    void updateHeaderRow();

    survey::TextTable *m_table;
    DialogService &m_dialogs;
    HeaderRowProxy *m_proxy;
    QLabel *m_fileLabel = nullptr;
    int m_fileLabelWidth = 0;
    FileDialogOptions m_openOptions;
    FileDialogOptions m_saveOptions;
    bool m_editing = false;
    QString m_fileName;
};
