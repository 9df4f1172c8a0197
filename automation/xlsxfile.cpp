/*
 * Saves workbooks as .xlsx files and reads them back. Writing goes through libxlsxwriter, either a
 * whole Workbook at once or row by row with XlsxRowWriter; both build the file in a scratch folder
 * and then copy it over the destination through QSaveFile, so a failed save leaves the old file in
 * place. Reading opens the zip from memory, follows the relationships from the package to the
 * workbook part and on to its sheets and shared strings, and fills a new Workbook while one budget
 * shared by its sheets limits the cells stored. A step hook may throw to stop a save.
 */
#include "automation/xlsxfile.h"

#include "core/base/messages.h"
#include "core/base/numberformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <vector>
#include <cmath>
#include <cstring>
#include <limits>

namespace automation {

namespace {

// Column widths written to the file, in characters: wide enough for the
// longest text of a column (a Chinese character counts two), within bounds.
constexpr double NarrowestColumn = 8.43; // the spreadsheet's default width
constexpr double WidestColumn = 60;

QByteArray NativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8(); // the library opens files by UTF-8 names on Windows
#else
    return QFile::encodeName(path);
#endif
}

// A sheet name the spreadsheet accepts: at most 31 characters, none of []:*?/\,
// and not starting or ending with an apostrophe.
QString ValidSheetName(QString name, int index)
{
    // Each forbidden character becomes an underscore, so the name keeps its length: "a/b:c" turns
    // into "a_b_c".
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar &c : name)
        if (forbidden.contains(c))
            c = u'_';
    // The cut comes before the apostrophes are trimmed, because cutting can itself leave an
    // apostrophe as the last character.
    name = name.left(31);
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    // A name made only of apostrophes ends up empty here and falls back to its position: index 0
    // gives "Sheet1".
    return name.isEmpty() ? QStringLiteral("Sheet%1").arg(index + 1) : name;
}

// Estimates how many character cells a text takes: code units from 0x2E80 up count two, the rest
// one. "点12" gives 2 + 1 + 1 = 4.
double DisplayWidth(const QString &text)
{
    double width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}

// Rows written between two calls of a step hook: a few milliseconds' work.
constexpr int kRowsBetweenSteps = 2000;

// Copies one sheet cell by cell, tracking the widest text per column on the way, then sets column
// widths and the selection. Sheet rows and columns are 1-based while the library counts from 0,
// hence the "- 1" at each handover. An exception from the step hook passes straight through to
// WriteWithLibrary, which frees the book.
void WriteSheet(lxw_worksheet *target, const Worksheet &sheet, const std::function<void()> &step)
{
    QList<double> widths(sheet.usedColumns(), 0);
    for (int row = 1; row <= sheet.usedRows(); ++row) {
        if (step && row % kRowsBetweenSteps == 0)
            step();
        // A row's list ends at its last written cell, so it may be shorter than usedColumns; the
        // inner loop goes by the row's own size, while widths covers the whole sheet.
        const QStringList &cells = sheet.rowTexts(row);
        for (int column = 1; column <= cells.size(); ++column) {
            const QString &text = cells.at(column - 1);
            if (text.isEmpty())
                continue;
            const auto r = static_cast<lxw_row_t>(row - 1);
            const auto c = static_cast<lxw_col_t>(column - 1);
            double value = 0;
            lxw_error error;
            // The cell's type is decided here: a text that parses as a number is stored as one
            // unless its column is marked as text. The order matters, since a text column must
            // keep its strings exactly as written and so is not parsed at all.
            if (!sheet.isTextColumn(column) && survey::TryParseNumber(text, value))
                error = worksheet_write_number(target, r, c, value, nullptr);
            else
                error = worksheet_write_string(target, r, c, text.toUtf8().constData(), nullptr);
            if (error != LXW_NO_ERROR)
                throw AutomationError(QString::fromUtf8(lxw_strerror(error)));
            widths[column - 1] = std::max(widths[column - 1], DisplayWidth(text));
        }
    }
    for (int column = 1; column <= widths.size(); ++column) {
        // One character of margin is added before the bounds apply. A longest text of 5 gives 6,
        // raised to 8.43 and therefore left at the default; 20 gives 21 and is set; 80 gives 81
        // and is cut to 60.
        const double width = std::clamp(widths[column - 1] + 1, NarrowestColumn, WidestColumn);
        if (width > NarrowestColumn) {
            const auto c = static_cast<lxw_col_t>(column - 1);
            worksheet_set_column(target, c, c, width, nullptr);
        }
    }
    const CellPosition active = sheet.activeCell();
    const auto r = static_cast<lxw_row_t>(active.row - 1);
    const auto c = static_cast<lxw_col_t>(active.column - 1);
    // First and last corner are the same cell, which makes the selection a single cell.
    worksheet_set_selection(target, r, c, r, c);
}

