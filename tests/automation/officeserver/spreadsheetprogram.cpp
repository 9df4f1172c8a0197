// The spreadsheet program: workbooks of one sheet each, whose cells keep the
// VARIANT they were given.
#include "dispatchobject.h"
#include "programs.h"

#include <oleauto.h>
#include <windows.h>

#include <map>
#include <memory>
#include <utility>

namespace officeserver {
namespace {

// Answers a spreadsheet client's calls from one model in memory. The application object makes the
// model and shares its pointer with the objects handed out below it; these keep at most a book
// index and a cell position, so a call looks its data up when it runs. A value travels through
// Workbooks.Add, Worksheets(1), Cells(r, c) and Value into the book's map under (row, column).
// Add, Open, Select and Activate move the active book, and the application's ActiveSheet,
// ActiveCell and Cells follow it, so a book must be added or opened before Cells can answer.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;
// The description a client sees when Cells is given a position outside the sheet, and when the
// application's Cells is called with no workbook open.
const wchar_t *const kBadReference = L"应用程序定义或对象定义的错误";

// A VARIANT that owns what it holds.
struct StoredValue {
    VARIANT value;
    StoredValue() { VariantInit(&value); }
    // VariantInit has to come first: VariantCopy clears its destination before writing, and would
    // otherwise act on an uninitialised type tag. A BSTR is duplicated, so the stored text does
    // not depend on the caller's argument living on.
    explicit StoredValue(const VARIANT &from)
    {
        VariantInit(&value);
        VariantCopy(&value, const_cast<VARIANT *>(&from));
    }
    StoredValue(const StoredValue &other) : StoredValue(other.value) {}
    // Without the self-assignment check, VariantClear would empty the source before it is copied.
    StoredValue &operator=(const StoredValue &other)
    {
        if (this != &other) {
            VariantClear(&value);
            VariantCopy(&value, const_cast<VARIANT *>(&other.value));
        }
        return *this;
    }
    ~StoredValue() { VariantClear(&value); }
};

// A sparse sheet: a cell without an entry is empty. Keys are (row, column), both counted from 1.
struct Book {
    std::wstring name;
    std::map<std::pair<int, int>, StoredValue> cells;
};

struct Model {
    bool visible = false;
    std::vector<Book> books;
    // Position in `books`, counted from 0, or -1 while no workbook is open. Clients count from 1,
    // so Workbooks.Item(1) is index 0 here.
    int active = -1;
    // One position for the whole model, not one per book: (row, column), set by Select and put
    // back to (1, 1) by Add and Open.
    std::pair<int, int> activeCell{1, 1};

    Book *activeBook() { return active >= 0 ? &books[static_cast<std::size_t>(active)] : nullptr; }
};
using ModelPtr = std::shared_ptr<Model>;

// An object of one workbook of the model: its range, sheet and sheets, and the book itself.
class BookPart : public DispatchObject {
protected:
    BookPart(std::wstring kind, std::vector<std::wstring> members, ModelPtr model, int book)
        : DispatchObject(std::move(kind), std::move(members)), m_model(std::move(model)), m_book(book)
    {
    }

