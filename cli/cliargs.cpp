/*
 * Turns the argument list into a CommandLine, or throws a UsageError that says what is wrong with
 * it. ParseCommandLine finds the command in a fixed syntax table, stores each option's text under
 * its name without the dashes, and then has CheckCombination judge which options may stand
 * together. Apart from the value of --stations and the ending of --dxf, values stay unread text at
 * that point. NumberOption, NumberOptions and JobsOption convert them when a command asks, so a
 * malformed number is reported then and not while parsing. The help and version texts are built
 * here too.
 */
#include "cli/cliargs.h"
#include "cli/clierror.h"
#include "cli/orderedbatch.h"

#include "core/base/calcerror.h"
#include "core/base/kstation.h"
#include "core/base/numberformat.h"

#include <QSet>

#ifndef SURVEYCALC_VERSION
// Stands in when the build defines no version. A definition from the build has to be a quoted
// string literal as well, since VersionText puts it inside QStringLiteral, which accepts nothing
// else.
#define SURVEYCALC_VERSION "unknown"
#endif

namespace cli {
namespace {

// One row of the syntax table. It says which option names a command accepts, not which are
// required or exclude each other; that is left to CheckCombination.
struct CommandSyntax {
    // Compared exactly, case included, with the first argument.
    const char *name;
    // Names without the leading dashes, in the form the parser has after cutting them off. Whether
    // an option is a switch or may be repeated is not recorded here but in kFlags and kRepeatable,
    // which hold for all commands alike.
    QStringList options;
};

// The table is a function-local static, built at the first call and kept until the program ends,
// so the pointers FindCommand hands out into it stay valid. A new command also needs its rules in
// CheckCombination, its name in the unknown-command message of ParseCommandLine and its lines in
// HelpText; none of these is derived from the table.
const QList<CommandSyntax> &Commands()
{
    static const QList<CommandSyntax> commands = {
        {"stake", {"elements", "profile", "left", "right", "angle", "station", "interval", "out", "stations",
                   "equations"}},
        {"inverse", {"elements", "profile", "points", "out", "jobs", "equations"}},
        {"elevation", {"profile", "station", "from", "to", "interval", "out", "stations", "equations"}},
        {"excavation", {"elements", "profile", "section", "points", "out", "jobs", "summary", "under-tolerance",
                        "over-allowance", "band", "equations", "sections", "layer", "max-gap", "before", "after",
                        "cross-section", "superelevation", "widening", "by-type"}},
        {"import", {"alignment", "elements-out", "profile-out", "equations-out", "stations", "cross-section-out",
                    "superelevation-out"}},
        {"export", {"elements", "profile", "alignment", "out", "equations"}},
        {"jd", {"start-station", "elements-out"}},
        {"check", {"elements", "profile", "section", "gap", "kink", "equations", "sections"}},
        {"section", {"elements", "profile", "cross-section", "superelevation", "widening", "station", "from", "to",
                     "interval", "offset", "points", "out", "jobs", "stations", "equations", "edges", "layer"}},
        {"slope", {"elements", "profile", "cross-section", "superelevation", "widening", "slopes", "equations",
                   "point", "shot", "station", "guard", "points", "jobs", "ground", "ground-points", "group", "out",
                   "dxf"}},
    };
    return commands;
}

// Options that collect a list of values in the order given. Anything else given twice is refused
// by the parser. The set does not know the command, so one that wants a single value of these must
// check the count itself, as slope does for --station.
const QSet<QString> kRepeatable = {QStringLiteral("station"), QStringLiteral("offset"), QStringLiteral("shot")};
// Switches: options that take no value.
const QSet<QString> kFlags = {QStringLiteral("summary"), QStringLiteral("edges"), QStringLiteral("by-type")};

// Looks for an exact, case-sensitive match and returns a pointer into the static table, which the
// caller does not own. An unknown name gives nullptr, which ParseCommandLine turns into the usage
// error.
const CommandSyntax *FindCommand(const QString &name)
{
    for (const CommandSyntax &c : Commands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// Options whose value is a station: a plain number or a K-text ("K1+234.5").
const QSet<QString> kStationOptions = {QStringLiteral("station"), QStringLiteral("from"), QStringLiteral("to"),
                                      QStringLiteral("start-station")};

// Runs once the whole command line is stored, because options may come in any order. The first
// rule broken throws, so the order of the tests decides which message the user sees. The branches
// that return early skip the --points requirement and the --summary rule at the end; a new command
// without --points needs its own branch, or it ends up in the final else and is refused.
void CheckCombination(const CommandLine &line)
{
    const QString &c = line.command;
    // Tested ahead of the command branches, since several commands share the option and some of
    // those branches return. The match is exact: a capital K is refused.
    if (line.has("stations") && line.value("stations") != QLatin1String("k") &&
        line.value("stations") != QLatin1String("m"))
        throw UsageError(c + QStringLiteral(": --stations takes k (K1+234.500) or m (1234.5)"));
    // The file is the bare argument which the parser stores under "file". The return matters:
    // without it import would reach the final else and be asked for --points.
    if (c == QLatin1String("import")) {
        if (!line.has("file"))
            throw UsageError(QStringLiteral("import: give the LandXML file (surveycalc-cli import FILE.xml --elements-out F.txt)"));
        if (!line.has("elements-out"))
            throw UsageError(QStringLiteral("import: --elements-out FILE.txt is required"));
        return;
    }
    // The table file is the one thing demanded; --start-station and --elements-out may both be
    // missing as far as this check goes.
    if (c == QLatin1String("jd")) {
        if (!line.has("file"))
            throw UsageError(QStringLiteral("jd: give the JD table file (surveycalc-cli jd JD.txt --elements-out F.txt)"));
        return;
    }
    if (c == QLatin1String("export")) {
        if (!line.has("out"))
            throw UsageError(QStringLiteral("export: --out FILE.xml is required"));
        return;
    }
    if (c == QLatin1String("stake")) {
        // Equality catches both wrong cases at once: neither option given (false == false) and
        // both given (true == true). Exactly one of them passes.
        if (line.has("station") == line.has("interval"))
            throw UsageError(QStringLiteral("stake: give either --station (one or more) or --interval"));
    } else if (c == QLatin1String("elevation")) {
        // Counts how many of the three range options are present, 0 to 3. With --station the count
        // must be 0, without it 3: --from 0 --to 100 alone counts 2 and is refused by the second
        // test, while --station 50 --to 100 counts 1 and is refused by the first.
        const int range = int(line.has("from")) + int(line.has("to")) + int(line.has("interval"));
        if (line.has("station") && range > 0)
            throw UsageError(QStringLiteral("elevation: give either --station or --from, --to and --interval, not both"));
        if (!line.has("station") && range != 3)
            throw UsageError(QStringLiteral("elevation: give --station (one or more) or all of --from, --to and --interval"));
    } else if (c == QLatin1String("section")) {
        const int range = int(line.has("from")) + int(line.has("to")) + int(line.has("interval"));
        // True as soon as anything belonging to the station mode is present, --offset included. It
        // is what --points must not be mixed with.
        const bool byStations = line.has("station") || range > 0 || line.has("offset");
        if (line.has("layer") && !line.has("points"))
            throw UsageError(QStringLiteral("section: --layer goes with --points"));
        // Handled before the other modes because its range rule is looser: --interval is enough
        // and --from and --to may each be missing, where the offset mode below demands all three.
        // A lone --from is still refused, since neither --station nor --interval is there.
        if (line.has("edges")) {
            if (line.has("points") || line.has("offset"))
                throw UsageError(QStringLiteral("section: --edges writes every edge of the stations; give neither --points nor --offset"));
            if (line.has("station") && range > 0)
                throw UsageError(QStringLiteral("section: give either --station or --interval (with --from, --to), not both"));
            if (!line.has("station") && !line.has("interval"))
                throw UsageError(QStringLiteral("section: --edges needs --station (one or more) or --interval (with --from, --to)"));
            return;
        }
        // Measured points bring their own positions, so nothing that names a station or an offset
        // may come with them. Returning here keeps the demands for stations and --offset below
        // from applying to this mode.
        if (line.has("points")) {
            if (byStations)
                throw UsageError(QStringLiteral("section: give either --points or stations and --offset, not both"));
            return;
        }
        if (line.has("station") && range > 0)
            throw UsageError(QStringLiteral("section: give either --station or --from, --to and --interval, not both"));
        // Reached only without --edges and --points, so the stations have to come from the command
        // line, either listed or as a complete range. The message names --points as well, because
        // a user who gave no mode at all also lands here.
        if (!line.has("station") && range != 3)
            throw UsageError(QStringLiteral("section: give --points FILE, or --station (one or more) or all of --from, --to and --interval"));
        if (!line.has("offset"))
            throw UsageError(QStringLiteral("section: give --offset (one or more; left negative)"));
        return;
    } else if (c == QLatin1String("slope")) {
        // Each of the four inputs selects a mode, and exactly one must be given. A sum of 0 (none)
        // and a sum of 2 or more (mixed) fail alike, and the tests below rely on this.
        const int modes = int(line.has("point")) + int(line.has("points")) + int(line.has("ground")) +
                          int(line.has("ground-points"));
        if (modes != 1)
            throw UsageError(QStringLiteral("slope: give one of --point X,Y,H, --points FILE, --ground FILE or --ground-points FILE"));
        // With exactly one mode left, this splits the four into two pairs: staking measured
        // points, or, when false, working from --ground or --ground-points.
        const bool staking = line.has("point") || line.has("points");
        for (const char *o : {"station", "guard"})
            if (line.has(o) && !staking)
                throw UsageError(QStringLiteral("slope: --%1 goes with --point or --points").arg(QLatin1String(o)));
        // The parser lets --station repeat for the commands that compute a list of stations. Here
        // it names the one station staked, so a second one is refused rather than silently
        // dropped, as value() would do by returning the last.
        if (line.values("station").size() > 1)
            throw UsageError(QStringLiteral("slope: --station given more than once"));
        if (line.has("shot") && !line.has("point"))
            throw UsageError(QStringLiteral("slope: --shot goes with --point"));
        // Comes before the general --jobs rule below, so that --point with --jobs gets the message
        // explaining that this mode prints a report. The next test then catches --jobs with the
        // two ground modes.
        if (line.has("point") && (line.has("out") || line.has("jobs")))
            throw UsageError(QStringLiteral("slope: --point prints its report; --out and --jobs go with the other modes"));
        if (line.has("jobs") && !line.has("points"))
            throw UsageError(QStringLiteral("slope: --jobs goes with --points"));
        if (line.has("group") && !line.has("ground-points"))
            throw UsageError(QStringLiteral("slope: --group goes with --ground-points"));
        if (line.has("dxf") && staking)
            throw UsageError(QStringLiteral("slope: --dxf goes with --ground or --ground-points"));
        // Compares the ending without regard to case, so plan.DXF passes. A name such as plan.txt
        // is refused here, before the command does any work.
        if (line.has("dxf") && !line.value("dxf").endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive))
            throw UsageError(QStringLiteral("slope: --dxf needs a file name ending in .dxf, not %1").arg(Quoted(line.value("dxf"))));
        return;
    } else if (c == QLatin1String("check")) {
        // RunCheck depends on this rule: it loads the element table only when --elements is
        // present, and with --equations it dereferences that table to build the alignment.
        // Dropping the test would leave a null pointer there.
        if (!line.has("elements"))
            throw UsageError(QStringLiteral("check: --elements FILE is required"));
    } else if (!line.has("points")
               && !(c == QLatin1String("excavation") && (line.has("after") || line.has("before")))) {
        // Of the commands in the table, inverse and excavation are the ones that get this far; the
        // rest have a branch above. Excavation passes without --points when --before or --after is
        // given, because the scans then supply the points.
        throw UsageError(c + QStringLiteral(": --points FILE is required (\"-\" reads standard input)"));
    }
    // The two scans of a thickness are grouped by bands, with or without --summary.
    const bool bandsAlways = line.has("after");
    // The three options occur in excavation's list alone, so for the other commands that reach
    // this loop it finds nothing. Without --summary, --band still passes when --after is present:
    // --after B.csv --band 2 is accepted, while --after B.csv --under-tolerance 5 is refused.
    if (!line.has("summary"))
        for (const char *o : {"under-tolerance", "over-allowance", "band"})
            if (line.has(o) && !(bandsAlways && QLatin1String(o) == QLatin1String("band")))
                throw UsageError(c + QStringLiteral(": --%1 goes with --summary").arg(QLatin1String(o)));
}

} // namespace

// Returns the last text stored under the name. For options that cannot repeat this is the only
// one; for repeatable ones the earlier values are passed over, so use values() there. A missing
// option and a switch both give a null string, which means presence has to be asked with has(). An
// option stored with a value never gives an empty text, as the parser refuses empty values.
QString CommandLine::value(const QString &name) const
{
    const QStringList v = options.value(name);
    return v.isEmpty() ? QString() : v.last();
}

// Expects the arguments without the program name, as the first one is taken for the command. On a
// help or version request it returns at once with just that flag set and no command, so the caller
// must look at help and version before it uses command. Otherwise the result has a known command
// and has passed CheckCombination.
CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("no command given; try 'surveycalc-cli --help'"));
    // Scans the whole list before anything is validated, so help is available from a command line
    // that is otherwise wrong, such as stake --bogus --help. The scan does not know which
    // arguments are values: a value spelled -h or --help asks for help too.
    for (const QString &a : arguments) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            line.help = true;
            return line;
        }
    }
    const QString first = arguments.first();
    // Recognised in first place only. After a command, --version goes through the option lookup
    // like any other name and is refused as unknown. Together with --help it never gets here, as
    // the scan above has already returned.
    if (first == QLatin1String("--version")) {
        if (arguments.size() > 1)
            throw UsageError(QStringLiteral("--version takes no further arguments"));
        line.version = true;
        return line;
    }
    const CommandSyntax *syntax = FindCommand(first);
    if (!syntax)
        throw UsageError(QStringLiteral("unknown command %1; the commands are stake, inverse, elevation, excavation, section, slope, import, export, jd and check")
                             .arg(Quoted(first)));
    line.command = first;

    // Starts after the command. The body advances i once more when an option takes the following
    // argument as its value, so that argument is not looked at as an option or as the file.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        // import and jd take their file as the one argument without an option name.
        const bool takesFile = line.command == QLatin1String("import") || line.command == QLatin1String("jd");
        // Takes the first bare argument wherever it stands, before or after the options. Once
        // "file" is filled the test fails, so in import a.xml b.xml the second name drops to the
        // error below.
        if (takesFile && !arg.startsWith(QLatin1String("--")) && !line.has("file")) {
            line.options[QStringLiteral("file")].append(arg);
            continue;
        }
        // A bare -- has size 2 and no name after the dashes; it is refused like a stray word, so
        // there is no end-of-options marker.
        if (!arg.startsWith(QLatin1String("--")) || arg.size() == 2)
            throw UsageError(QStringLiteral("%1: unexpected argument %2").arg(line.command, Quoted(arg)));
        QString name = arg.mid(2);
        QString value;
        // Splits at the first equals sign only, so --alignment=A=B gives the name alignment and
        // the value A=B. The value is copied before truncate cuts it away. eq is kept because it
        // later tells --out= (a value, but empty) from --out (the value follows).
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        }
        // The lookup is per command: --jobs is known to inverse but not to stake. "file" is in no
        // command's list, so --file cannot be used to set the positional argument.
        if (!syntax->options.contains(name))
            throw UsageError(QStringLiteral("%1: unknown option %2").arg(line.command, Quoted(QStringLiteral("--") + name)));
        // Must come before the value is fetched, or a switch would swallow the next argument: in
        // --summary --band 2 it would take --band.
        if (kFlags.contains(name)) {
            if (eq >= 0)
                throw UsageError(QStringLiteral("%1: --%2 takes no value").arg(line.command, name));
            if (line.has(name))
                throw UsageError(QStringLiteral("%1: --%2 given more than once").arg(line.command, name));
            // Stores the key with an empty list, so the switch is recorded by the key's presence
            // and has no text to read.
            line.options[name] = QStringList();
            continue;
        }
        if (eq < 0) {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("%1: --%2 needs a value").arg(line.command, name));
            // Takes the next argument as it stands, even when it begins with a dash. That is what
            // makes --offset -3.5 and --points - work without an equals sign.
            value = arguments[++i];
        }
        // Catches both ways of giving nothing, --out= and a quoted empty argument after --out.
        if (value.isEmpty()) // an empty --elements or --out would silently mean "the default"
            throw UsageError(QStringLiteral("%1: --%2 needs a value").arg(line.command, name));
        // Tested before the append, so has() still speaks of earlier occurrences alone. Repeatable
        // options pass and keep their values in command-line order.
        if (line.has(name) && !kRepeatable.contains(name))
            throw UsageError(QStringLiteral("%1: --%2 given more than once").arg(line.command, name));
        line.options[name].append(value);
    }
    CheckCombination(line);
    return line;
}

