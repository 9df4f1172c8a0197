#pragma once
// The checked points as a table model: one row per point, read straight from
// the point and result arrays (a million rows cost no widgets), backgrounds
// by tolerance. ScanFilterModel sorts by the numbers themselves and shows
// one kind of point at a time.
#include "core/stations/stationequations.h"
#include "core/tunnel/scancheck.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <vector>

class ScanResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Line, Name, X, Y, Z, Station, Offset, Verdict, Amount, Judgement, ColumnCount };
    // The number behind a cell, for sorting.
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit ScanResultModel(QObject *parent = nullptr);

    void setResults(std::vector<survey::ScanPoint> points, std::vector<survey::ScanResult> results);
    void setTolerance(const survey::ScanTolerance &t);
    // The route's equations the station column is displayed across.
    void setEquations(const survey::StationEquations &equations);
    const survey::StationEquations &equations() const { return m_equations; }
    const std::vector<survey::ScanPoint> &points() const { return m_points; }
    const std::vector<survey::ScanResult> &results() const { return m_results; }
    const survey::ScanTolerance &tolerance() const { return m_tolerance; }

    // The texts of one row, as the table shows them (the report writes these).
    QStringList rowTexts(int row) const;
    static QStringList headerTexts();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString cellText(int row, int column) const;

    std::vector<survey::ScanPoint> m_points;
    std::vector<survey::ScanResult> m_results;
    survey::ScanTolerance m_tolerance;
    survey::StationEquations m_equations;
};

class ScanFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class Show { All, Over, Under, Outside, Failed, BeyondTolerance };
    explicit ScanFilterModel(QObject *parent = nullptr);
    void setShow(Show show);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    Show m_show = Show::All;
};