    ModelPtr m_model;
    // An index rather than a pointer, because Add and Open append to the vector and may move its
    // books in memory.
    int m_book;
};

// A single cell, known by position only. Two ranges made for the same cell therefore see each
// other's writes.
class RangeObject : public BookPart {
public:
    RangeObject(ModelPtr model, int book, int row, int column)
        : BookPart(L"Range", {L"Value", L"Value2", L"Text", L"Row", L"Column", L"Select"}, std::move(model), book),
          m_row(row), m_column(column)
    {
    }

protected:
    std::wstring logName() const override
    {
        // Gives log lines such as `Range(14,7).Value put(...)`, which the tests match to tell
        // which cells were written and in what order.
        return L"Range(" + std::to_wstring(m_row) + L"," + std::to_wstring(m_column) + L")";
    }

    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        // A property put passes its value in `call.value`, not among the arguments, so this check
        // lets puts through and refuses only real arguments.
        if (!call.arguments.empty())
            return Outcome::paramCount();
        Book &book = m_model->books[static_cast<std::size_t>(m_book)];
        const auto key = std::make_pair(m_row, m_column);
        if (member == L"Value" || member == L"Value2") {
            if (call.isPut()) {
                // These are the types a cell keeps, each with its type unchanged, so reading back
                // gives VT_I4 for a VT_I4. Another type, such as an array, is refused as a
                // mismatch at place 0.
                switch (call.value->vt) {
                case VT_EMPTY:
                    // Putting an empty value removes the entry, so the cell reads as if it had
                    // never been written.
                    book.cells.erase(key);
                    return Outcome::ok();
                case VT_BSTR:
                case VT_I2:
                case VT_I4:
                case VT_R8:
                case VT_BOOL:
                    book.cells[key] = StoredValue(*call.value);
                    return Outcome::ok();
                default:
                    return Outcome::typeMismatch(0);
                }
            }
            const auto found = book.cells.find(key);
            // An empty cell is no error: the call succeeds and `result` is left as it came. The
            // copy gives the caller a BSTR of its own, apart from the stored one.
            if (found != book.cells.end() && result)
                VariantCopy(result, &found->second.value);
            return Outcome::ok();
        }
        if (call.isPut())
            return Outcome::notFound();
        if (member == L"Text") {
            const auto found = book.cells.find(key);
            VARIANT text;
            VariantInit(&text);
            // Converts into a temporary, leaving the stored type alone: a VT_I4 of 120 answers
            // "120" here and still VT_I4 from Value. An empty cell or a failed conversion leaves
            // no BSTR, and the answer is an empty text.
            if (found != book.cells.end())
                VariantChangeType(&text, &found->second.value, 0, VT_BSTR);
            SetText(result, text.vt == VT_BSTR ? std::wstring(text.bstrVal, SysStringLen(text.bstrVal)) : L"");
            VariantClear(&text);
            return Outcome::ok();
        }
        if (member == L"Row") {
            SetInt(result, m_row);
            return Outcome::ok();
        }
        if (member == L"Column") {
            SetInt(result, m_column);
            return Outcome::ok();
        }
        // Select
        m_model->active = m_book;
        // Read back by ActiveCell on the application and on the window. The book becomes active as
        // well, since the position has meaning only together with it.
        m_model->activeCell = key;
        SetBool(result, true);
        return Outcome::ok();
    }

private:
    int m_row;
    int m_column;
};

// Cells(row, column), as the sheets and the application answer it.
Outcome CellOf(const ModelPtr &model, int book, Call &call, VARIANT *result)
{
    // Checks run from put to argument count, types and range, so the first one to fail decides the
    // code the client gets.
    if (call.isPut())
        return Outcome::notFound();
    if (call.arguments.size() != 2)
        return Outcome::paramCount();
    int row = 0;
    int column = 0;
    if (!ReadInt(call.arguments[0], &row))
        return Outcome::typeMismatch(0);
    if (!ReadInt(call.arguments[1], &column))
        return Outcome::typeMismatch(1);
    // Both limits are inclusive: Cells(1048576, 16384) is the last cell, while Cells(0, 1) and
    // Cells(1, 16385) raise the exception.
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn)
        return Outcome::exception(kBadReference);
    // The new object starts with one reference, which passes to the caller.
    SetObject(result, new RangeObject(model, book, row, column));
    return Outcome::ok();
}

// The last member in the constructor's list has no test of its own in `invoke`. A name added to
// the list needs its own branch, or it would run as Activate.
class WorksheetObject : public BookPart {
public:
    WorksheetObject(ModelPtr model, int book)
        : BookPart(L"Worksheet", {L"Cells", L"Name", L"Activate"}, std::move(model), book)
    {
    }

protected:
    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        if (member == L"Cells")
            return CellOf(m_model, m_book, call, result);
        if (call.isPut())
            return Outcome::notFound();
        if (member == L"Name") {
            // Must stay the same text that Worksheets.Item compares with, or a client could not
            // find the sheet by the name it reads here.
            SetText(result, L"Sheet1");
            return Outcome::ok();
        }
        m_model->active = m_book; // Activate
        return Outcome::ok();
    }
};