namespace {
// A station option says why its text is no station (a K-text's rule, the
// station range); other options keep the number's message.
double ReadOptionValue(const QString &name, const QString &text)
{
    double v = 0;
    // The option's name, not the look of the text, decides how it is read. A new option that takes
    // a station has to be added to kStationOptions, otherwise its text goes through the plain
    // number parser.
    if (kStationOptions.contains(name)) {
        QString why;
        if (!survey::TryParseStation(text, v, &why))
            throw UsageError(QStringLiteral("--%1: %2").arg(name, why));
    } else if (!survey::TryParseNumber(text, v)) {
        throw UsageError(QStringLiteral("--%1: %2 is not a valid floating point value").arg(name, Quoted(text)));
    }
    return v;
}
} // namespace

// The fallback comes back untouched when the option is absent. RunCheck uses this by passing a
// limit's own default as the fallback, so --gap 3 replaces it and leaving --gap out keeps it. No
// range is checked here: a sign or limit rule is the caller's to apply, as RunCheck does for
// negative values.
double NumberOption(const CommandLine &line, const QString &name, double fallback)
{
    return line.has(name) ? ReadOptionValue(name, line.value(name)) : fallback;
}

// Converts the values in the order they were given and keeps duplicates, so --station 20 --station
// 10 yields 20, 10. The first text that does not read throws, and no partial list is returned.
QList<double> NumberOptions(const CommandLine &line, const QString &name)
{
    QList<double> out;
    for (const QString &text : line.values(name))
        out.append(ReadOptionValue(name, text));
    return out;
}

