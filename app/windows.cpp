/*
 * Holds the global window pointers, builds the windows in dependency order and deletes them in
 * exactly the reverse order. Later windows are handed widgets, element data or references taken
 * from earlier ones, so moving a line in CreateWindows can dereference a null pointer. Two
 * callbacks read a global only when they run, which lets a window refer to one created after it.
 */
#include "app/windows.h"
#include "widgets/formstyle.h"
#include "app/mainwindow.h"
#include "app/windowaccessibility.h"
#include "inverse/inversewindow.h"
#include "profile/profilewindow.h"
#include "profile/singlecurvewindow.h"
#include "tools/dmstodegrees.h"
#include "tools/degreestodms.h"
#include "tools/drawingassistant.h"
#include "tools/fansuan.h"
#include "tools/shiqu.h"
#include "tools/zhengsuan.h"
#include "tunnel/excavationwindow.h"
#include "tunnel/sectiondiagram.h"
#include "tunnel/transformwindow.h"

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

void CreateWindows(DialogService &dialogs, automation::Spreadsheet &excel, automation::Cad &cad)
{
    InstallWindowAccessibility();
    Form1 = new TForm1(dialogs, excel);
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
    // The callback reads the global suidaofutu when it runs. At this line the pointer is still
    // null, so the callback must not run before the next statement is done.
    suidao = new Tsuidao(dialogs, *Form3, Form1->Elements(), [] { form::ShowWindow(suidaofutu); });
    suidaofutu = new Tsuidaofutu();
    // Four windows are dereferenced here, so this one can only be built last.
    Form6 = new TForm6(dialogs, Form1->Elements(), *Form4, *Form3, *suidao, *suidaofutu);
}

void DestroyWindows()
{
    // Form6 goes first because it was given references to the four windows deleted next. Setting
    // each pointer to null makes a repeated call harmless, since deleting null does nothing.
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
