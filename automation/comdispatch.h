#pragma once
// Late-bound COM automation (Windows only): calls on a program's IDispatch
// objects by name, as a script would, so no type library of the spreadsheet
// or CAD program is needed at build time and any program that answers to the
// same names works.
//
// Every call answers nothing (or false) on failure and keeps the reason in
// lastError(), in the words the backends show the user.
#include "automation/server.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include <oaidl.h>

namespace automation::com {

// A VARIANT that owns what it holds.
class Variant {
public:
    Variant();
    ~Variant();
    Variant(const Variant &other);
    Variant &operator=(const Variant &other);
    Variant(Variant &&other) noexcept;
    Variant &operator=(Variant &&other) noexcept;

    static Variant fromInt(int value);
    static Variant fromDouble(double value);
    static Variant fromBool(bool value);
    static Variant fromText(const QString &text);
    // A point as CAD programs take it: a SAFEARRAY of three doubles.
    static Variant fromPoint(double x, double y, double z);
    // Takes over a VARIANT (which is left empty).
    static Variant adopt(VARIANT &value);

    VARIANT &get() { return m_value; }
    const VARIANT &get() const { return m_value; }
    VARTYPE type() const { return m_value.vt; }

    std::optional<double> toDouble() const;
    std::optional<int> toInt() const;
    std::optional<QString> toText() const;
    // The doubles of an array (a point), as many as it holds.
    std::optional<std::vector<double>> toDoubles() const;

private:
    VARIANT m_value;
};

// An IDispatch object, counted: copies share it.
class Object {
public:
    Object() = default;
    explicit Object(IDispatch *dispatch); // adds a reference
    ~Object();
    Object(const Object &other);
    Object &operator=(const Object &other);

    bool isNull() const { return m_dispatch == nullptr; }
    IDispatch *dispatch() const { return m_dispatch; }

    // A property's value (with arguments: an indexed property such as Cells).
    std::optional<Variant> get(const QString &name, std::initializer_list<Variant> arguments = {});
    // A property that is an object.
    std::optional<Object> object(const QString &name, std::initializer_list<Variant> arguments = {});
    bool put(const QString &name, const Variant &value);
    // A method; its result (VT_EMPTY for none).
    std::optional<Variant> call(const QString &name, std::initializer_list<Variant> arguments = {});

    QString lastError() const { return m_error; }

private:
    std::optional<Variant> invoke(const QString &name, unsigned short flags, const std::vector<Variant> &arguments,
                                  bool put);

    IDispatch *m_dispatch = nullptr;
    QString m_error;
};

// Starts COM on this thread once (apartment-threaded, as a GUI thread must
// be); harmless when it already runs.
void EnsureComStarted();

// The program found by ProgID: the first of progIds whose program is running,
// else (RunningOrStart) the first that is installed, started.
struct Connection {
    Object application;
    QString progId;
};
using Connector = std::function<std::optional<Connection>(const QStringList &progIds, Attach mode, QString *error)>;

// The connector of a real Windows: GetActiveObject, then CoCreateInstance.
std::optional<Connection> ConnectByProgId(const QStringList &progIds, Attach mode, QString *error);

} // namespace automation::com