// Writes the workbook with the library into a file of its own.
void WriteWithLibrary(const Workbook &workbook, const QString &file, const std::function<void()> &step)
{
    lxw_workbook_options options = {};
    // With zeroed options the library keeps the cells in memory until the book is closed, so rows
    // may be written in any order here, unlike in XlsxRowWriter.
    lxw_workbook *target = workbook_new_opt(NativePath(file).constData(), &options);
    if (!target)
        throw AutomationError(QStringLiteral("无法创建文件"));
    try {
        for (int i = 0; i < workbook.sheetCount(); ++i) {
            const QByteArray name = ValidSheetName(workbook.sheet(i)->name(), i).toUtf8();
            lxw_worksheet *sheet = workbook_add_worksheet(target, name.constData());
            if (!sheet) // a name the user gave twice
                sheet = workbook_add_worksheet(target, nullptr);
            // The second attempt passes no name, so the library picks its own "Sheet<n>"; if that
            // fails as well, the save is given up.
            if (!sheet)
                throw AutomationError(QStringLiteral("无法添加工作表"));
            WriteSheet(sheet, *workbook.sheet(i), step);
            if (i == workbook.activeSheetIndex())
                worksheet_activate(sheet);
        }
    } catch (...) {
        // Freed without being written: closing would first write the whole
        // file, seconds for a large sheet after the user asked to stop.
        lxw_workbook_free(target);
        throw;
    }
    // This call writes the file and frees the book whether or not it succeeds. It stands outside
    // the try block so that a failure here cannot lead to a second free.
    const lxw_error error = workbook_close(target);
    if (error != LXW_NO_ERROR)
        throw AutomationError(QString::fromUtf8(lxw_strerror(error)));
}

// --- reading ---------------------------------------------------------------