// Uses the default count when --jobs is absent; otherwise the text must be a whole number from 1
// to MaxJobs.
int JobsOption(const CommandLine &line)
{
    if (!line.has(QStringLiteral("jobs")))
        return DefaultJobs();
    bool ok = false;
    const int n = line.value(QStringLiteral("jobs")).toInt(&ok);
    // toInt clears ok for text, for fractions such as 2.5 and for numbers too large for an int, so
    // these get the same message as 0 or a count above MaxJobs. The message quotes the text as
    // typed, since n is 0 after a failed conversion.
    if (!ok || n < 1 || n > MaxJobs)
        throw UsageError(QStringLiteral("--jobs: %1 is not a whole number from 1 to %2")
                             .arg(Quoted(line.value(QStringLiteral("jobs"))))
                             .arg(MaxJobs));
    return n;
}

// The text already ends in a newline, so it can be written out as it is.
QString VersionText()
{
    return QStringLiteral("surveycalc-cli %1\n").arg(QStringLiteral(SURVEYCALC_VERSION));
}

// Written by hand and tied to nothing the compiler checks. Option names repeat those in
// Commands(), the rules repeat CheckCombination, and defaults such as the 5 mm of --gap repeat
// values held elsewhere (for check, in ContinuityLimits), so a change in one place has to be
// carried over here.
QString HelpText()
{
    // Adjacent literals are joined by the compiler into one string, so each line needs its own \n.
    // The text holds Chinese terms, so the source has to be compiled as UTF-8. It also contains
    // bare percent signs; keep that in mind before chaining .arg() to it, which treats a percent
    // sign followed by a digit as a place marker.
    return QStringLiteral(
        "Usage:\n"
        "  surveycalc-cli stake      [--elements FILE] [--profile FILE] [--left D] [--right D] [--angle DEG]\n"
        "                            (--station S ... | --interval D) [--out FILE.csv|FILE.xlsx]\n"
        "                            [--equations FILE]\n"
        "  surveycalc-cli inverse    [--elements FILE] [--profile FILE] --points FILE|- [--out FILE.csv|FILE.xlsx]\n"
        "                            [--jobs N] [--equations FILE]\n"
        "  surveycalc-cli elevation  [--profile FILE] (--station S ... | --from A --to B --interval D)\n"
        "                            [--out FILE.csv|FILE.xlsx] [--equations FILE]\n"
        "  surveycalc-cli excavation [--elements FILE] [--profile FILE] [--section FILE] --points FILE|-\n"
        "                            [--out FILE.csv|FILE.xlsx] [--jobs N] [--equations FILE]\n"
        "                            [--sections FILE [--layer NAME] [--superelevation FILE]\n"
        "                             [--cross-section FILE] [--widening FILE]]\n"
        "                            [--summary [--under-tolerance MM] [--over-allowance MM] [--band M]\n"
        "                                       [--max-gap DEG] [--by-type]]\n"
        "  surveycalc-cli excavation [--elements FILE] [--profile FILE] --sections FILE --before FILE\n"
        "                            --after FILE [--layer NAME] [--summary] [--band M] [--max-gap DEG]\n"
        "                            [--out FILE.csv|FILE.xlsx] [--jobs N] [--equations FILE]\n"
        "  surveycalc-cli section    [--elements FILE] [--profile FILE] [--cross-section FILE]\n"
        "                            [--superelevation FILE] [--widening FILE] [--equations FILE]\n"
        "                            ((--station S ... | --from A --to B --interval D) --offset O ... |\n"
        "                             --points FILE|- [--layer N|路床] [--jobs N] |\n"
        "                             --edges (--station S ... | [--from A] [--to B] --interval D))\n"
        "                            [--out FILE.csv|FILE.xlsx]\n"
        "  surveycalc-cli slope      [--elements FILE] [--profile FILE] [--cross-section FILE]\n"
        "                            [--superelevation FILE] [--widening FILE] [--slopes FILE]\n"
        "                            [--equations FILE]\n"
        "                            (--point X,Y,H [--shot X,Y,H ...] [--station S] [--guard D] |\n"
        "                             --points FILE|- [--station S] [--guard D] [--jobs N] |\n"
        "                             --ground FILE | --ground-points FILE|- [--group M])\n"
        "                            [--out FILE.csv|FILE.xlsx] [--dxf FILE.dxf]\n"
        "  surveycalc-cli import     FILE.xml [--alignment NAME] --elements-out F.txt [--profile-out F.ini]\n"
        "                            [--equations-out F.txt] [--cross-section-out F.txt]\n"
        "                            [--superelevation-out F.txt] [--stations k|m]\n"
        "  surveycalc-cli export     [--elements FILE] [--profile FILE] [--alignment NAME] --out FILE.xml\n"
        "                            [--equations FILE]\n"
        "  surveycalc-cli jd         JD.txt [--start-station S] [--elements-out F.txt]\n"
        "  surveycalc-cli check      --elements FILE [--profile FILE] [--section FILE] [--gap MM] [--kink SEC]\n"
        "                            [--equations FILE] [--sections FILE]\n"
        "  surveycalc-cli --help | --version\n"
        "\n"
        "Commands:\n"
        "  stake       centre line, side stakes, tangent angle and elevation of stations: the nine\n"
        "              columns of the batch stake-out sheet. --interval runs from the first element's\n"
        "              start station by D; --station (repeatable) computes the given stations in order.\n"
        "              --left, --right (metres) and --angle (stake line against the tangent, degrees)\n"
        "              default to 0, 0 and 90.\n"
        "  inverse     station, side and offset, foot point and elevation of measured points.\n"
        "  elevation   design elevation of stations; --from/--to/--interval visits A, A+D, ... up to B.\n"
        "  excavation  over/under-excavation of measured tunnel points against the section outline.\n"
        "              inverse and excavation compute the points on N threads (--jobs, default every\n"
        "              core); the rows come out in the order of the points whatever N is.\n"
        "              --summary writes, in place of the points, one row per station band of --band M\n"
        "              metres (default 1, at least 0.001) and a last row for all points: counts, largest\n"
        "              over-break and under-break, mean (metres) and the points beyond the tolerance:\n"
        "              under-break over --under-tolerance MM (default 0) or over-break over\n"
        "              --over-allowance MM (default 100); then the points not judged: off the section\n"
        "              outline, failed, and of the failed those beyond the ends of the route. With\n"
        "              --equations the bands are cut in displayed stations on each chain segment: none\n"
        "              spans a break, and where a long chain repeats stations they name their pass.\n"
        "              --sections FILE judges each point on the section its station is assigned: a\n"
        "              section assignment table (断面分配表, a parameter file: from station, to station,\n"
        "              outline file beside it, support class, 二衬, 初支 and 预留变形量 thicknesses in\n"
        "              metres, and optionally the axis offset right of the route and the origin's height\n"
        "              above the profile, metres, a row; displayed stations with --equations; at a\n"
        "              shared end the later row wins). --layer picks the line judged against:\n"
        "              开挖轮廓线 (excavation, the default), 初支 (support), 二衬 (lining) or\n"
        "              设计内轮廓 (inner). Rows add the outline, support class, layer, place along the\n"
        "              outline and intrusion (侵限); a point whose station no row holds is left out.\n"
        "              The summary then has a row per\n"
        "              band and section with over-break and under-break areas (m2) and the volumes\n"
        "              (m3) to the next band's section by average end areas (平均断面法); a profile\n"
        "              with fewer than 3 points or a gap wider than --max-gap DEG (default 10, seen\n"
        "              from the section's origin) has no area and says so. --by-type gives a row per\n"
        "              section type (outline and support class) in their place: the length its\n"
        "              ranges hold, its sections, points, amounts, intrusions, areas and volumes.\n"
        "              A row whose 超高旋转 says 是 turns its section with the road: by atan of the\n"
        "              superelevated carriageway's slope (rising to the right positive) from the road\n"
        "              tables (--superelevation, with --cross-section and --widening as the section\n"
        "              command reads them), about its 旋转中心 (Xn, Yn; blank the origin).\n"
        "              --before A --after B (with --sections, in place of --points) measure a layer\n"
        "              between two scans of the same stretch, before and after it was put on: each\n"
        "              point of B against the profile of A in its band (--band M) and section, read\n"
        "              between the two points of A around it along the outline; its thickness (m)\n"
        "              against the design's of --layer (初支, the default, or 二衬): 合格 or 厚度不足.\n"
        "              A point of B beyond A's profile, or between two points of A more than\n"
        "              --max-gap DEG apart, is left out. --summary gives the thicknesses per band and\n"
        "              section: points, measured, least, largest, mean, design and points too thin.\n"
        "  section     design heights across the road from the standard cross-section (标准横断面),\n"
        "              superelevation (超高) and widening (加宽) tables: at each station and each --offset\n"
        "              (metres, left negative) the point's X, Y, part, design height, cross-fall and the\n"
        "              heights of its pavement layers' tops; or, with --points (name,X,Y,H), each measured\n"
        "              point's station, offset, side, part, design height and cut or fill (填/挖: the\n"
        "              design height less the measured one, positive to fill). Left out, the cross-section\n"
        "              is a two-lane road (3.5 m lanes at -2 %, 0.75 m hard and 0.75 m earth shoulders at\n"
        "              -2 % and -3 %) with neither superelevation nor widening.\n"
        "              --layer N with --points judges the points against the top of the part's N-th\n"
        "              pavement layer (结构层, counted from the surface: 1 is the surface itself, 2 the\n"
        "              top of the second layer, ...), --layer 路床 against the bottom of its last layer\n"
        "              (the formation; a part without layers: its surface). The rows gain 层位, and\n"
        "              设计高程 and the cut or fill are the layer's; a point on a part with fewer layers\n"
        "              is left out.\n"
        "              --edges writes the edge stakes of each station (逐桩边桩坐标、高程表): for each\n"
        "              edge of each part, left edge first, its offset, X, Y and design height, and the\n"
        "              centre's X, Y and height; --interval alone runs the whole line, --from and --to\n"
        "              narrow it.\n"
        "  slope       slope staking (边坡放样): where the side slopes of the road meet the ground, the\n"
        "              top of a cut (坡口) or the toe of a fill (坡脚). The slopes come from --slopes, the\n"
        "              slope table (边坡表, a parameter file: from and to station, side 左/右, 填/挖, ratio m\n"
        "              of 1:m, stage height (blank on the last stage: without end), berm width and\n"
        "              cross-fall (%), ditch bottom width, depth and side ratios (cut only; where the\n"
        "              ground falls below the ditch's outer top, the fill goes on from there), hinge offset\n"
        "              and height above the profile (blank: the cross-section's outer edge); a row a\n"
        "              stage, the first four cells blank on the stages after the first); left out,\n"
        "              fill 1:1.5 for 8 m, a 2 m berm, then 1:1.75, and cut with a 0.6 m ditch, 1:0.75\n"
        "              for 8 m, a 2 m berm, then 1:1.\n"
        "              --point X,Y,H: a measured point on the ground near the catch point; prints the\n"
        "              station, side, cut or fill, the predicted catch point, how far to move along the\n"
        "              normal (and along the line when --station S, the station staked, differs from\n"
        "              the point's), the cut or fill at the point, and the offsets and height\n"
        "              differences of every break point back to the hinge. The prediction starts from\n"
        "              level ground through the point; with earlier shots at the station (--shot, one\n"
        "              or more) it takes the ground's slope from them and repeats until two trials agree\n"
        "              within 0.0005 m (at most 30 trials), saying whether they did (if not, the catch\n"
        "              point is taken where the slope meets the line through the shots). --guard D adds\n"
        "              an offset stake (护桩) D metres beyond the catch point (0 < D <= 100).\n"
        "              --points FILE (name,X,Y,H): the same a row a point (offsets left negative; 移距\n"
        "              positive outwards).\n"
        "              --ground FILE: ground sections as HDM text (a line BEGIN,station, then offset,height\n"
        "              lines, left negative); --ground-points FILE (name,X,Y,H): measured ground points,\n"
        "              a run of points within --group M (default 0.5) of the run's first station making\n"
        "              one section. A row a station and side: the catch point's offset, X, Y and H; a side\n"
        "              whose ground does not meet the slope is left out, saying why. --dxf FILE.dxf also\n"
        "              draws the catch points, joined along the route on each side: tops of cuts on layer\n"
        "              坡口线, toes of fills on 坡脚线, at (Y, X, H); a line breaks where a side turns from\n"
        "              cut to fill or has no catch point.\n"
        "  import      one alignment of a LandXML 1.0-1.2 file into an element file and, when it has a\n"
        "              design profile, a profile file; --alignment picks one of several. The element\n"
        "              rows are listed on standard output, warnings (joints that do not meet, station\n"
        "              equations, units) on standard error. --equations-out writes its station equations\n"
        "              as an equation table (also when it has none: an empty table).\n"
        "              --cross-section-out writes its designed cross-sections (<CrossSects>) as a standard\n"
        "              cross-section table: the closed surfaces of each side (pavement, kerb, footway) from\n"
        "              the centre outwards, each segment of their tops a part, a surface of even depth a\n"
        "              pavement layer; open surfaces (slopes, ditches to the ground) are left out. Sections\n"
        "              alike make one range. --superelevation-out writes its <Superelevation> as a\n"
        "              superelevation table (about the centre line; its sense from the curve). Both in\n"
        "              displayed stations, written also when the file has none (a table of the header).\n"
        "  export      the element table and the profile table (and with --equations the equation\n"
        "              table, as <StaEquation>) as a LandXML 1.2 file.\n"
        "  jd          the intersection-point method: a JD table (name,X,Y,R,Ls1,Ls2 a row; first row\n"
        "              the start point, last row the end point; the header row may be left out, a\n"
        "              blank row may not; at most 10000 JDs) into an element file; the curve\n"
        "              elements and main points of each JD are listed on standard output.\n"
        "  check       continuity of the tables: each element evaluated at its end against the next\n"
        "              row's start (position gap over --gap mm, default 5; azimuth kink over --kink\n"
        "              seconds, default 10; station gap or overlap; radius jump), rows out of order,\n"
        "              zero-length rows and cells that do not read; for the profile, grades, elevations\n"
        "              and overlapping curves. One line per finding: file, line, field, what, how much.\n"
        "              --sections FILE: the section assignment's rows that do not read, stretches no\n"
        "              range holds and ranges that overlap, outline files that cannot be read, each\n"
        "              outline's continuity, and feet more than --gap mm off the road surface (the\n"
        "              profile's elevation, at Xn = -原点高差 in the section's system).\n"
        "\n"
        "Stations: --station, --from and --to take metres (1234.5) or K-texts (K1+234.5, DK1+234.5);\n"
        "--stations k writes the station columns as K1+234.500.\n"
        "\n"
        "Station equations: --equations FILE (stake, inverse, elevation, excavation, check, export, section, slope) takes an equation\n"
        "table (断链表, a parameter file: back station, ahead station, prefix, remark a row). The element\n"
        "and profile tables stay in the line's continuous stations; station arguments and station\n"
        "columns are then the displayed ones. Where a long chain repeats a stretch, a station names its pass: 1060(2)\n"
        "or, when the stretches carry different prefixes, AK1+060; a bare 1060 there is refused. A run\n"
        "by --interval lists whole stations on each chain segment and each break once (1050=1100),\n"
        "with its note in a last column, 备注.\n"
        "\n"
        "Tables (the program's parameter files, GB18030 or UTF-8; left out, the built-in example table\n"
        "is used):\n"
        "  --elements  curve element table (*.txt)\n"
        "  --profile   vertical profile table (*.ini)\n"
        "  --section   tunnel section outline (*.log)\n"
        "  --sections  section assignment table (excavation), its outline files beside it\n"
        "  --cross-section, --superelevation, --widening, --slopes   the road tables (parameter files\n"
        "              whose stations are displayed ones, read through --equations)\n"
        "\n"
        "Points: CSV, one point a line, name,X,Y (inverse) or name,X,Y,Z (excavation); the name may be\n"
        "empty; blank lines and lines starting with # are skipped; UTF-8 or GB18030; - reads standard input.\n"
        "\n"
        "Output: CSV with a header row on standard output (UTF-8, LF); or --out FILE.csv (UTF-8 with a\n"
        "byte-order mark and CRLF, for spreadsheet programs); or --out FILE.xlsx, a workbook with one\n"
        "sheet, numbers stored as numbers and every other text (point names such as 001 among them)\n"
        "as text. A file is written only when\n"
        "the run completes.\n"
        "\n"
        "Exit status: 0 all rows written; 1 some rows left out (each named on standard error);\n"
        "2 bad command line, or an input that cannot be read or parsed (nothing written).\n"
        "check: 0 no findings; 1 findings; 2 bad command line or a file that cannot be read.\n");
}

} // namespace cli
