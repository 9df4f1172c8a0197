/*
 * Builds an editable table that assigns tunnel sections to station ranges, and turns its rows into
 * section data or a list of findings. The window owns the table model, and the grid, the check and
 * Sections all work on that one model, so each sees the rows as they stand. The folder of the
 * grid's current file links the rows to their outline files: Sections refuses to load without it,
 * while the check still runs on the rows. A change to the model empties the findings.
 */
#include "tunnel/assignmentwindow.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"
#include "widgets/tablewindowframe.h"

#include "views/findingtext.h"

#include "core/base/calcerror.h"
#include "core/base/messages.h"
#include "core/checks/assignmentcheck.h"
#include "core/designdata/exampletables.h"
#include "core/files/texttable.h"
#include "core/tunnel/sectionlibrary.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Empty rows under the header, ready to type into.
constexpr int kSpareRows = 3;
// Twelve columns of 96 pixels and the table's frame.
constexpr int kOpeningWidth = 1200;
constexpr int kOpeningHeight = 380;
// Twelve columns take 12 × 96 = 1152 pixels, which leaves 48 of the opening width for the frame.
constexpr int kColumnWidth = 96;

const QString kNote = QStringLiteral(
    "每行一段里程：起点里程、终点里程（可写米数或K1+050，有断链时写断链后的里程），断面轮廓填该段断面平曲线文件"
    "（*.log，与本表放在同一文件夹），衬砌类型如Ⅴa。二衬、初支厚度和预留变形量以米填写，自设计内轮廓向外依次为"
    "二衬、预留变形量、初支，三者之和为开挖轮廓线。轴线偏距为隧道轴线在线路中线右侧的距离（左侧为负），原点高差为"
    "断面原点高出路面设计高程的值，都可空着。超高旋转填“是”则断面随路面超高横坡旋转（超高表在“路基”菜单），"
    "旋转中心为断面坐标系中的Xn、Yn，空着为原点。两段相接处按后一行；表中没有的里程不判断。");

} // namespace

SectionAssignmentWindow::SectionAssignmentWindow(DialogService &dialogs, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("SectionAssignmentWindow"));
    setWindowTitle(QStringLiteral("隧道断面分配表"));
    setFont(form::FormFont());
    // release() gives up the factory's ownership and setParent hands it to the window, so the raw
    // pointer must not be deleted by hand.
    m_table = survey::MakeSectionAssignmentTable().release();
    m_table->setParent(this);
    for (int i = 0; i < kSpareRows; ++i)
        m_table->addRow();

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    // Has to come before the grid is set up: it creates FileLabel, which setFileLabel takes below,
    // and the buttons and the switch that the connections use.
    layout->addWidget(createButtonRow());
    AssignmentGrid = new ParameterTable(*m_table, m_dialogs);
    AssignmentGrid->setObjectName(QStringLiteral("AssignmentGrid"));
    AssignmentGrid->setAccessibleName(QStringLiteral("断面分配表"));
    AssignmentGrid->setDefaultColumnWidth(kColumnWidth);
    AssignmentGrid->setHeaderColour(form::SkyBlue);
    AssignmentGrid->setFileKind(QStringLiteral("txt"), QStringLiteral("隧道断面分配表"));
    AssignmentGrid->setFileLabel(FileLabel);
    layout->addWidget(AssignmentGrid, 1);
    NoteLabel = new QLabel(kNote);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setWordWrap(true);
    layout->addWidget(NoteLabel);
    FindingList = new QListWidget;
    FindingList->setObjectName(QStringLiteral("FindingList"));
    FindingList->setAccessibleName(QStringLiteral("检查结果"));
    FindingList->setMaximumHeight(FindingList->fontMetrics().height() * 6);
    layout->addWidget(FindingList);
    setCentralWidget(central);

    // toggled fires only when the switch changes, so this first call brings the buttons and the
    // grid in line with its starting state.
    FollowEditSwitch(EditSwitch, AddRowButton, ClearButton, AssignmentGrid);
    connect(EditSwitch, &QCheckBox::toggled, this,
            [this] { FollowEditSwitch(EditSwitch, AddRowButton, ClearButton, AssignmentGrid); });
    connect(OpenButton, &QPushButton::clicked, AssignmentGrid, [this] { AssignmentGrid->openFile(); });
    connect(SaveButton, &QPushButton::clicked, AssignmentGrid, [this] { AssignmentGrid->saveFile(); });
    connect(AddRowButton, &QPushButton::clicked, AssignmentGrid, &ParameterTable::addRow);
    connect(ClearButton, &QPushButton::clicked, AssignmentGrid, &ParameterTable::clear);
    connect(CheckButton, &QPushButton::clicked, this, &SectionAssignmentWindow::CheckClick);
    // The findings name rows as they were checked; an edit, a row more or
    // another file may make them wrong, so they go at once.
    connect(m_table, &QAbstractItemModel::dataChanged, FindingList, &QListWidget::clear);
    // A model reset is announced by this signal alone, not by dataChanged or the row signals, so
    // it needs its own connection.
    connect(m_table, &QAbstractItemModel::modelReset, FindingList, &QListWidget::clear);
    connect(m_table, &QAbstractItemModel::rowsInserted, FindingList, &QListWidget::clear);
    connect(m_table, &QAbstractItemModel::rowsRemoved, FindingList, &QListWidget::clear);
    resize(kOpeningWidth, kOpeningHeight);
    form::CentreWhenFirstShown(this);
}