// The parts of a zip package, read from the file's bytes in memory (so any
// file name the system allows will do).
class Package {
public:
    explicit Package(QByteArray bytes) : m_bytes(std::move(bytes))
    {
        // Minizip does its file access through these callbacks, which serve m_bytes instead of a
        // disk file. The opaque pointer is this object, so the package must stay at one address
        // while the zip is open; that is why copying is deleted.
        zlib_filefunc64_def io = {};
        io.zopen64_file = &Package::openStream;
        io.zread_file = &Package::read;
        io.zwrite_file = &Package::write;
        io.ztell64_file = &Package::tell;
        io.zseek64_file = &Package::seek;
        io.zclose_file = &Package::close;
        io.zerror_file = &Package::error;
        io.opaque = this;
        // The name is only a placeholder, as openStream ignores it. A null result means the bytes
        // are not a readable zip, which isOpen reports.
        m_zip = unzOpen2_64("package", &io);
    }
    ~Package()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // The bytes of a part (names compared without case), nothing when the
    // package lacks it or it is damaged.
    std::optional<QByteArray> part(const QString &name)
    {
        constexpr int CaseInsensitive = 2;
        // The lookup moves the zip's current-file position, which the info, open and read calls
        // below depend on. Only one part can therefore be read at a time, and each is read
        // completely before the next.
        if (!m_zip || unzLocateFile(m_zip, name.toUtf8().constData(), CaseInsensitive) != UNZ_OK)
            return std::nullopt;
        unz_file_info64 info = {};
        // The size is checked before anything is allocated: unzReadCurrentFile returns the byte
        // count as an int, so a larger part could not be reported correctly.
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.uncompressed_size > static_cast<ZPOS64_T>(std::numeric_limits<int>::max())
            || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return std::nullopt;
        QByteArray bytes(static_cast<qsizetype>(info.uncompressed_size), Qt::Uninitialized);
        const int read = unzReadCurrentFile(m_zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        // Closing checks the part's CRC.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK || read != bytes.size())
            return std::nullopt;
        return bytes;
    }

private:
    static voidpf openStream(voidpf opaque, const void *, int mode)
    {
        auto *package = static_cast<Package *>(opaque);
        package->m_position = 0;
        // The package itself serves as the stream handle. Write modes are refused, since the bytes
        // are only ever read.
        return (mode & ZLIB_FILEFUNC_MODE_WRITE) ? nullptr : opaque;
    }
    static uLong read(voidpf, voidpf stream, void *buffer, uLong size)
    {
        auto *package = static_cast<Package *>(stream);
        // Near the end a read is shortened to what is left: with 10 bytes held and the position at
        // 8, a request for 4 copies 2. At the end it copies nothing and returns 0.
        const qint64 available = std::max<qint64>(0, package->m_bytes.size() - package->m_position);
        const qint64 n = std::min<qint64>(available, static_cast<qint64>(size));
        std::memcpy(buffer, package->m_bytes.constData() + package->m_position, static_cast<size_t>(n));
        package->m_position += n;
        return static_cast<uLong>(n);
    }
    static uLong write(voidpf, voidpf, const void *, uLong) { return 0; }
    static ZPOS64_T tell(voidpf, voidpf stream) { return static_cast<ZPOS64_T>(static_cast<Package *>(stream)->m_position); }
    static long seek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
    {
        auto *package = static_cast<Package *>(stream);
        qint64 base = 0;
        switch (origin) {
        case ZLIB_FILEFUNC_SEEK_CUR: base = package->m_position; break;
        case ZLIB_FILEFUNC_SEEK_END: base = package->m_bytes.size(); break;
        default: base = 0; break;
        }
        // A position from 0 up to and including the size is accepted, the size itself being the
        // end of the data. Anything outside fails and leaves the position unchanged, so read does
        // not start beyond the bytes.
        const qint64 position = base + static_cast<qint64>(offset);
        if (position < 0 || position > package->m_bytes.size())
            return -1;
        package->m_position = position;
        return 0;
    }
    // Nothing to release: the bytes belong to the Package and go with it.
    static int close(voidpf, voidpf) { return 0; }
    static int error(voidpf, voidpf) { return 0; }

    QByteArray m_bytes;
    qint64 m_position = 0;
    unzFile m_zip = nullptr;
};

struct Relationship {
    QString type;
    QString target;
};

// "xl/worksheets/sheet1.xml" for target "worksheets/sheet1.xml" of part "xl/workbook.xml".
QString ResolvePart(const QString &fromPart, const QString &target)
{
    // A leading slash means the target counts from the package root. Part names inside the zip
    // carry no leading slash, so it is dropped.
    if (target.startsWith(u'/'))
        return target.mid(1);
    const int slash = fromPart.lastIndexOf(u'/');
    const QString base = slash < 0 ? QString() : fromPart.left(slash + 1);
    // cleanPath folds "." and "..", because zip entries are found by their plain name:
    // "../data/a.xml" seen from "xl/workbook.xml" becomes "data/a.xml".
    return QDir::cleanPath(base + target);
}

// Gives the part that lists another part's relationships: "xl/workbook.xml" leads to
// "xl/_rels/workbook.xml.rels". For a name without a slash lastIndexOf yields -1, so the folder is
// empty and the whole name is kept.
QString RelationshipsPart(const QString &part)
{
    const int slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Maps relationship ids to type and target. Targets stay as written in the file; callers resolve
// them against the part the list belongs to.
QHash<QString, Relationship> ReadRelationships(const QByteArray &xml)
{
    QHash<QString, Relationship> relationships;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"Relationship") {
            const auto a = reader.attributes();
            relationships.insert(a.value(QLatin1StringView("Id")).toString(),
                                 {a.value(QLatin1StringView("Type")).toString(), a.value(QLatin1StringView("Target")).toString()});
        }
    }
    return relationships;
}

