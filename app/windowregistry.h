#pragma once
// The program's windows. Each one is created once at start-up, in a fixed
// order with the main window first, lives until the program ends, and is
// reached through its one global instance. Closing any window but the main
// one only hides it. Most windows carry their form's name (Form1, suidao, ...);
// the design-data and drawing windows are named for what they show.
//
// A window that joins the program adds its instance here and its creation to
// CreateWindows in start-up order.
class DialogService;
namespace automation {
class Cad;
class Spreadsheet;
} // namespace automation
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm8;
class TFormfansuan;
class TFormshiqu;
class TFormzhengsuan;
class TFormshuquxian;
class Tsuidao;
class Tsuidaofutu;
class LandXmlWindow;
class JdMethodWindow;
class PlanWindow;
class ProfileViewWindow;
class SectionViewWindow;
class SectionAssignmentWindow;
class TFormscan;
class LayerThicknessWindow;
class EquationWindow;
class RoadTablesWindow;
class RoadPointWindow;
class RoadEdgeWindow;
class SlopeStakeWindow;

extern TForm1 *Form1; // main window: element table, stake-out, main menu
extern TForm5 *Form5; // degrees, minutes, seconds to degrees (modal)
extern TForm8 *Form8; // drawing assistant: workbook coordinates into the CAD program
extern TForm2 *Form2; // degrees to degrees, minutes, seconds
extern TFormfansuan *Formfansuan; // bearing and distance from two points
extern TFormzhengsuan *Formzhengsuan; // point from bearing and distance
extern TFormshuquxian *Formshuquxian; // one vertical curve or straight grade
extern TFormshiqu *Formshiqu; // batch picking of CAD points into a workbook
extern TForm3 *Form3; // station and offset from coordinates
extern TForm4 *Form4; // whole-line profile and elevations
extern Tsuidao *suidao; // tunnel section coordinate transform
extern Tsuidaofutu *suidaofutu; // diagram of the section coordinate system
extern TForm6 *Form6; // one-click over/under-excavation
extern LandXmlWindow *landXmlWindow; // LandXML into and out of the element and profile tables
extern JdMethodWindow *jdMethodWindow; // intersection-point method into the element table
extern PlanWindow *planWindow; // plan of the element table, with its continuity findings
extern ProfileViewWindow *profileViewWindow; // longitudinal profile of the profile table
extern SectionViewWindow *sectionViewWindow; // tunnel section outline and the last checked point
extern SectionAssignmentWindow *sectionAssignmentWindow; // which section holds at which station
extern TFormscan *Formscan; // batch over/under-excavation of a point file
extern LayerThicknessWindow *layerThicknessWindow; // a layer's thickness between two scans
extern EquationWindow *equationWindow; // station equations (断链表) of the line
extern RoadTablesWindow *roadTablesWindow; // standard cross-section, superelevation and widening tables
extern RoadPointWindow *roadPointWindow; // design height and cut or fill of a point of the road body
extern RoadEdgeWindow *roadEdgeWindow;   // the edge stakes of a run of stations into the workbook
extern SlopeStakeWindow *slopeStakeWindow; // slope staking: where the side slopes meet the ground

// Creates every window in start-up order; each fills its defaults and example
// tables as it is built. The windows keep references to the dialog service and
// to the spreadsheet and CAD programs they write to and pick from.
void CreateWindows(DialogService &dialogs, automation::Spreadsheet &excel, automation::Cad &cad);
// Destroys the windows in reverse order and clears their instances.
void DestroyWindows();
