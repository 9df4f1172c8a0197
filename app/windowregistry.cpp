#include "app/windowregistry.h"
#include "widgets/formstyle.h"
#include "app/mainwindow.h"
#include "app/windowaccessibility.h"
#include "design/jdwindow.h"
#include "design/landxmlwindow.h"
#include "inverse/inversewindow.h"
#include "profile/profilewindow.h"
#include "profile/singlecurvewindow.h"
#include "road/roadedgewindow.h"
#include "road/roadpointwindow.h"
#include "road/roadtableswindow.h"
#include "road/slopestakewindow.h"
#include "scan/scanwindow.h"
#include "scan/thicknesswindow.h"
#include "tools/dmstodegrees.h"
#include "tools/degreestodms.h"
#include "tools/drawingassistant.h"
#include "tools/fansuan.h"
#include "tools/shiqu.h"
#include "tools/zhengsuan.h"
#include "tunnel/assignmentwindow.h"
#include "tunnel/excavationwindow.h"
#include "tunnel/sectiondiagram.h"
#include "tunnel/transformwindow.h"
#include "views/planwindow.h"
#include "views/profileviewwindow.h"
#include "views/refreshonchange.h"
#include "views/sectionviewwindow.h"
#include "stations/equationwindow.h"

#include "widgets/parametertable.h"
#include "core/base/numberformat.h"
#include "core/stations/drawingstations.h"
#include "core/stations/foundstation.h"
#include "core/base/calcerror.h"
#include "core/base/kstation.h"
#include "core/files/texttable.h"

#include <QLineEdit>

#include <QLabel>

TForm1 *Form1 = nullptr;
TForm5 *Form5 = nullptr;
TForm8 *Form8 = nullptr;
TForm2 *Form2 = nullptr;
TFormfansuan *Formfansuan = nullptr;
TFormzhengsuan *Formzhengsuan = nullptr;
TFormshuquxian *Formshuquxian = nullptr;
TFormshiqu *Formshiqu = nullptr;
TForm3 *Form3 = nullptr;
TForm4 *Form4 = nullptr;
Tsuidao *suidao = nullptr;
Tsuidaofutu *suidaofutu = nullptr;
TForm6 *Form6 = nullptr;
LandXmlWindow *landXmlWindow = nullptr;
JdMethodWindow *jdMethodWindow = nullptr;
PlanWindow *planWindow = nullptr;
ProfileViewWindow *profileViewWindow = nullptr;
SectionViewWindow *sectionViewWindow = nullptr;
SectionAssignmentWindow *sectionAssignmentWindow = nullptr;

namespace {

// The drawings' label of the station the one-click window wrote: nothing
// when its text is no station (off the line), or when the equation table
// does not read (the window said so when it ran).
std::optional<QString> RouteStationLabel(const QString &text)
{
    try {
        const std::optional<survey::StationEquations> equations = Form1->LineEquations();
        if (equations)
            return survey::DrawingStationLabel(*equations, equations->read(text), 3);
    } catch (const survey::CalcError &) {
        return std::nullopt;
    }
    double station = 0;
    if (!survey::TryParseNumber(text, station))
        return std::nullopt;
    return survey::KStationLabel(station, 3);
}

// The one-click window's last run: the section coordinates the transform
// window computed, the verdict, and the route station when the point lies on
// the route; nothing before the first run.
std::optional<views::SectionMark> LastExcavationCheck()
{
    double xn = 0;
    double yn = 0;
    if (!Form6 || !suidao || Form6->Edit4->text().isEmpty() || !survey::TryParseNumber(suidao->Edit7->text(), xn) ||
        !survey::TryParseNumber(suidao->Edit8->text(), yn))
        return std::nullopt;
    views::SectionMark mark{xn, yn, Form6->Edit4->text(), std::nullopt};
    mark.station = RouteStationLabel(Form6->Edit6->text());
    return mark;
}

// The one-click window's measured point, once it has run.
std::optional<survey::ScanPoint> LastExcavationPoint()
{
    survey::ScanPoint p;
    if (!Form6 || Form6->Edit4->text().isEmpty() || !survey::TryParseNumber(Form6->Edit1->text(), p.x) ||
        !survey::TryParseNumber(Form6->Edit2->text(), p.y) || !survey::TryParseNumber(Form6->Edit3->text(), p.z))
        return std::nullopt;
    return p;
}

// The road tables window's tilt of the road, across the line's equations.
std::function<double(double)> RoadTilt()
{
    const std::optional<survey::StationEquations> equations = Form1->LineEquations();
    return roadTablesWindow->RoadTilt(equations.value_or(survey::StationEquations()));
}

// The assignment window's sections, its stations read across the line's
// equations; sections turned with the road by the road tables window's tables.
std::shared_ptr<const survey::TunnelSections> AssignedSections()
{
    const std::optional<survey::StationEquations> equations = Form1->LineEquations();
    return sectionAssignmentWindow->Sections(equations.value_or(survey::StationEquations()), RoadTilt);
}

// The inverse window's last point and its foot, when its texts hold numbers.
std::optional<views::MeasuredPoint> LastInversePoint()
{
    views::MeasuredPoint m;
    if (!Form3 || !survey::TryParseNumber(Form3->Edit1->text(), m.X) ||
        !survey::TryParseNumber(Form3->Edit2->text(), m.Y) || !survey::TryParseNumber(Form3->Edit5->text(), m.footX) ||
        !survey::TryParseNumber(Form3->Edit6->text(), m.footY))
        return std::nullopt;
    return m;
}

// How a station found on the line is written: the displayed station that
// reads back across the equation table; empty (the plain text) without equations.
QString DisplayedFoundStation(double internal)
{
    const std::optional<survey::StationEquations> equations = Form1->LineEquations();
    return equations ? survey::FoundStationText(*equations, internal) : QString();
}

} // namespace
TFormscan *Formscan = nullptr;
LayerThicknessWindow *layerThicknessWindow = nullptr;
RoadTablesWindow *roadTablesWindow = nullptr;
RoadPointWindow *roadPointWindow = nullptr;
RoadEdgeWindow *roadEdgeWindow = nullptr;
SlopeStakeWindow *slopeStakeWindow = nullptr;
EquationWindow *equationWindow = nullptr;