// The text of the current element: every <t> inside it, phonetic runs left out.
QString ReadStringItem(QXmlStreamReader &reader)
{
    QString text;
    // Counts the elements still open, starting with the current one. The "rPh" and "t" branches
    // consume their own end tags and leave the count alone; other elements raise it and their end
    // tags lower it. For <si><r><t>a</t></r><r><t>b</t></r></si> it goes 1, 2, 1, 2, 1, 0 and the
    // text is "ab".
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == u"rPh") {
                reader.skipCurrentElement();
            } else if (reader.name() == u"t") {
                text += reader.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    return text;
}

// Cells refer to these strings by position, so each "si" element adds exactly one entry, even an
// empty one; leaving one out would shift all later texts.
QStringList ReadSharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"si")
            strings.append(ReadStringItem(reader));
    }
    // A damaged table stops the load, as a list cut short would leave the cells that point past
    // its end empty without notice.
    if (reader.hasError())
        throw AutomationError(QStringLiteral("共享字符串表损坏"));
    return strings;
}

// The text a number cell shows in this program.
QString NumberText(QStringView raw)
{
    bool ok = false;
    const double value = raw.trimmed().toDouble(&ok);
    // What does not parse as a finite number is shown as it stands in the file rather than
    // dropped.
    if (!ok || !std::isfinite(value))
        return raw.toString();
    return survey::FormatGeneral(value);
}

// What one file may make the reader store, in cells: a sheet is stored as
// rows from column A to each row's last cell, so a few cells far to the right
// claim the whole width (4,000 cells in the last column once took 1.5 GB).
// Two hundred thousand rows of ten columns, six times the longest batch the
// windows write, fit in about 50 MB; a file claiming more is refused.
constexpr qint64 MaxStoredCells = 2'000'000;

struct SheetEntry {
    QString name;
    QString part;
};

// Cells the workbook stores so far, against MaxStoredCells.
class StoredCellBudget {
public:
    // Writes the cell, or throws when the file claims too much or the cell lies beyond the sheet.
    void setCell(Worksheet &sheet, int row, int column, const QString &text)
    {
        // Only the growth of a row is charged, because a row is stored from column A to its last
        // cell. In an empty row, a cell in column D costs 4; a later one in B costs nothing, and
        // one in F costs 2 more. At full width each row costs 16,384, so the 123rd passes the
        // limit.
        const qint64 before = row <= sheet.usedRows() ? sheet.rowTexts(row).size() : 0;
        if (column > before) {
            m_cells += column - before;
            // Checked before setCell, so the row is not extended once the limit is passed.
            if (m_cells > MaxStoredCells)
                throw AutomationError(QStringLiteral("工作簿过大：超过%1个单元格").arg(MaxStoredCells));
        }
        if (!sheet.setCell(row, column, text))
            throw AutomationError(QStringLiteral("单元格%1超出工作表范围").arg(CellAddress(row, column)));
    }

private:
    qint64 m_cells = 0;
};

