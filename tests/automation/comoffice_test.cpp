// The COM backends of the spreadsheet and CAD programs (Windows only), against
// a recording IDispatch object: the names called, how (property get, put or
// method), the argument types (BSTR texts, VT_I4, SAFEARRAYs of doubles for
// points) and the error paths.
#include "automation/comoffice.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <oleauto.h>

using namespace automation;
using namespace automation::com;

namespace {

// Turns an argument into the short text the log keeps, with its type visible: a VT_I4 of 3 reads
// 3, a VT_R8 of 3 reads 3d and a text stands in quotes. A type not handled here reads vt and its
// number, so an unexpected one fails the log comparison instead of passing for a number.
QString Describe(const VARIANT &v)
{
    switch (v.vt) {
    case VT_I4:
        return QString::number(v.lVal);
    case VT_R8:
        return QStringLiteral("%1d").arg(v.dblVal);
    case VT_BOOL:
        return v.boolVal ? QStringLiteral("true") : QStringLiteral("false");
    case VT_BSTR:
        return QLatin1Char('"') + QString::fromWCharArray(v.bstrVal, SysStringLen(v.bstrVal)) + QLatin1Char('"');
    case VT_ERROR:
        // Automation marks an optional argument that was left out by a VT_ERROR holding this code.
        return v.scode == DISP_E_PARAMNOTFOUND ? QStringLiteral("missing") : QStringLiteral("error");
    case VT_ARRAY | VT_R8: {
        QStringList values;
        // Starts as an empty range, so the loop runs zero times if the bounds cannot be read. The
        // upper bound of a SAFEARRAY is inclusive, hence the <= below.
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(v.parray, 1, &lower);
        SafeArrayGetUBound(v.parray, 1, &upper);
        for (LONG i = lower; i <= upper; ++i) {
            double d = 0;
            SafeArrayGetElement(v.parray, &i, &d);
            // Array elements get no d suffix and only six significant digits: 3.5 reads 3.5, but
            // 404485.53 would read 404486. Points whose log text is compared should therefore have
            // short coordinates.
            values.append(QString::number(d));
        }
        return QLatin1Char('[') + values.join(' ') + QLatin1Char(']');
    }
    default:
        return QStringLiteral("vt%1").arg(v.vt);
    }
}

// One object that stands for every object of the program: each call is
// written to the log, a property or method with no answer set returns the
// object itself, so chains such as ActiveSheet.Cells(2, 3).Value land here.
class RecordingDispatch : public IDispatch {
public:
    QStringList log;
    std::map<QString, VARIANT> answers;
    std::set<QString> failing;   // Invoke fails with the program's own description
    std::set<QString> unknown;   // GetIDsOfNames does not know the name

