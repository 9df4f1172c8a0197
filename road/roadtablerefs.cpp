/*
 * Passes the three road tables and the equations on to survey::ReadRoadDesign, in its argument
 * order.
 */
#include "road/roadtablerefs.h"

#include "core/road/roaddesign.h"

survey::RoadDesign ReadRoadTables(const RoadTableRefs &tables, const survey::StationEquations &equations)
{
    return survey::ReadRoadDesign(tables.section, tables.superelevation, tables.widening, equations);
}
