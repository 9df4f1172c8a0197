#pragma once
// The built-in tables every window starts with, shared by the windows and the
// command-line tool: header texts (leading blanks included) and example rows.
#include <QStringList>
#include <memory>

namespace survey {

class TextTable;

QStringList ElementTableHeader();
QList<QStringList> ExampleElementRows();   // five elements, 0 to 357.14
QStringList ProfileTableHeader();
QList<QStringList> ExampleProfileRows();   // three grade-change points
QList<QStringList> ExampleSectionRows();   // five arcs of a standard tunnel section

// Header plus example rows; the profile table gets three empty rows more.
std::unique_ptr<TextTable> MakeExampleElementTable();
std::unique_ptr<TextTable> MakeExampleProfileTable();
std::unique_ptr<TextTable> MakeExampleSectionTable();

// Writes header and rows into an existing table, setting its row count to
// header + rows + extraRows.
void FillTable(TextTable &table, const QStringList &header, const QList<QStringList> &rows, int extraRows = 0);

} // namespace survey
