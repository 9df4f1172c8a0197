// surveycalc-cli import / export: LandXML in and out of the parameter files;
// jd: a JD table into an element file.
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/inputtables.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"

#include "core/base/calcerror.h"
#include "core/line/elementtable.h"
#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/designdata/jdtable.h"
#include "core/base/kstation.h"
#include "core/designdata/landxml.h"
#include "core/designdata/landxmlroad.h"
#include "core/road/sectiontable.h"
#include "core/road/superelevationtable.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"
#include "core/stations/equationtable.h"
#include "cli/equationoption.h"

#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace cli {
namespace {

// A CalcError from the save comes out as a FatalError that names the output file. RunJd uses this
// for its single table; outputs that must appear together go through SaveTablesTogether.
void SaveTable(const QStringList &header, const QList<QStringList> &rows, int columns, const QString &fileName)
{
    survey::TextTable table(columns, 1);
    survey::FillTable(table, header, rows);
    try {
        survey::SaveGridFile(table, fileName);
    } catch (const survey::CalcError &e) {
        throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(fileName), e.message()));
    }
}

// One table waiting to be written. rows is borrowed, not copied, so the list it points to must
// outlive the SaveTablesTogether call; RunImport points into its own imp and road.
struct GridOutput {
    QStringList header;
    const QList<QStringList> *rows = nullptr;
    int columns = 0;
    QString fileName;
};

// Every output is written to a temporary beside its file first; only when all
// were written are they put in place, so an output that cannot be written
// leaves none of them changed.
void SaveTablesTogether(const std::vector<GridOutput> &outputs)
{
    // A QSaveFile destroyed without commit drops its temporary, so a throw in the loop below
    // discards the earlier outputs as well and leaves their target files as they were.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const GridOutput &o : outputs) {
        survey::TextTable table(o.columns, 1);
        survey::FillTable(table, o.header, *o.rows);
        QByteArray bytes;
        try {
            bytes = survey::EncodeGridFile(table);
        } catch (const survey::CalcError &e) {
            throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(o.fileName), e.message()));
        }
        auto f = std::make_unique<QSaveFile>(o.fileName);
        // A short write counts as a failure too: write returns the number of bytes taken, and a
        // result other than the full size stops the run before the first commit.
        if (!f->open(QIODevice::WriteOnly) || f->write(bytes) != bytes.size())
            throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(o.fileName), f->errorString()));
        files.push_back(std::move(f));
    }
    // files and outputs were filled in the same order, so files[i] belongs to outputs[i] and the
    // message names the right path.
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i]->commit())
            throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(outputs[i].fileName), files[i]->errorString()));
    }
}

} // namespace

// Opens the document once, takes the alignment and, if asked for, the road data from it, and saves
// the files before the first row is printed. A failed read or save therefore ends the run through
// FatalError with no row printed.
int RunImport(const CommandLine &line)
{
    const QString file = line.value(QStringLiteral("file"));
    const QString elementsOut = line.value(QStringLiteral("elements-out"));
    const QString profileOut = line.value(QStringLiteral("profile-out"));
    const QString equationsOut = line.value(QStringLiteral("equations-out"));
    const bool kNotation = line.value(QStringLiteral("stations")) == QLatin1String("k");

    const QString sectionOut = line.value(QStringLiteral("cross-section-out"));
    const QString superOut = line.value(QStringLiteral("superelevation-out"));

    survey::LandXmlImport imp;
    survey::LandXmlRoadImport road;
    try {
        const survey::LandXmlDocument document = survey::OpenLandXmlFile(file);
        imp = survey::ImportLandXml(document, line.value(QStringLiteral("alignment")));
        // Cross-sections and superelevation come from one road import, which takes imp as input
        // and so must follow ImportLandXml. Its warnings join imp.warnings so that one loop below
        // prints both sets.
        if (!sectionOut.isEmpty() || !superOut.isEmpty()) {
            road = survey::ImportLandXmlRoad(document, imp);
            imp.warnings += road.warnings;
        }
    } catch (const survey::CalcError &e) {
        throw FatalError(QStringLiteral("%1: %2").arg(Quoted(file), e.message()));
    }
    // LoadInputTable refuses a table with no counted row, so an empty profile file would be of no
    // use later. Asking for a profile the alignment lacks stops here, before an output is opened;
    // without the option the missing profile is no error.
    if (line.has(QStringLiteral("profile-out")) && imp.profileRows.isEmpty())
        throw FatalError(QStringLiteral("%1: alignment %2 has no design profile (<ProfAlign>); nothing written")
                             .arg(Quoted(file), Quoted(imp.alignmentName)));

    for (const survey::LandXmlWarning &w : imp.warnings)
        PrintError(QStringLiteral("warning: ") + survey::LandXmlWarningText(w));
    // The element table goes in unconditionally; the others join only when their option gave a
    // file name.
    std::vector<GridOutput> outputs{{survey::ElementTableHeader(), &imp.elementRows, survey::ElementColumn::Count, elementsOut}};
    if (!profileOut.isEmpty())
        outputs.push_back({survey::ProfileTableHeader(), &imp.profileRows, survey::ProfileColumn::Count, profileOut});
    // Written also when the file has no equation: the table then says so,
    // instead of an older table of another line standing in.
    if (!equationsOut.isEmpty())
        outputs.push_back({survey::EquationTableHeader(), &imp.equationRows, survey::EquationColumn::Count, equationsOut});
    if (!sectionOut.isEmpty())
        outputs.push_back({survey::SectionTableHeader(), &road.sectionRows, survey::SectionColumn::Count, sectionOut});
    if (!superOut.isEmpty())
        outputs.push_back(
            {survey::SuperelevationTableHeader(), &road.superelevationRows, survey::SuperelevationColumn::Count, superOut});
    SaveTablesTogether(outputs);
    if (!sectionOut.isEmpty())
        PrintError(QStringLiteral("note: %1 of %2 designed cross-sections went into %3")
                       .arg(road.sectionsImported)
                       .arg(road.crossSections)
                       .arg(Quoted(sectionOut)));

    // The rows as they went into the file, stations in the chosen notation.
    const auto out = OpenTableOutput(QString());
    QStringList header;
    for (const QString &h : survey::ElementTableHeader())
        header << h.trimmed();
    out->writeRow(header);
    // The row is taken by value because its stations may be rewritten for printing;
    // imp.elementRows keeps the texts that went into the file.
    for (QStringList row : imp.elementRows) {
        if (kNotation) {
            // Only the two station columns change; the other cells are printed as imported.
            for (int c : {survey::ElementColumn::StartStation, survey::ElementColumn::EndStation})
                row[c] = survey::FormatKStation(survey::ParseNumber(row[c], QLatin1Char('.')));
        }
        out->writeRow(row);
    }
    out->finish();
    return ExitSuccess;
}

