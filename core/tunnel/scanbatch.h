#pragma once
// Checking every point of a scan, on all cores.
//
// The route, profile and section tables are taken as texts: each worker
// thread builds its own tables and alignments from them, because a parsed
// alignment caches its rows and is not shared between threads. Workers take
// blocks of points in turn; every result lands at its point's index, so the
// results are in input order and the same for one thread or many.
//
// Progress and cancelling go through atomics the caller owns, so a window
// can poll them from a timer while the run goes on in another thread.
//
// Example: a point file checked against the three tables (route, profile and
// section are TextTables, fileName the scanner's file).
//   const ScanTables tables{route.texts(), profile.texts(), section.texts()};
//   const QByteArray bytes = ReadPointFileBytes(fileName);
//   const ScanPointFile file = ParseScanPoints(bytes, GuessScanFormat(PreviewLines(bytes, 20)));
//   const std::vector<ScanResult> results = CheckScanPoints(tables, file.points);
//   // results[i] is file.points[i]'s verdict, amount (+ over-, - under-break) and station
#include "core/tunnel/scancheck.h"
#include "core/tunnel/sectioncheck.h"

#include <QList>
#include <QStringList>
#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

namespace survey {

struct ScanTables {
    QList<QStringList> route;   // curve element table, header row included
    QList<QStringList> profile; // vertical profile table
    QList<QStringList> section; // section outline (an element table)
};

struct ScanRunControl {
    std::atomic<std::size_t> done{0};  // points checked so far
    std::atomic<bool> cancel{false};   // set to stop; unchecked points stay Failed
};

// The hardware's thread count, at least 1.
int DefaultScanThreads();

// Runs a check over the points 0..count-1 in blocks on `threads` threads
// (< 1: DefaultScanThreads()), as CheckScanPoints does: each thread asks
// makeChecker() once for its own checker (its own tables) and calls it with
// every index it takes. Progress and cancelling as CheckScanPoints.
using ScanPointChecker = std::function<void(std::size_t index)>;
void RunScanBlocks(std::size_t count, int threads, ScanRunControl *control,
                   const std::function<ScanPointChecker()> &makeChecker);

// Runs check(route, profile, i) over the points 0..count-1 as RunScanBlocks
// does, each thread with its own route line and profile built from the
// tables' texts (the tables' section is not read).
using RoutePointChecker = std::function<void(const CentreLine &route, const TextTable &profile, std::size_t index)>;
void RunRouteBlocks(const ScanTables &tables, std::size_t count, int threads, ScanRunControl *control,
                    const RoutePointChecker &check);

// Checks every point; threads < 1 means DefaultScanThreads(). When cancelled,
// the points checked are the first control->done ones (workers take blocks in
// order and finish the block they hold); the rest read Failed with the
// failure "已取消".
std::vector<ScanResult> CheckScanPoints(const ScanTables &tables, const std::vector<ScanPoint> &points,
                                        int threads = 0, ScanRunControl *control = nullptr);

// The same on the tunnel's assigned sections against a chosen layer: each
// point on the outline its station's range gives (CheckSectionPoint), its
// verdict kept as its scan result and its place on the section. The tables'
// section is not read. The sections' outlines must have been checked
// (LoadTunnelSections does it); the threads share them. Cancelled points
// read Failed with "已取消".
struct SectionScanResults {
    std::vector<ScanResult> results;
    std::vector<SectionPointPlace> places;
};
SectionScanResults CheckSectionScanPoints(const ScanTables &tables, const TunnelSections &sections, SectionLayer layer,
                                          const std::vector<ScanPoint> &points, int threads = 0,
                                          ScanRunControl *control = nullptr);

} // namespace survey
