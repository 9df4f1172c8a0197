#pragma once
// LandXML in and out of the element and profile tables.
//
//   Button1 "打开LandXML文件" -> file dialog -> survey::OpenLandXmlFile (one
//     streaming pass; Gauge1 shows how far, Esc stops it) ->
//     survey::ListLandXmlAlignments -> ListBox1 (one line per alignment)
//   Button2 "导入" -> survey::ImportLandXmlAlignment (the alignment picked in
//     ListBox1, by its place: two alignments may share a name)
//     -> the element table (and the profile table when the file has a design
//        profile) replaced; Memo1 lists what was imported and the warnings
//   Button3 "导出LandXML文件" -> file dialog -> survey::ExportLandXml of both
//     tables -> the file
// A file that cannot be read or imported is reported in a "错误" box and no
// table changes.
#include "core/designdata/landxml.h"

#include <QWidget>

#include <functional>

class DialogService;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace survey {
class TextTable;
}

class TFormlandxml : public QWidget {
    Q_OBJECT
public:
    // sourceNamed is told the file whose alignment now fills the element table
    // (the main window shows it in its file label).
    using SourceNamed = std::function<void(const QString &)>;
    TFormlandxml(DialogService &dialogs, survey::TextTable &elements, survey::TextTable &profile,
                 SourceNamed sourceNamed = {}, QWidget *parent = nullptr);

    void Button1Click(); // open a file and list its alignments
    void Button2Click(); // import the picked alignment
    void Button3Click(); // export both tables

    QPushButton *Button1;
    QLabel *Label1;       // the open file's name
    QLabel *Label2;       // "线路"
    QListWidget *ListBox1;
    QPushButton *Button2;
    QPushButton *Button3;
    QPlainTextEdit *Memo1;
    QProgressBar *Gauge1; // shown while a file is read

private:
    DialogService &m_dialogs;
    survey::TextTable &m_elements;
    survey::TextTable &m_profile;
    SourceNamed m_sourceNamed;
    survey::LandXmlDocument m_document; // the file last opened
    QString m_fileName;
    bool m_reading = false;
};
