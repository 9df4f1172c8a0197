#pragma once
// LandXML in and out of the element, profile and equation tables.
//
//   OpenButton "打开LandXML文件" -> file dialog -> survey::OpenLandXmlFile (one
//     streaming pass; ReadProgress shows how far, Esc stops it) ->
//     survey::ListLandXmlAlignments -> AlignmentList (one line per alignment)
//   ImportButton "导入" -> survey::ImportLandXmlAlignment (the alignment picked
//     in AlignmentList, by its place: two alignments may share a name)
//     -> the element table, the equation table (断链表; emptied when the
//        file has no <StaEquation>) and the profile table when the file has a
//        design profile replaced; when road tables are given and the file has
//        designed cross-sections or superelevation, those tables too
//        (survey::ImportLandXmlRoad); ReportText lists what was imported and
//        the warnings
//   ExportButton "导出LandXML文件" -> file dialog -> survey::ExportLandXml of
//     the three tables -> the file
// A file that cannot be read or imported is reported in a "错误" box and no
// table changes.
#include "core/designdata/landxml.h"

#include <QWidget>

#include <functional>

class DialogService;
class QLabel;
class QLayout;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace survey {
class TextTable;
}

class LandXmlWindow : public QWidget {
    Q_OBJECT
public:
    // sourceNamed is told the file whose alignment now fills the element table
    // (the main window shows it in its file label).
    using SourceNamed = std::function<void(const QString &)>;
    LandXmlWindow(DialogService &dialogs, survey::TextTable &elements, survey::TextTable &profile,
                  survey::TextTable &equations, SourceNamed sourceNamed = {}, QWidget *parent = nullptr);

    // The standard cross-section and superelevation tables an import fills
    // from the file's <CrossSects> and <Superelevation>; without them the
    // import leaves the road alone.
    void setRoadTables(survey::TextTable &section, survey::TextTable &superelevation);

    void OpenClick();   // open a file and list its alignments
    void ImportClick(); // import the picked alignment
    void ExportClick(); // export the tables

    QPushButton *OpenButton;
    QLabel *FileLabel; // the open file's name
    QProgressBar *ReadProgress; // shown while a file is read
    QListWidget *AlignmentList;
    QPushButton *ImportButton;
    QPushButton *ExportButton;
    QPlainTextEdit *ReportText;

private:
    QLayout *createFileRow();
    QLayout *createAlignmentList();
    QLayout *createCommandRow();
    QPlainTextEdit *createReportText();
    // The road tables of the alignment just imported, and the report's lines.
    QStringList importRoad(const survey::LandXmlImport &alignment);

    DialogService &m_dialogs;
    survey::TextTable &m_elements;
    survey::TextTable &m_profile;
    survey::TextTable &m_equations;
    survey::TextTable *m_roadSection = nullptr;
    survey::TextTable *m_roadSuperelevation = nullptr;
    SourceNamed m_sourceNamed;
    survey::LandXmlDocument m_document; // the file last opened
    QString m_fileName;
    bool m_reading = false;
};