    // Invoke hands out copies, so the texts and arrays still held in the map are freed here.
    ~RecordingDispatch()
    {
        for (auto &[name, value] : answers)
            VariantClear(&value);
    }
    void answer(const QString &name, VARIANT value) { answers[name] = value; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *object = static_cast<IDispatch *>(this);
            // COM rule: a pointer handed out carries a reference, which the receiver releases.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; } // lives on the test's stack
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID, DISPID *ids) override
    {
        // Further names in one request would be those of named arguments, which this object does
        // not take.
        if (count != 1)
            return E_INVALIDARG;
        const QString name = QString::fromWCharArray(names[0]);
        if (unknown.count(name)) {
            ids[0] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        // IDs run from 1 in the order the names are first asked for, because 0 (DISPID_VALUE) and
        // the negative numbers have fixed meanings in Automation. The name with ID 1 sits at
        // m_names[0], which is why Invoke looks up id - 1.
        if (!m_ids.count(name)) {
            m_ids[name] = static_cast<DISPID>(m_names.size() + 1);
            m_names.append(name);
        }
        ids[0] = m_ids[name];
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS *parameters, VARIANT *result,
                                     EXCEPINFO *exception, UINT *) override
    {
        const QString name = m_names.value(id - 1);
        QStringList arguments;
        // Automation passes arguments last first: Cells(2, 3) arrives as 3, 2. Counting down
        // restores the written order, and the test before the decrement keeps the unsigned index
        // right when there are no arguments.
        for (UINT i = parameters->cArgs; i-- > 0;)
            arguments.append(Describe(parameters->rgvarg[i]));
        // The flags are compared whole, not bit by bit, so a call made as property get and method
        // together falls through to "get|call".
        const QString kind = flags == DISPATCH_PROPERTYPUT ? QStringLiteral("put")
            : flags == DISPATCH_METHOD                     ? QStringLiteral("call")
            : flags == DISPATCH_PROPERTYGET                ? QStringLiteral("get")
                                                           : QStringLiteral("get|call");
        // A property put has to name its value argument DISPID_PROPERTYPUT. One that does not is
        // refused before the log is written, so it leaves no entry.
        if (flags == DISPATCH_PROPERTYPUT
            && (parameters->cNamedArgs != 1 || parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
            return DISP_E_PARAMNOTOPTIONAL;
        log.append(QStringLiteral("%1 %2(%3)").arg(kind, name, arguments.join(QStringLiteral(", "))));
        // Checked after logging and before the answers: a failing call still appears in the log,
        // and a name in both sets fails. The caller must pass an EXCEPINFO and frees the
        // description in it.
        if (failing.count(name)) {
            exception->bstrDescription = SysAllocString(L"拒绝了这次调用");
            return DISP_E_EXCEPTION;
        }
        // A caller that wants no result, as is usual for a property put, passes null.
        if (!result)
            return S_OK;
        VariantInit(result);
        // A copy, because the caller clears its result while the answer must serve later calls.
        // Answers go by name alone, whatever the arguments or the object the chain has reached.
        if (const auto found = answers.find(name); found != answers.end())
            return VariantCopy(result, &found->second);
        result->vt = VT_DISPATCH;
        result->pdispVal = this;
        // Clearing a VT_DISPATCH variant releases the object, so the result needs a reference of
        // its own.
        AddRef();
        return S_OK;
    }

private:
    // The count starts at the reference of the test that declares the object. Reaching zero
    // deletes nothing.
    ULONG m_references = 1;
    std::map<QString, DISPID> m_ids;
    QStringList m_names;
};

VARIANT Number(double value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

VARIANT Text(const wchar_t *text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

// VariantCopy duplicates the array, so the returned value does not depend on the local wrapper,
// which ends with this function.
VARIANT Point(double x, double y, double z)
{
    Variant point = Variant::fromPoint(x, y, z);
    VARIANT v;
    VariantInit(&v);
    VariantCopy(&v, &point.get());
    return v;
}

// A connector that hands over the recording object, noting the ProgIDs asked for.
Connector FakeConnector(RecordingDispatch &program, QStringList &asked)
{
    return [&program, &asked](const QStringList &progIds, Attach, QString *) {
        asked = progIds;
        return std::optional<Connection>(Connection{Object(&program), progIds.first()});
    };
}

} // namespace

// Holds only while the two environment variables set in the next test are unset.
TEST(ComOffice, ProgIdsAreTriedCommonProgramFirst)
{
    EXPECT_EQ(SpreadsheetProgIds().first(), QStringLiteral("Excel.Application"));
    EXPECT_TRUE(SpreadsheetProgIds().contains(QStringLiteral("Ket.Application")));
    EXPECT_EQ(CadProgIds().first(), QStringLiteral("AutoCAD.Application"));
    EXPECT_TRUE(CadProgIds().contains(QStringLiteral("ZWCAD.Application")));
}

TEST(ComOffice, EnvironmentReplacesTheProgIdOrder)
{
    // Semicolons and commas both separate names, blanks around a name are cut and empty entries
    // dropped. The lists change within one process, so the variables are read again on later
    // calls.
    qputenv("SURVEYCALC_SPREADSHEET_PROGIDS", " SurveycalcTest.Spreadsheet ; Excel.Application;");
    qputenv("SURVEYCALC_CAD_PROGIDS", "SurveycalcTest.Cad,ZWCAD.Application");
    EXPECT_EQ(SpreadsheetProgIds(), QStringList({"SurveycalcTest.Spreadsheet", "Excel.Application"}));
    EXPECT_EQ(CadProgIds(), QStringList({"SurveycalcTest.Cad", "ZWCAD.Application"}));
    // Naming none keeps the built-in order.
    qputenv("SURVEYCALC_SPREADSHEET_PROGIDS", " ; ");
    EXPECT_EQ(SpreadsheetProgIds().first(), QStringLiteral("Excel.Application"));
    // Left set, these would change the order that the other tests of this process expect.
    qunsetenv("SURVEYCALC_SPREADSHEET_PROGIDS");
    qunsetenv("SURVEYCALC_CAD_PROGIDS");
    EXPECT_EQ(CadProgIds().first(), QStringLiteral("AutoCAD.Application"));
}

TEST(ComSpreadsheet, WritesAndReadsCellsOfTheActiveSheet)
{
    // Declared before the sheet and so destroyed after it: references the sheet still holds at its
    // end point to a live object.
    RecordingDispatch program;
    QStringList asked;
    ComSpreadsheet sheet(FakeConnector(program, asked));
    ASSERT_TRUE(sheet.attach(Attach::RunningOrStart));
    EXPECT_EQ(asked, SpreadsheetProgIds());
    EXPECT_EQ(sheet.progId(), QStringLiteral("Excel.Application"));
    ASSERT_TRUE(sheet.setVisible());
    ASSERT_TRUE(sheet.addWorkbook());
    ASSERT_TRUE(sheet.setCell(2, 3, QStringLiteral("左边距=7")));
    // The whole log is compared, so an additional round trip to the program fails the test as well
    // as a wrong one. Cells takes the row first, and the quotes show that the value went over as
    // text.
    EXPECT_EQ(program.log, QStringList({"put Visible(true)", "get Workbooks()", "call Add()", "get ActiveSheet()",
                                        "get|call Cells(2, 3)", QStringLiteral("put Value(\"左边距=7\")")}));

    // Only Value gets an answer; ActiveSheet and Cells still return the object itself, so the
    // chain reaches it.
    program.answer("Value", Number(404485.53));
    auto value = sheet.cellValue(1, 1);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->kind, CellValue::Kind::Number);
    EXPECT_DOUBLE_EQ(value->number, 404485.53);
    program.answer("Value", Text(L"K1+234.5"));
    value = sheet.cellValue(1, 1);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->kind, CellValue::Kind::Text);
    EXPECT_EQ(value->text, QStringLiteral("K1+234.5"));
    // VT_EMPTY, the value of a blank cell, must stay distinct from an empty text and from zero.
    VARIANT empty;
    VariantInit(&empty);
    program.answer("Value", empty);
    value = sheet.cellValue(1, 1);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->kind, CellValue::Kind::Empty);

    // The answers are doubles, yet the position must come out as the whole numbers 12 and 4.
    program.answer("Row", Number(12));
    program.answer("Column", Number(4));
    EXPECT_EQ(sheet.activeCell(), (CellPosition{12, 4}));
}

TEST(ComSpreadsheet, FailuresNameTheCallAndTheProgramsReason)
{
    RecordingDispatch program;
    QStringList asked;
    ComSpreadsheet sheet(FakeConnector(program, asked));
    ASSERT_TRUE(sheet.attach(Attach::RunningOnly));
    // The error text is built from the program kind, the name that failed and the reason. Here the
    // reason is the description Invoke supplied.
    program.failing.insert("Value");
    EXPECT_FALSE(sheet.setCell(1, 1, "x"));
    EXPECT_EQ(sheet.lastError(), QStringLiteral("电子表格程序：Value：拒绝了这次调用"));
    // This fails one step earlier, in GetIDsOfNames, so there is no description from the program
    // and the backend supplies the reason itself.
    program.unknown.insert("Workbooks");
    EXPECT_FALSE(sheet.addWorkbook());
    EXPECT_EQ(sheet.lastError(), QStringLiteral("电子表格程序：Workbooks：程序不认识这个名称"));

    ComSpreadsheet none([](const QStringList &, Attach, QString *error) {
        *error = QStringLiteral("没有正在运行的程序");
        return std::optional<Connection>();
    });
    EXPECT_FALSE(none.attach(Attach::RunningOnly));
    EXPECT_EQ(none.lastError(), QStringLiteral("电子表格程序：没有正在运行的程序"));
    // After a failed attach, calls return false; they must not reach for an object that is not
    // there.
    EXPECT_FALSE(none.setCell(1, 1, "x"));
}

TEST(ComCad, DrawsWithPointsAsArraysOfDoubles)
{
    RecordingDispatch program;
    QStringList asked;
    ComCad cad(FakeConnector(program, asked));
    ASSERT_TRUE(cad.attach(Attach::RunningOrStart));
    EXPECT_EQ(asked, CadProgIds());
    // Without this, Count would return the object itself instead of a number.
    program.answer("Count", Number(1));
    EXPECT_TRUE(cad.hasActiveDocument());
    ASSERT_TRUE(cad.addLine({1, 2, 0}, {3.5, 4, 0}));
    ASSERT_TRUE(cad.addText(QStringLiteral("JD1"), {5, 6, 0}, 3));
    ASSERT_TRUE(cad.update());
    ASSERT_TRUE(cad.zoomExtents());
    // The active document and model space are fetched again for each entity, so a backend that
    // kept them between calls would change this log. The text height reads 3d because it goes over
    // as a double.
    EXPECT_EQ(program.log,
              QStringList({"get Documents()", "get Count()", "get ActiveDocument()", "get ModelSpace()",
                           "call AddLine([1 2 0], [3.5 4 0])", "get ActiveDocument()", "get ModelSpace()",
                           "call AddText(\"JD1\", [5 6 0], 3d)", "call Update()", "call ZoomExtents()"}));
}

TEST(ComCad, PicksAndTranslatesPoints)
{
    RecordingDispatch program;
    QStringList asked;
    ComCad cad(FakeConnector(program, asked));
    ASSERT_TRUE(cad.attach(Attach::RunningOnly));
    program.answer("GetPoint", Point(404485.53, 598090.754, 0));
    EXPECT_EQ(cad.getPoint(QStringLiteral("选择点")), (CadPoint{404485.53, 598090.754, 0}));
    program.answer("TranslateCoordinates", Point(10, 20, 0));
    EXPECT_EQ(cad.translateCoordinates({1, 2, 0}, CoordinateSystem::World, CoordinateSystem::User),
              (CadPoint{10, 20, 0}));
    // The base point of GetPoint is optional and goes over as missing. World and User travel as 0
    // and 1; the closing false asks for the translation of a point, not of a displacement. The
    // filter drops the property gets that lead to these calls.
    EXPECT_EQ(program.log.filter("call"),
              QStringList({QStringLiteral("call GetPoint(missing, \"选择点\")"),
                           "call TranslateCoordinates([1 2 0], 0, 1, false)"}));

    // ESC: the program ends the pick with an error.
    program.failing.insert("GetPoint");
    // GetPoint still has its answer from above, but the failing set is looked at first.
    EXPECT_FALSE(cad.getPoint(QStringLiteral("选择点")));
    EXPECT_TRUE(cad.lastError().startsWith(QStringLiteral("CAD 程序：GetPoint：")));
    // An answer that is no point.
    program.answer("TranslateCoordinates", Text(L"x"));
    EXPECT_FALSE(cad.translateCoordinates({1, 2, 0}, CoordinateSystem::World, CoordinateSystem::User));
    // No call fails here: a count of zero alone must give false, with a message of the backend's
    // own.
    program.answer("Count", Number(0));
    EXPECT_FALSE(cad.hasActiveDocument());
    EXPECT_EQ(cad.lastError(), QStringLiteral("CAD 程序：没有打开的图形"));
}

// The real connector on this system: ProgIDs no program registered answer
// nothing, and the message names them.
TEST(ComCad, UnregisteredProgIdsAreReported)
{
    QString error;
    const auto connection = ConnectByProgId({QStringLiteral("Surveycalc.NoSuchProgram")}, Attach::RunningOrStart, &error);
    EXPECT_FALSE(connection);
    EXPECT_TRUE(error.contains(QStringLiteral("Surveycalc.NoSuchProgram")));
}