// The file commands, the edit switch and the file's name.
QWidget *SectionAssignmentWindow::createButtonRow()
{
    auto *row = new QWidget;
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Each call appends to the layout, so the order of the calls is the order on screen; the edit
    // switch is added between "清空" and "检查" for that reason.
    const auto button = [&](const QString &name, const QString &text) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    OpenButton = button(QStringLiteral("OpenButton"), QStringLiteral("打开(&O)"));
    SaveButton = button(QStringLiteral("SaveButton"), QStringLiteral("保存(&S)"));
    AddRowButton = button(QStringLiteral("AddRowButton"), QStringLiteral("增加一行(&A)"));
    ClearButton = button(QStringLiteral("ClearButton"), QStringLiteral("清空"));
    EditSwitch = new QCheckBox(QStringLiteral("修改(&E)"));
    EditSwitch->setObjectName(QStringLiteral("EditSwitch"));
    EditSwitch->setToolTip(QStringLiteral("选中可以修改表格数据"));
    buttons->addWidget(EditSwitch);
    CheckButton = button(QStringLiteral("CheckButton"), QStringLiteral("检查(&K)"));
    CheckButton->setToolTip(QStringLiteral("检查各段是否接续、断面轮廓是否闭合、两脚是否落在路面上"));
    FileLabel = new QLabel(QStringLiteral("当前打开文件：无"));
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    // The stretch of 1 gives the file label the width left over, which keeps the buttons together
    // at the start of the row.
    buttons->addWidget(FileLabel, 1);
    return row;
}

// Follows the grid's current file, so "/a/b/t.txt" gives "/a/b". The empty string means that no
// file is set, and both Sections and CheckClick test for it.
QString SectionAssignmentWindow::OutlineFolder() const
{
    const QString file = AssignmentGrid->fileName();
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

std::shared_ptr<const survey::TunnelSections>
SectionAssignmentWindow::Sections(const survey::StationEquations &equations, const RoadTiltSource &roadTilt) const
{
    // Tested before the folder, so that a table with no rows gives a null pointer even when
    // unsaved; only a table with rows must have a file. Callers have to handle the null.
    if (survey::CountRowsUntilBlank(*m_table, survey::AssignmentColumn::From) == 0)
        return nullptr;
    const QString folder = OutlineFolder();
    if (folder.isEmpty())
        throw survey::CalcError(QStringLiteral("断面分配表尚未保存：请先保存，断面轮廓文件放在它的文件夹里"));
    // Held as non-const here so that the road's tilt can still be filled in; the caller receives
    // it as const.
    auto sections = std::make_shared<survey::TunnelSections>(survey::LoadTunnelSections(*m_table, folder, equations));
    // The source is called only when the assignment turns with the road, so an error it throws
    // cannot stop sections that do not need it. With an empty source the tilt stays as loaded.
    if (roadTilt && sections->assignment.turnsWithRoad())
        sections->roadTilt = roadTilt();
    return sections;
}

void SectionAssignmentWindow::CheckClick()
{
    // Default equations serve both when no source has been set and when the source returns
    // nothing. If it throws, the message is shown and the check ends before the list is touched,
    // so earlier findings remain.
    survey::StationEquations equations;
    try {
        if (m_equations)
            equations = m_equations().value_or(survey::StationEquations());
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
        return;
    }
    // Without a file behind the table its outlines cannot be found: the rows are checked alone.
    const survey::AssignmentFindings found = survey::CheckSectionAssignment(*m_table, equations, OutlineFolder());
    // The assignment table comes first under an empty name, and each outline follows with its own
    // name and the element table's header, since its findings refer to that table's columns.
    QList<views::NamedFindings> tables{{QString(), survey::SectionAssignmentHeader(), found.assignment}};
    for (const survey::OutlineFindings &o : found.outlines)
        tables.append({QStringLiteral("断面轮廓 %1").arg(o.name), survey::ElementTableHeader(), o.findings});
    views::ListFindings(*FindingList, tables);
    // Added after the findings so that it stands last, telling the user that a list without
    // outline findings does not mean the outlines passed.
    if (OutlineFolder().isEmpty())
        FindingList->addItem(QStringLiteral("表尚未保存，未检查断面轮廓文件"));
}
