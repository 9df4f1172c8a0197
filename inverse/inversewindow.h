#pragma once
// The inverse-station window: station, side and offset of a measured point.
//
// Edit1, Edit2 (X, Y texts) -> survey::InverseStation over the main window's
// element table, elevation from Form4 -> Edit3 station, Edit4 "左边距=7" /
// "右边距=0.35", Edit5/Edit6 foot point, Edit7 elevation; "点不在线路范围内" in
// all five for a point off the line's ends.
//
// The transform window drives it: write Edit1 and Edit2, show it, call
// Button1Click, take Result(), close it. Button1Click lets a failure (a text
// that is no number, an unreadable table cell) propagate to its caller; the
// window's own button reports it through the general error report. The
// one-click window shows its searches here with ShowResult.
#include "core/line/inverse.h"

#include <QWidget>
#include <functional>

class DialogService;
namespace survey {
class Alignment;
}
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    // Searches along `route` (the main window's element table); `elevation`
    // answers the design elevation of a station (the elevation window's, which
    // shows its own message for a broken profile).
    TForm3(DialogService &dialogs, const survey::Alignment &route, std::function<double(double)> elevation,
           QWidget *parent = nullptr);

    // The compute command. Throws survey::CalcError; the button caption and the
    // gauge are restored first. An empty element table shows its message and
    // changes nothing.
    void Button1Click();

    // The result on show in Edit3-Edit7 (texts "未计算" before the first search).
    const survey::InverseResult &Result() const { return m_result; }
    // The line a search ran along: a route's stations are written as it
    // displays them (across station equations); a tunnel section outline's
    // station is a distance along the outline and is written as found.
    enum class SearchedLine { Route, SectionOutline };
    // Shows a search's point in Edit1, Edit2 and its result in Edit3-Edit7; a
    // result of an empty table leaves the result boxes as they were.
    void ShowResult(const QString &x, const QString &y, const survey::InverseResult &r,
                    SearchedLine line = SearchedLine::Route);
    // How a found route station is written in Edit3 (the displayed station
    // across station equations); an empty text keeps the result's own. May
    // throw CalcError, which reaches the caller as a failed search does.
    void setStationText(std::function<QString(double internal)> text) { m_stationText = std::move(text); }
    // The station text of a route search's result as Edit3 shows it: the
    // result's own text off the line or without equations.
    QString RouteStationText(const survey::InverseResult &r) const;

    QGroupBox *GroupBox1;
    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
    QLabel *Label8;
    QLabel *Label3;
    QLineEdit *Edit3;
    QLabel *Label4;
    QLineEdit *Edit4;
    QLabel *Label5;
    QLineEdit *Edit5;
    QLabel *Label6;
    QLineEdit *Edit6;
    QLabel *Label7;
    QLineEdit *Edit7;
    QPushButton *Button1;
    QProgressBar *Gauge1;

private:
    void showResult(const survey::InverseResult &r, SearchedLine line);

    DialogService &m_dialogs;
    const survey::Alignment &m_route;
    std::function<double(double)> m_elevation;
    std::function<QString(double)> m_stationText;
    survey::InverseResult m_result;
    bool m_searching = false; // Button1Click runs (it lets events run between trials)
};
