/*
 * Holds the three road tables and puts each on its own tab with a grid, file and row buttons, an
 * edit switch and a note. One index, 0 for the cross-section, 1 for superelevation and 2 for
 * widening, ties together a table, its Page and its tab. The constructor makes the tables first,
 * because createPage binds a grid to the table of its index. Other windows work on the same table
 * objects through the accessors, while RoadTilt reads them into a road of its own.
 */
#include "road/roadtableswindow.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"
#include "widgets/tablewindowframe.h"

#include "core/files/texttable.h"
#include "core/road/roaddesign.h"
#include "core/road/roadtilt.h"
#include "core/road/sectiontable.h"
#include "core/road/superelevationtable.h"
#include "core/road/wideningtable.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Empty rows under the header of the two empty tables, ready to type into.
constexpr int kSpareRows = 3;
constexpr int kOpeningWidth = 900;
constexpr int kOpeningHeight = 420;
constexpr int kColumnWidth = 96;

// A table of `columns` with a header and empty rows to type into.
survey::TextTable *EmptyTable(int columns, const QStringList &header, QObject *parent)
{
    // Row 0 takes the header, so with three spare rows the table has four in all.
    auto *table = new survey::TextTable(columns, 1 + kSpareRows, parent);
    table->setRowTexts(0, header);
    return table;
}

} // namespace

RoadTablesWindow::RoadTablesWindow(DialogService &dialogs, QWidget *parent) : QMainWindow(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("RoadTablesWindow"));
    setWindowTitle(QStringLiteral("路基横断面参数"));
    setFont(form::FormFont());

    const auto example = survey::MakeExampleSectionTemplateTable();
    // Only the example's texts are taken over; the table itself is a child of this window, so
    // references from the accessors stay valid as long as the window lives.
    m_tables[0] = new survey::TextTable(survey::SectionColumn::Count, 1, this);
    m_tables[0]->setTexts(example->texts());
    m_tables[1] = EmptyTable(survey::SuperelevationColumn::Count, survey::SuperelevationTableHeader(), this);
    m_tables[2] = EmptyTable(survey::WideningColumn::Count, survey::WideningTableHeader(), this);

    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("Tabs"));
    // The tabs are added in index order, so a tab's position matches its entry in Pages and
    // m_tables.
    Tabs->addTab(createPage(0, QStringLiteral("标准横断面"),
                            QStringLiteral("每行一个部位，自中线向外。起点里程、终点里程、侧别空着表示接上一行。"
                                           "横坡向外升为正；结构层厚度自上而下，以“/”分隔；设计线填“是”表示"
                                           "纵断面高程在该部位外边缘，都不填为中线。")),
                 QStringLiteral("标准横断面(&1)"));
    Tabs->addTab(createPage(1, QStringLiteral("超高表"),
                            QStringLiteral("每行一个弯道。超高横坡向外升为正（右转弯左侧为正、右侧为负）。"
                                           "旋转轴：绕中线、绕内边、绕外边；渐变方式：线性、两段。"
                                           "旋转部位以“/”分隔，空着为全部部位。")),
                 QStringLiteral("超高表(&2)"));
    Tabs->addTab(createPage(2, QStringLiteral("加宽表"),
                            QStringLiteral("每行一个弯道，加宽在弯道内侧。渐变方式：线性、高次（4k³−3k⁴）。"
                                           "加宽部位空着为行车道。")),
                 QStringLiteral("加宽表(&3)"));
    setCentralWidget(Tabs);
    resize(kOpeningWidth, kOpeningHeight);
    form::CentreWhenFirstShown(this);
}

QWidget *RoadTablesWindow::createPage(int index, const QString &fileName, const QString &note)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // A reference, so the assignments below fill the public Pages entry itself.
    Page &p = Pages[index];
    // Numbers the object names from 1, which keeps them distinct across the tabs: OpenButton1,
    // OpenButton2 and OpenButton3.
    const QString suffix = QString::number(index + 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &name, const QString &text) {
        auto *b = new QPushButton(text);
        b->setObjectName(name + suffix);
        buttons->addWidget(b);
        return b;
    };
    p.openButton = button(QStringLiteral("OpenButton"), QStringLiteral("打开(&O)"));
    p.saveButton = button(QStringLiteral("SaveButton"), QStringLiteral("保存(&S)"));
    p.addRowButton = button(QStringLiteral("AddRowButton"), QStringLiteral("增加一行(&A)"));
    p.clearButton = button(QStringLiteral("ClearButton"), QStringLiteral("清空"));
    p.editSwitch = new QCheckBox(QStringLiteral("修改(&E)"));
    p.editSwitch->setObjectName(QStringLiteral("EditSwitch") + suffix);
    p.editSwitch->setToolTip(QStringLiteral("选中可以修改表格数据"));
    buttons->addWidget(p.editSwitch);
    // The first table starts with the example's contents, and its label says so; the other two
    // have no file yet.
    p.fileLabel = new QLabel(index == 0 ? QStringLiteral("当前打开文件：示例") : QStringLiteral("当前打开文件：无"));
    p.fileLabel->setObjectName(QStringLiteral("FileLabel") + suffix);
    buttons->addWidget(p.fileLabel, 1);
    layout->addLayout(buttons);

    p.grid = new ParameterTable(*m_tables[index], m_dialogs);
    p.grid->setObjectName(QStringLiteral("Grid") + suffix);
    p.grid->setAccessibleName(fileName);
    p.grid->setDefaultColumnWidth(kColumnWidth);
    p.grid->setHeaderColour(form::SkyBlue);
    p.grid->setFileKind(QStringLiteral("txt"), fileName);
    p.grid->setFileLabel(p.fileLabel);
    layout->addWidget(p.grid, 1);

    p.noteLabel = new QLabel(note);
    p.noteLabel->setObjectName(QStringLiteral("NoteLabel") + suffix);
    p.noteLabel->setWordWrap(true);
    layout->addWidget(p.noteLabel);

    // Applied once by hand, since toggled is not emitted for the initial state; without this the
    // buttons and grid would not match the unchecked switch at the start.
    FollowEditSwitch(p.editSwitch, p.addRowButton, p.clearButton, p.grid);
    // The lambda takes a copy of the Page, not a reference, so every pointer it uses has to be set
    // before this line.
    connect(p.editSwitch, &QCheckBox::toggled, this,
            [p] { FollowEditSwitch(p.editSwitch, p.addRowButton, p.clearButton, p.grid); });
    // A local pointer lets the lambdas below capture just the grid by value. The grid is also the
    // context object, so the connections end with it.
    ParameterTable *grid = p.grid;
    connect(p.openButton, &QPushButton::clicked, grid, [grid] { grid->openFile(); });
    connect(p.saveButton, &QPushButton::clicked, grid, [grid] { grid->saveFile(); });
    connect(p.addRowButton, &QPushButton::clicked, grid, &ParameterTable::addRow);
    connect(p.clearButton, &QPushButton::clicked, grid, &ParameterTable::clear);
    return page;
}

std::function<double(double)> RoadTablesWindow::RoadTilt(const survey::StationEquations &equations) const
{
    // The tables are read once, here, so a cell that does not read throws from this call. The
    // returned function and its copies share that one road and keep it alive; after an edit of the
    // tables, a new function has to be requested.
    const auto road = std::make_shared<const survey::RoadDesign>(
        survey::ReadRoadDesign(*m_tables[0], *m_tables[1], *m_tables[2], equations));
    return [road](double station) { return survey::RoadTiltAt(*road, station); };
}