// Checks the output name before reading a table, so a wrong --out costs no work. Both tables pass
// the row checks of LoadInputTable before XML is made from them.
int RunExport(const CommandLine &line)
{
    const QString elementsFile = line.value(QStringLiteral("elements"));
    const QString outPath = line.value(QStringLiteral("out"));
    if (!outPath.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        throw UsageError(QStringLiteral("export: --out must name a .xml file, not %1").arg(Quoted(outPath)));
    const auto elements = LoadInputTable(TableKind::Elements, elementsFile);
    const auto profile = LoadInputTable(TableKind::Profile, line.value(QStringLiteral("profile")));
    const auto equations = LoadEquationTableOption(line);

    survey::LandXmlExportOptions options;
    // The option wins, then the name of the element file up to its last dot: road.v2.csv gives
    // road.v2. With neither, the default in LandXmlExportOptions stands.
    if (line.has(QStringLiteral("alignment")))
        options.alignmentName = line.value(QStringLiteral("alignment"));
    else if (!elementsFile.isEmpty())
        options.alignmentName = QFileInfo(elementsFile).completeBaseName();
    // options only borrows the table, so equations must stay alive until ExportLandXml has
    // returned.
    options.equations = equations.get();
    QStringList warnings;
    QByteArray xml;
    try {
        xml = survey::ExportLandXml(*elements, profile.get(), options, &warnings);
        survey::SaveLandXmlFile(xml, outPath);
    } catch (const survey::CalcError &e) {
        throw FatalError(QStringLiteral("export: %1").arg(e.message()));
    }
    // Reached only after the file was saved; a failed export reports its error without these
    // warnings.
    for (const QString &w : warnings)
        PrintError(QStringLiteral("warning: ") + w);
    return ExitSuccess;
}

// Reading and computing share one try block, so a failure of either is reported under the name of
// the JD file.
int RunJd(const CommandLine &line)
{
    const QString file = line.value(QStringLiteral("file"));
    const double start = NumberOption(line, QStringLiteral("start-station"), 0);
    // The same option is read twice: as a number for the computation, and as text for the station
    // prefix that JdCurveTexts puts into the printed rows.
    const QString prefix = survey::JdStationPrefix(line.value(QStringLiteral("start-station")));
    survey::JdResult result;
    try {
        result = survey::ComputeJdLine(survey::ReadJdFile(file, start));
    } catch (const survey::CalcError &e) {
        throw FatalError(QStringLiteral("%1: %2").arg(Quoted(file), e.message()));
    }
    // Saved before the first curve row is printed, so a file that cannot be written stops the run
    // without a partial table.
    if (line.has(QStringLiteral("elements-out")))
        SaveTable(survey::ElementTableHeader(), result.elementRows, survey::ElementColumn::Count,
                  line.value(QStringLiteral("elements-out")));
    const auto out = OpenTableOutput(QString());
    out->writeRow(survey::JdCurveHeader());
    for (const survey::JdCurve &c : result.curves)
        out->writeRow(survey::JdCurveTexts(c, prefix));
    out->finish();
    return ExitSuccess;
}

} // namespace cli