// Streams through the sheet's XML once, keeping the current row and column as it goes, since both
// rows and cells may leave out their address. Texts go into the sheet through the shared budget;
// the selected cell is collected on the way and applied at the end.
void ReadSheet(const QByteArray &xml, const QStringList &sharedStrings, Worksheet &sheet, StoredCellBudget &budget)
{
    QXmlStreamReader reader(xml);
    int row = 0;
    int column = 0;
    QString activePane = QStringLiteral("topLeft");
    std::optional<CellPosition> selected;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QStringView name = reader.name();
        if (name == u"row") {
            const QStringView number = reader.attributes().value(QLatin1StringView("r"));
            bool ok = false;
            const int r = number.toInt(&ok);
            // A missing number is allowed and means the row after the previous one; a number that
            // is present must be valid.
            if (!number.isEmpty() && (!ok || r < 1 || r > Worksheet::MaxRows))
                throw AutomationError(QStringLiteral("行号“%1”超出工作表范围").arg(number.toString()));
            row = ok ? r : row + 1;
            // Catches the implied number: a row without one that follows row 1048576 would lie
            // beyond the sheet.
            if (row > Worksheet::MaxRows)
                throw AutomationError(QStringLiteral("行号%1超出工作表范围").arg(row));
            column = 0;
        } else if (name == u"c") {
            const auto a = reader.attributes();
            // An address on the cell sets both row and column, overriding the enclosing row's
            // number. Without a readable one the cell takes the next column: after C5, it lands in
            // D5.
            if (const auto at = ParseCellAddress(a.value(QLatin1StringView("r")))) {
                row = at->row;
                column = at->column;
            } else if (++column > Worksheet::MaxColumns) {
                throw AutomationError(QStringLiteral("第%1行的单元格超出工作表范围").arg(row));
            }
            const QString type = a.value(QLatin1StringView("t")).toString();
            QString value;
            bool inlineText = false;
            // Each branch consumes its child element whole, so the loop ends at the cell's own end
            // tag and the outer loop carries on with the next cell.
            while (reader.readNextStartElement()) {
                if (reader.name() == u"v") {
                    value = reader.readElementText();
                } else if (reader.name() == u"is") {
                    value = ReadStringItem(reader);
                    inlineText = true;
                } else {
                    reader.skipCurrentElement();
                }
            }
            QString text;
            // The type attribute says what the value means: "s" is an index into the shared
            // strings, "b" a boolean, the text types are taken literally, and anything else is
            // read as a number. An index outside the table leaves the text empty.
            if (type == u"s") {
                bool ok = false;
                const int i = value.trimmed().toInt(&ok);
                if (ok && i >= 0 && i < sharedStrings.size())
                    text = sharedStrings.at(i);
            } else if (type == u"inlineStr" || inlineText || type == u"str" || type == u"e" || type == u"d") {
                text = value;
            } else if (type == u"b") {
                text = value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (!value.isEmpty()) {
                text = NumberText(value);
            }
            // Empty cells are not stored and so cost no budget. Row 0 occurs only for a cell
            // without an address that comes before any row element.
            if (!text.isEmpty() && row >= 1)
                budget.setCell(sheet, row, column, text);
        } else if (name == u"pane") {
            const QStringView pane = reader.attributes().value(QLatin1StringView("activePane"));
            if (!pane.isEmpty())
                activePane = pane.toString();
        } else if (name == u"selection") {
            const auto a = reader.attributes();
            const QStringView pane = a.value(QLatin1StringView("pane"));
            // A split sheet has one selection per pane. The first is kept provisionally, and the
            // one for the active pane replaces it: with "bottomRight" active, a "topRight"
            // selection is taken first and gives way when "bottomRight" follows.
            if (pane.isEmpty() || pane == activePane || !selected) {
                if (const auto at = ParseCellAddress(a.value(QLatin1StringView("activeCell"))))
                    selected = at;
            }
        }
    }
    if (reader.hasError())
        throw AutomationError(QStringLiteral("工作表“%1”损坏").arg(sheet.name()));
    if (selected)
        sheet.setActiveCell(*selected);
}

} // namespace

