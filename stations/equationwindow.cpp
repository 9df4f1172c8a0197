/*
 * Builds the window around one in-memory table: the constructor writes the header row, hands the
 * table to BuildNotedTable and keeps the returned widgets and actions in the public members. The
 * click handlers pass their work on to those members, so they can run only once the constructor
 * has filled them. Equations() parses the same table on request; no parsed result is stored here,
 * so there is none to refresh after an edit.
 */
#include "stations/equationwindow.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"
#include "widgets/notedtable.h"
#include "widgets/tablewindowframe.h"

#include "core/files/texttable.h"
#include "core/stations/equationtable.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The note box ends at 466 + 166 = 632, which leaves a margin of 8 at the right edge.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 250;
// Empty rows under the header, ready to type into.
constexpr int kSpareRows = 3;
// In column order; the sum of 430 leaves 20 of the table width of 450 unused.
const QList<int> kColumnWidths{110, 110, 60, 150};

// Shown to the user as the rules of entry, so these lines must stay in step with what
// ReadStationEquations accepts.
const QStringList kMemoLines{
    QStringLiteral("说明："),
    QStringLiteral("每行一处断链，按里程"),
    QStringLiteral("顺序填写。"),
    QStringLiteral("里程可写米数或K1+050"),
    QStringLiteral("断链后里程大于断链前"),
    QStringLiteral("为短链，小于为长链。"),
    QStringLiteral("长链重复段的里程后加"),
    QStringLiteral("(2)表示第二次经过，"),
    QStringLiteral("或用冠号区分。"),
    QStringLiteral("表为空则不考虑断链。"),
};

} // namespace

// The table gets 1 + 3 = 4 rows: row 0 holds the header, and rows 1 to 3 are left blank.
EquationWindow::EquationWindow(DialogService &dialogs, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs),
      m_table(new survey::TextTable(survey::EquationColumn::Count, 1 + kSpareRows, this))
{
    setObjectName(QStringLiteral("EquationWindow"));
    setWindowTitle(QStringLiteral("断链表"));
    form::CentreWhenFirstShown(this);
    setFont(form::FormFont());
    m_table->setRowTexts(0, survey::EquationTableHeader());

    const NotedTable noted = BuildNotedTable(this, *m_table, m_dialogs, {
        .frame = {
            .clientSize = {kClientWidth, kClientHeight},
            .clearName = QStringLiteral("ClearButton"),
            .fileLabelName = QStringLiteral("FileLabel"),
            .addRow = {8, 12, 75, 25},
            .clear = {96, 12, 75, 25},
            .fileLabel = {190, 16},
            .editSwitch = {370, 16, 80, 17},
            .editSwitchTip = QStringLiteral("选中可以修改表格数据"),
            .openText = QStringLiteral("打开断链表"),
            .saveText = QStringLiteral("保存断链表")
        },
        .tableName = QStringLiteral("EquationGrid"),
        .tableWidth = 450,
        .columnWidths = kColumnWidths,
        .fileSuffix = QStringLiteral("txt"),
        .fileKind = QStringLiteral("断链表"),
        .noteName = QStringLiteral("NoteText"),
        .noteLeft = 466,
        .noteWidth = 166,
        .noteLines = kMemoLines
    });
    AddRowButton = noted.frame.addRow;
    ClearButton = noted.frame.clear;
    FileLabel = noted.frame.fileLabel;
    EditSwitch = noted.frame.editSwitch;
    OpenAction = noted.frame.open;
    SaveAction = noted.frame.save;
    ExitAction = noted.frame.exit;
    EquationGrid = noted.table;
    NoteText = noted.note;
    // The table starts empty, not with an example: no file stands behind it.
    FileLabel->setText(QStringLiteral("当前打开文件：无"));
}

// Reads the cells afresh at each call, so an edit counts from the next call on. A CalcError from
// the parser passes through to the caller.
survey::StationEquations EquationWindow::Equations(const survey::LineExtent &line) const
{
    return survey::ReadStationEquations(*m_table, line);
}

void EquationWindow::AddRowClick() { EquationGrid->addRow(); }

void EquationWindow::ClearClick() { EquationGrid->clear(); }

void EquationWindow::EditSwitchToggled() { FollowEditSwitch(EditSwitch, AddRowButton, ClearButton, EquationGrid); }

void EquationWindow::OpenClick() { EquationGrid->openFile(); }

void EquationWindow::SaveClick() { EquationGrid->saveFile(); }

// The table outlives the hidden window's closing, so Equations() still answers from it.
void EquationWindow::ExitClick() { close(); }
