#pragma once
// --equations FILE: the station equations (断链表) of a run.
//
// With the option, station arguments and station columns are displayed
// stations: the equations turn each into the internal station the tables are
// computed in, and each computed station back into its text ("1060(2)" where
// a long chain repeats it). Without it nothing changes.
#include "cli/cliargs.h"

#include "core/stations/stationequations.h"

#include <QList>
#include <memory>
#include <optional>

namespace survey {
class TextTable;
}

namespace cli {

// The table of --equations as read, its cells not yet judged; nullptr when the
// option is absent. Throws FatalError naming a file that cannot be read.
std::unique_ptr<survey::TextTable> LoadEquationTableOption(const CommandLine &line);

// The equations of --equations, checked against the line when it is given;
// nullptr when the option is absent or the table holds no equation, so that
// a run with an empty table is the run without one, text for text. Throws
// FatalError naming the file.
std::shared_ptr<const survey::StationEquations> LoadEquationsOption(const CommandLine &line,
                                                                    std::optional<survey::LineExtent> extent);

// Every value of a station option read as a displayed station. Throws
// UsageError saying why a text is no station or names more than one place.
QList<survey::DisplayedStation> DisplayedStationOptions(const CommandLine &line, const QString &name,
                                                        const survey::StationEquations &equations);
// One station option, read the same way.
survey::DisplayedStation DisplayedStationOption(const CommandLine &line, const QString &name,
                                                const survey::StationEquations &equations);

// A found station (inverse, excavation) as displayed, to the millimetre like
// the internal station's text: "1510(1)".
QString FoundStationText(const survey::StationEquations &equations, double internal);

} // namespace cli