// The library writes to the scratch folder first, and the destination is replaced only by the
// commit of the QSaveFile. An AutomationError from any step gets the destination path added;
// another exception, such as one thrown by the hook, passes unchanged.
void WriteXlsx(const Workbook &workbook, const QString &path, const std::function<void()> &step)
{
    try {
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw AutomationError(QStringLiteral("无法创建临时文件"));
        const QString written = scratch.filePath(QStringLiteral("workbook.xlsx"));
        WriteWithLibrary(workbook, written, step);

        QFile source(written);
        if (!source.open(QIODevice::ReadOnly))
            throw AutomationError(source.errorString());
        QSaveFile target(path);
        if (!target.open(QIODevice::WriteOnly))
            throw AutomationError(target.errorString());
        // Comparing with the source's size catches both a short read and a short write before the
        // commit can replace the destination.
        if (target.write(source.readAll()) != source.size() || !target.commit())
            throw AutomationError(target.errorString());
    } catch (const AutomationError &error) {
        throw AutomationError(survey::CannotSaveFileText(path, error.message()));
    }
}

// Holds the open book and, per sheet, the next row and the widths seen so far. The scratch folder
// lives here because the book's files are in it: it must outlast the book, which the destructor
// closes before the state goes.
struct XlsxRowWriter::State {
    struct Sheet {
        lxw_worksheet *target = nullptr;
        int row = 0;
        QList<double> widths;
        QList<int> textColumns; // 0-based; written as strings even when they read as numbers
    };
    QString path;
    QTemporaryDir scratch;
    QString written;
    lxw_workbook *book = nullptr;
    std::vector<Sheet> sheets;
    size_t current = 0;
};

XlsxRowWriter::XlsxRowWriter(const QString &path, const QStringList &sheetNames) : m_state(std::make_unique<State>())
{
    State &st = *m_state;
    st.path = path;
    if (!st.scratch.isValid())
        throw AutomationError(survey::CannotSaveFileText(path, QStringLiteral("无法创建临时文件")));
    st.written = st.scratch.filePath(QStringLiteral("workbook.xlsx"));
    // The library's own temporary files go into the scratch folder too.
    const QByteArray tmpdir = NativePath(st.scratch.path());
    lxw_workbook_options options = {};
    // In this mode the library keeps only the current row in memory and writes it out when a later
    // one starts. Rows of a sheet must therefore be written from top to bottom, which the row
    // counter in writeRow ensures.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    st.book = workbook_new_opt(NativePath(st.written).constData(), &options);
    for (int i = 0; st.book && i < sheetNames.size(); ++i) {
        const QByteArray name = ValidSheetName(sheetNames[i], i).toUtf8();
        lxw_worksheet *sheet = workbook_add_worksheet(st.book, name.constData());
        if (!sheet)
            break;
        st.sheets.push_back({sheet, 0, {}, {}});
    }
    // A name the library refuses, such as a duplicate, ends the loop early and shows up as a
    // differing count. An empty list of names is refused too, so later methods can rely on at
    // least one sheet.
    if (!st.book || st.sheets.size() != static_cast<size_t>(sheetNames.size()) || st.sheets.empty())
        throw AutomationError(survey::CannotSaveFileText(path, QStringLiteral("无法创建文件")));
}

XlsxRowWriter::~XlsxRowWriter()
{
    // The book is still open only if commit did not get as far as closing it, for instance when
    // the caller stopped early. Closing releases it, and the destination is not touched.
    if (m_state->book)
        workbook_close(m_state->book); // into the scratch folder, which goes with it
}

void XlsxRowWriter::setSheet(int index)
{
    // An index out of range is moved to the nearest sheet: with three sheets, 7 selects the last
    // and -1 the first.
    m_state->current = static_cast<size_t>(std::clamp<qsizetype>(index, 0, m_state->sheets.size() - 1));
}

void XlsxRowWriter::setTextColumns(const QList<int> &columns)
{
    m_state->sheets[m_state->current].textColumns = columns;
}