class WorksheetsObject : public BookPart {
public:
    WorksheetsObject(ModelPtr model, int book) : BookPart(L"Worksheets", {L"Item", L"Count"}, std::move(model), book)
    {
    }

protected:
    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        if (call.isPut())
            return Outcome::notFound();
        if (member == L"Count") {
            SetInt(result, 1);
            return Outcome::ok();
        }
        int index = 0;
        if (call.arguments.size() != 1)
            return Outcome::paramCount();
        // A number is tried first, then a name. "Sheet1", compared with its case, becomes index 1;
        // another name becomes 0 and ends in the subscript exception below.
        if (!ReadInt(call.arguments[0], &index)) {
            std::wstring name;
            if (!ReadText(call.arguments[0], &name))
                return Outcome::typeMismatch(0);
            index = name == L"Sheet1" ? 1 : 0;
        }
        if (index != 1)
            return Outcome::exception(L"下标越界");
        SetObject(result, new WorksheetObject(m_model, m_book));
        return Outcome::ok();
    }
};

class WorkbookObject : public BookPart {
public:
    WorkbookObject(ModelPtr model, int book)
        : BookPart(L"Workbook", {L"Worksheets", L"Sheets", L"ActiveSheet", L"Name", L"Activate"}, std::move(model), book)
    {
    }

protected:
    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        if (call.isPut())
            return Outcome::notFound();
        if (member == L"Worksheets" || member == L"Sheets") {
            // Without arguments the client gets the collection and may ask it for Count or Item;
            // with an index it gets the sheet directly.
            if (call.arguments.empty()) {
                SetObject(result, new WorksheetsObject(m_model, m_book));
                return Outcome::ok();
            }
            // Worksheets(1): the collection's Item in one call.
            int index = 0;
            if (call.arguments.size() != 1 || !ReadInt(call.arguments[0], &index))
                return Outcome::typeMismatch(0);
            if (index != 1)
                return Outcome::exception(L"下标越界");
            SetObject(result, new WorksheetObject(m_model, m_book));
            return Outcome::ok();
        }
        // Each book has one sheet, so this is the same sheet as Worksheets(1), whichever book is
        // active.
        if (member == L"ActiveSheet") {
            SetObject(result, new WorksheetObject(m_model, m_book));
            return Outcome::ok();
        }
        if (member == L"Name") {
            SetText(result, m_model->books[static_cast<std::size_t>(m_book)].name);
            return Outcome::ok();
        }
        m_model->active = m_book; // Activate
        return Outcome::ok();
    }
};

class WorkbooksObject : public DispatchObject {
public:
    explicit WorkbooksObject(ModelPtr model)
        : DispatchObject(L"Workbooks", {L"Add", L"Open", L"Count", L"Item"}), m_model(std::move(model))
    {
    }

protected:
    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        if (call.isPut())
            return Outcome::notFound();
        if (member == L"Count") {
            SetInt(result, static_cast<int>(m_model->books.size()));
            return Outcome::ok();
        }
        if (member == L"Item") {
            int index = 0;
            if (call.arguments.size() != 1)
                return Outcome::paramCount();
            if (!ReadInt(call.arguments[0], &index))
                return Outcome::typeMismatch(0);
            if (index < 1 || index > static_cast<int>(m_model->books.size()))
                return Outcome::exception(L"下标越界");
            // From the client's count to the vector's: Item(2) is `books[1]`.
            SetObject(result, new WorkbookObject(m_model, index - 1));
            return Outcome::ok();
        }
        // Numbered by the books present: with two open, the next Add is named 工作簿3. Open replaces
        // this default with the text it is given.
        std::wstring name = L"工作簿" + std::to_wstring(m_model->books.size() + 1);
        if (member == L"Open") {
            // The file is not read: the workbook opens empty under its name.
            if (call.arguments.empty())
                return Outcome::paramCount();
            if (!ReadText(call.arguments[0], &name))
                return Outcome::typeMismatch(0);
        } else if (!call.arguments.empty() && !IsMissing(call.arguments[0])) {
            // An omitted optional argument arrives as a VT_ERROR placeholder and counts as no
            // template.
            return Outcome::typeMismatch(0); // Add takes no template here
        }
        m_model->books.push_back(Book{name, {}});
        // Taken after the append, so it points at the new book: the third book gives 2. The object
        // returned below uses the same index.
        m_model->active = static_cast<int>(m_model->books.size()) - 1;
        m_model->activeCell = {1, 1};
        SetObject(result, new WorkbookObject(m_model, m_model->active));
        return Outcome::ok();
    }

