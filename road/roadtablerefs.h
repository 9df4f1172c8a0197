#pragma once
// The three road tables as the road windows read them: the road tables
// window's, at the time of each command.
namespace survey {
class StationEquations;
class TextTable;
struct RoadDesign;
} // namespace survey

struct RoadTableRefs {
    const survey::TextTable &section;
    const survey::TextTable &superelevation;
    const survey::TextTable &widening;
};

// The tables read with the line's equations; throws CalcError naming the
// table, row and column of a cell that does not read.
survey::RoadDesign ReadRoadTables(const RoadTableRefs &tables, const survey::StationEquations &equations);