// Appends a row to the current sheet; each sheet has its own counter, so callers may switch
// between sheets. An empty list still uses up a row and leaves it blank.
void XlsxRowWriter::writeRow(const QStringList &cells)
{
    State &st = *m_state;
    State::Sheet &sheet = st.sheets[st.current];
    if (sheet.row >= Worksheet::MaxRows || cells.size() > Worksheet::MaxColumns)
        throw AutomationError(survey::CannotSaveFileText(st.path, QStringLiteral("more than %1 rows or %2 columns do not fit a sheet")
                                                       .arg(Worksheet::MaxRows)
                                                       .arg(Worksheet::MaxColumns)));
    const auto r = static_cast<lxw_row_t>(sheet.row++);
    // Rows may differ in length, so the widths grow to the longest one seen; new columns start at
    // 0.
    if (sheet.widths.size() < cells.size())
        sheet.widths.resize(cells.size(), 0);
    for (qsizetype column = 0; column < cells.size(); ++column) {
        const QString &text = cells.at(column);
        if (text.isEmpty())
            continue;
        const auto c = static_cast<lxw_col_t>(column);
        double value = 0;
        lxw_error error;
        if (!sheet.textColumns.contains(static_cast<int>(column)) && survey::TryParseNumber(text, value))
            error = worksheet_write_number(sheet.target, r, c, value, nullptr);
        else
            error = worksheet_write_string(sheet.target, r, c, text.toUtf8().constData(), nullptr);
        if (error != LXW_NO_ERROR)
            throw AutomationError(survey::CannotSaveFileText(st.path, QString::fromUtf8(lxw_strerror(error))));
        sheet.widths[column] = std::max(sheet.widths[column], DisplayWidth(text));
    }
}

// Finishes the book and puts it in place. The sheets are freed with the book, so neither writeRow
// nor another commit may follow.
void XlsxRowWriter::commit(const std::function<void()> &step)
{
    State &st = *m_state;
    try {
        // Widths can only be set now, after the last row, since any row might have held the
        // longest text.
        for (const State::Sheet &sheet : st.sheets)
            for (qsizetype column = 0; column < sheet.widths.size(); ++column) {
                const double width = std::clamp(sheet.widths[column] + 1, NarrowestColumn, WidestColumn);
                if (width > NarrowestColumn) {
                    const auto c = static_cast<lxw_col_t>(column);
                    worksheet_set_column(sheet.target, c, c, width, nullptr);
                }
            }
        if (step)
            step();
        const lxw_error error = workbook_close(st.book);
        // The close has freed the book even if it failed, so the pointer is cleared before the
        // error check; otherwise the destructor would close it again.
        st.book = nullptr;
        if (error != LXW_NO_ERROR)
            throw AutomationError(QString::fromUtf8(lxw_strerror(error)));

        QFile source(st.written);
        if (!source.open(QIODevice::ReadOnly))
            throw AutomationError(source.errorString());
        QSaveFile target(st.path);
        if (!target.open(QIODevice::WriteOnly))
            throw AutomationError(target.errorString());
        // Copied in pieces: the file may be far larger than the memory wanted for it.
        constexpr qint64 kCopyBytes = 1 << 20;
        // The hook runs before each piece of 1 MiB, so a file of 3.5 MiB gives it four chances to
        // stop the copy.
        while (!source.atEnd()) {
            if (step)
                step(); // a throw discards the unfinished copy
            const QByteArray piece = source.read(kCopyBytes);
            if (piece.isEmpty() || target.write(piece) != piece.size())
                throw AutomationError(target.errorString());
        }
        if (!target.commit())
            throw AutomationError(target.errorString());
    } catch (const AutomationError &error) {
        throw AutomationError(survey::CannotSaveFileText(st.path, error.message()));
    }
}

std::unique_ptr<Workbook> ReadXlsx(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AutomationError(survey::CannotReadFileText(path, file.errorString()));
    return ReadXlsxBytes(file.readAll(), path);
}