private:
    ModelPtr m_model;
};

// Holds no position of its own: ActiveCell is looked up at each call, so a window fetched earlier
// follows later selections and new workbooks.
class WindowObject : public DispatchObject {
public:
    explicit WindowObject(ModelPtr model) : DispatchObject(L"Window", {L"ActiveCell"}), m_model(std::move(model)) {}

protected:
    Outcome invoke(const std::wstring &, Call &call, VARIANT *result) override
    {
        if (call.isPut())
            return Outcome::notFound();
        SetObject(result, m_model->active < 0 ? nullptr
                                              : new RangeObject(m_model, m_model->active, m_model->activeCell.first,
                                                                m_model->activeCell.second));
        return Outcome::ok();
    }

private:
    ModelPtr m_model;
};

// The root object and the one that creates the model. Quitting and starting the program again
// therefore begins with no workbooks.
class SpreadsheetApplication : public DispatchObject {
public:
    SpreadsheetApplication()
        : DispatchObject(L"Application",
                         {L"Visible", L"Workbooks", L"ActiveWorkbook", L"ActiveSheet", L"ActiveCell", L"ActiveWindow",
                          L"Cells", L"Name", L"Quit", L"TestReset", L"TestFailNext"}),
          m_model(std::make_shared<Model>())
    {
    }

protected:
    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        // Comes before the general refusal of puts because Visible is the one property of the
        // application that can be put.
        if (member == L"Visible")
            return VisibleProperty(call, &m_model->visible, result);
        // Without an active book there is no index to hand to CellOf, so this case is answered
        // first.
        if (member == L"Cells")
            return m_model->active < 0 ? Outcome::exception(kBadReference)
                                       : CellOf(m_model, m_model->active, call, result);
        if (call.isPut())
            return Outcome::notFound();
        if (member == L"Workbooks") {
            SetObject(result, new WorkbooksObject(m_model));
            return Outcome::ok();
        }
        // With no workbook open these answer Nothing, as the program does.
        if (member == L"ActiveWorkbook") {
            SetObject(result, m_model->active < 0 ? nullptr : new WorkbookObject(m_model, m_model->active));
            return Outcome::ok();
        }
        if (member == L"ActiveSheet") {
            SetObject(result, m_model->active < 0 ? nullptr : new WorksheetObject(m_model, m_model->active));
            return Outcome::ok();
        }
        if (member == L"ActiveWindow") {
            SetObject(result, new WindowObject(m_model));
            return Outcome::ok();
        }
        if (member == L"ActiveCell") {
            SetObject(result, m_model->active < 0 ? nullptr
                                                  : new RangeObject(m_model, m_model->active,
                                                                    m_model->activeCell.first,
                                                                    m_model->activeCell.second));
            return Outcome::ok();
        }
        if (member == L"Name") {
            SetText(result, L"surveycalc test spreadsheet");
            return Outcome::ok();
        }
        if (member == L"Quit") {
            // Drops the server's own reference to this object, so nothing after it may use the
            // object's members.
            QuitProgram(SpreadsheetProgram);
            return Outcome::ok();
        }
        // The model is emptied in place instead of being replaced, so Workbooks and Window objects
        // fetched before the reset see the new state too. The workbooks, the active cell and
        // Visible all return to their starting values before the new log begins.
        if (member == L"TestReset") {
            *m_model = Model{};
            return StartLog(call);
        }
        // Only TestFailNext is left at this point; a new member needs its branch above.
        return FailNext(call);
    }

private:
    ModelPtr m_model;
};

} // namespace

// The caller receives the one starting reference. The server keeps it until Quit or until its
// message loop ends.
IDispatch *CreateSpreadsheetApplication()
{
    return new SpreadsheetApplication;
}

} // namespace officeserver
