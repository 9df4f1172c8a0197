#pragma once
// The parameter tables of a run: a file read with the core's LoadGridFile, or
// the program's example table when the option is left out.
//
// Every counted row is checked before the run starts, so a table that would
// fail every row stops the run at once with the file, line and field named:
//   element file 'a.txt', line 4, field 5 (起点Y): 'abc' is not a valid floating point value
// A table with no counted row is refused too.
#include "core/files/texttable.h"

#include <QString>
#include <memory>

namespace survey {
class CentreLine;
}

namespace cli {

enum class TableKind { Elements, Profile, Section };

// fileName empty: the example table. Throws FatalError.
std::unique_ptr<survey::TextTable> LoadInputTable(TableKind kind, const QString &fileName);

// Refuses, before a run of inverse searches, a line whose stations span
// more than the search accepts (survey::CheckSearchSpan). Throws FatalError
// naming the file.
void CheckSearchable(const survey::CentreLine &line, const QString &fileName, TableKind kind);

// The check alone, for a table already loaded; source names it in messages.
void CheckInputTable(TableKind kind, const survey::TextTable &table, const QString &source);

} // namespace cli