void CreateWindows(DialogService &dialogs, automation::Spreadsheet &excel, automation::Cad &cad)
{
    InstallWindowAccessibility();
    Form1 = new TForm1(dialogs, excel);
    // The equation table comes first: the drawings redraw at its changes and
    // the LandXML window writes into it.
    equationWindow = new EquationWindow(dialogs);
    Form5 = new TForm5(dialogs, Form1->Edit3);
    Form8 = new TForm8(dialogs, excel, cad, Form1);
    Form2 = new TForm2(dialogs);
    Formfansuan = new TFormfansuan(dialogs, cad);
    Formzhengsuan = new TFormzhengsuan(dialogs);
    Formshuquxian = new TFormshuquxian(dialogs, excel);
    Formshiqu = new TFormshiqu(dialogs, excel, cad);
    // The elevation window is made after the inverse-station window: the
    // search asks it through the instance at the time of the search.
    Form3 = new TForm3(dialogs, Form1->Elements(), [](double station) { return Form4->ElevationAtStation(station); });
    Form4 = new TForm4(dialogs, excel);
    Form3->setStationText(DisplayedFoundStation);
    const survey::EquationSource lineEquations = [] { return Form1->LineEquations(); };
    Form4->setEquations(lineEquations);
    Formshuquxian->setEquations(lineEquations);
    suidao = new Tsuidao(dialogs, *Form3, Form1->Elements(), [] { form::ShowWindow(suidaofutu); });
    suidaofutu = new Tsuidaofutu();
    Form6 = new TForm6(dialogs, Form1->Elements(), *Form4, *Form3, *suidao, *suidaofutu);
    landXmlWindow = new LandXmlWindow(dialogs, Form1->ElementTable(), Form4->ProfileTable(), equationWindow->EquationTable(),
                                      [](const QString &file) {
        Form1->Label11->setText(QStringLiteral("当前打开文件:") + file);
    });
    jdMethodWindow = new JdMethodWindow(dialogs, Form1->ElementTable());
    planWindow = new PlanWindow(dialogs, *Form1->StringGrid1, Form1->Edit1, Form1->Edit2, Form1->Label11);
    planWindow->setMeasuredPointSource(LastInversePoint);
    // Edit6, the foot's Y, is the last of the four texts the inverse window writes.
    QObject::connect(Form3->Edit6, &QLineEdit::textChanged, planWindow, &PlanWindow::ShowMeasuredPoint);
    profileViewWindow = new ProfileViewWindow(dialogs, *Form4->StringGrid1, Form1->Elements());
    sectionViewWindow = new SectionViewWindow(dialogs, Form6->SectionTable(), LastExcavationCheck);
    QObject::connect(Form6->Edit4, &QLineEdit::textChanged, sectionViewWindow, &SectionViewWindow::Refresh);
    // A run whose verdict reads as the last one's still moves the point: its station changes.
    QObject::connect(Form6->Edit6, &QLineEdit::textChanged, sectionViewWindow, &SectionViewWindow::Refresh);
    sectionAssignmentWindow = new SectionAssignmentWindow(dialogs);
    sectionAssignmentWindow->setEquations(lineEquations);
    sectionViewWindow->setAssignment(Form1->Elements(), Form4->ProfileTable(), AssignedSections, LastExcavationPoint);
    views::RefreshOnChange(sectionAssignmentWindow->AssignmentTable(), sectionViewWindow,
                           [] { sectionViewWindow->Refresh(); });
    Formscan = new TFormscan(dialogs, Form1->ElementTable(), Form4->ProfileTable(), Form6->SectionTable());
    Formscan->setEquations(lineEquations);
    Formscan->setRoadTilt(RoadTilt);
    layerThicknessWindow = new LayerThicknessWindow(dialogs, excel, Form1->ElementTable(), Form4->ProfileTable());
    layerThicknessWindow->setEquations(lineEquations);
    layerThicknessWindow->setRoadTilt(RoadTilt);
    layerThicknessWindow->setAssignedSections(AssignedSections);
    const survey::TextTable &equationTable = equationWindow->EquationTable();
    planWindow->setEquations(lineEquations, equationTable);
    profileViewWindow->setEquations(lineEquations, equationTable);
    views::RefreshOnChange(equationTable, sectionViewWindow, [] { sectionViewWindow->Refresh(); });
    roadTablesWindow = new RoadTablesWindow(dialogs);
    // A section turned with the road hangs on the road tables' superelevation.
    for (const survey::TextTable *table : {&roadTablesWindow->SectionTable(), &roadTablesWindow->SuperelevationTable(),
                                           &roadTablesWindow->WideningTable()})
        views::RefreshOnChange(*table, sectionViewWindow, [] { sectionViewWindow->Refresh(); });
    landXmlWindow->setRoadTables(roadTablesWindow->SectionTable(), roadTablesWindow->SuperelevationTable());
    roadPointWindow = new RoadPointWindow(
        dialogs, Form1->Elements(), Form4->ProfileTable(),
        {roadTablesWindow->SectionTable(), roadTablesWindow->SuperelevationTable(), roadTablesWindow->WideningTable()},
        [] { return Form1->LineEquations(); }, [] { form::ShowWindow(roadTablesWindow); });
    roadEdgeWindow = new RoadEdgeWindow(
        dialogs, excel, Form1->Elements(), Form4->ProfileTable(),
        {roadTablesWindow->SectionTable(), roadTablesWindow->SuperelevationTable(), roadTablesWindow->WideningTable()},
        lineEquations);
    slopeStakeWindow = new SlopeStakeWindow(
        dialogs, excel, Form1->Elements(), Form4->ProfileTable(),
        {roadTablesWindow->SectionTable(), roadTablesWindow->SuperelevationTable(), roadTablesWindow->WideningTable()},
        [] { return Form1->LineEquations(); });
}