// The path is not opened here: it serves the error messages, the workbook's name and its stored
// file path.
std::unique_ptr<Workbook> ReadXlsxBytes(const QByteArray &bytes, const QString &path)
{
    Package package(bytes);
    if (!package.isOpen())
        throw AutomationError(survey::CannotReadFileText(path, QStringLiteral("不是Excel工作簿(.xlsx)")));

    try {
        // The package's relationships name the workbook part.
        QString workbookPart = QStringLiteral("xl/workbook.xml");
        if (const auto rels = package.part(QStringLiteral("_rels/.rels"))) {
            // Only the end of the type is compared, because the standard's transitional and strict
            // forms use different prefixes. Without a match the usual "xl/workbook.xml" stays in
            // use.
            for (const Relationship &r : ReadRelationships(*rels))
                if (r.type.endsWith(u"/officeDocument"))
                    workbookPart = ResolvePart(QString(), r.target);
        }
        const auto workbookXml = package.part(workbookPart);
        if (!workbookXml)
            throw AutomationError(QStringLiteral("不是Excel工作簿(.xlsx)"));

        QHash<QString, Relationship> relationships;
        if (const auto rels = package.part(RelationshipsPart(workbookPart)))
            relationships = ReadRelationships(*rels);

        QList<SheetEntry> entries;
        int activeTab = 0;
        QXmlStreamReader reader(*workbookXml);
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            const auto a = reader.attributes();
            if (reader.name() == u"workbookView") {
                activeTab = a.value(QLatin1StringView("activeTab")).toInt();
            } else if (reader.name() == u"sheet") {
                // The relationship id is an attribute of the relationships namespace, whatever its prefix.
                QString id;
                for (const QXmlStreamAttribute &attribute : a)
                    if (attribute.name() == u"id")
                        id = attribute.value().toString();
                const auto r = relationships.constFind(id);
                // Entries whose relationship is missing or is not a worksheet, such as a chart
                // sheet, are left out. The rest keep the order of the workbook part, which becomes
                // the tab order.
                if (r != relationships.constEnd() && r->type.endsWith(u"/worksheet"))
                    entries.append(SheetEntry{a.value(QLatin1StringView("name")).toString(), ResolvePart(workbookPart, r->target)});
            }
        }
        if (reader.hasError())
            throw AutomationError(QStringLiteral("工作簿目录损坏"));
        if (entries.isEmpty())
            throw AutomationError(QStringLiteral("工作簿中没有工作表"));

        // Loaded before the sheets, whose cells hold only indexes into this list. A workbook
        // without the part leaves it empty.
        QStringList sharedStrings;
        for (const Relationship &r : relationships)
            if (r.type.endsWith(u"/sharedStrings"))
                if (const auto xml = package.part(ResolvePart(workbookPart, r.target)))
                    sharedStrings = ReadSharedStrings(*xml);

        auto workbook = std::make_unique<Workbook>(QFileInfo(path).completeBaseName());
        // One budget for the whole file, so a claim spread over many sheets is limited as well.
        StoredCellBudget budget;
        for (const SheetEntry &entry : entries) {
            Worksheet *sheet = workbook->addSheet(entry.name);
            const auto xml = package.part(entry.part);
            if (!xml)
                throw AutomationError(QStringLiteral("缺少工作表“%1”").arg(entry.name));
            ReadSheet(*xml, sharedStrings, *sheet, budget);
        }
        // A missing or unreadable tab number reads as 0, and one past the end selects the last
        // sheet. The range is valid because an empty entry list was refused above.
        workbook->setActiveSheetIndex(std::clamp(activeTab, 0, workbook->sheetCount() - 1));
        workbook->setFilePath(path);
        // Comes after the sheets are filled, so that the cells written while loading do not count
        // as changes by the user.
        workbook->setModified(false);
        return workbook;
    } catch (const survey::CalcError &error) {
        throw AutomationError(survey::CannotReadFileText(path, error.message()));
    }
}

} // namespace automation
