#pragma once
// The checked points as a table model: one row per point, read straight from
// the point and result arrays (a million rows cost no widgets), backgrounds
// by tolerance. ScanFilterModel sorts by the numbers themselves and shows
// one kind of point at a time. A scan judged on assigned sections has three
// columns more: each point's 断面轮廓, 衬砌类型 and 侵限.
#include "core/stations/stationequations.h"
#include "core/tunnel/scancheck.h"
#include "core/tunnel/sectioncheck.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <memory>
#include <vector>

class ScanResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Line, Name, X, Y, Z, Station, Offset, Verdict, Amount, Judgement, ColumnCount };
    // Past ColumnCount, shown for a scan judged on assigned sections only.
    enum SectionColumn { SectionOutline = ColumnCount, SupportClass, SectionIntrusion, SectionColumnCount };
    // The number behind a cell, for sorting.
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit ScanResultModel(QObject *parent = nullptr);

    void setResults(std::vector<survey::ScanPoint> points, std::vector<survey::ScanResult> results);
    void setTolerance(const survey::ScanTolerance &t);
    // The route's equations the station column is displayed across.
    void setEquations(const survey::StationEquations &equations);
    const survey::StationEquations &equations() const { return m_equations; }
    // The sections the results were judged on and each result's place on
    // them (in the order of the results); null sections for one outline.
    // Of a place only its range and intrusion are kept, 8 bytes a point.
    // Call after setResults.
    void setSections(std::shared_ptr<const survey::TunnelSections> sections,
                     const std::vector<survey::SectionPointPlace> &places);
    const std::vector<survey::ScanPoint> &points() const { return m_points; }
    const std::vector<survey::ScanResult> &results() const { return m_results; }
    const survey::ScanTolerance &tolerance() const { return m_tolerance; }

    // The texts of one row, as the table shows them (the report writes these).
    QStringList rowTexts(int row) const;
    QStringList headerTexts() const;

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
    struct PointSection {
        int range = -1;
        survey::Intrusion intrusion = survey::Intrusion::None;
    };
    std::shared_ptr<const survey::TunnelSections> m_sections;
    std::vector<PointSection> m_pointSections; // per result, when judged on sections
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