void DestroyWindows()
{
    delete roadEdgeWindow;
    roadEdgeWindow = nullptr;
    delete slopeStakeWindow;
    slopeStakeWindow = nullptr;
    delete roadPointWindow;
    roadPointWindow = nullptr;
    delete roadTablesWindow;
    roadTablesWindow = nullptr;
    delete equationWindow;
    equationWindow = nullptr;
    delete jdMethodWindow;
    jdMethodWindow = nullptr;
    delete landXmlWindow;
    landXmlWindow = nullptr;
    delete sectionViewWindow;
    sectionViewWindow = nullptr;
    delete sectionAssignmentWindow;
    sectionAssignmentWindow = nullptr;
    delete profileViewWindow;
    profileViewWindow = nullptr;
    delete planWindow;
    planWindow = nullptr;
    delete layerThicknessWindow;
    layerThicknessWindow = nullptr;
    delete Formscan;
    Formscan = nullptr;
    delete Form6;
    Form6 = nullptr;
    delete suidaofutu;
    suidaofutu = nullptr;
    delete suidao;
    suidao = nullptr;
    delete Form4;
    Form4 = nullptr;
    delete Form3;
    Form3 = nullptr;
    delete Formshiqu;
    Formshiqu = nullptr;
    delete Formshuquxian;
    Formshuquxian = nullptr;
    delete Formzhengsuan;
    Formzhengsuan = nullptr;
    delete Formfansuan;
    Formfansuan = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete Form8;
    Form8 = nullptr;
    delete Form5;
    Form5 = nullptr;
    delete Form1;
    Form1 = nullptr;
}
