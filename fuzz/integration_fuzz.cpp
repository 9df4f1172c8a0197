// The element integration that skips the attempts it proves rejected, against
// the integration that sums every attempt in turn, on five numbers read from
// the input (start azimuth, distance, length, end and start radius, as
// IntegrateElement takes them; what does not read stays at a road-like
// value): the same sums, bit for bit, the same accepted attempt and the same
// failure, and a trace whose bounds hold.
#include "fuzz/fuzzinput.h"

#include "core/base/calcerror.h"
#include "core/line/geometry.h"

#include <cstring>
#include <string>

namespace {

struct Outcome {
    survey::ElementOffset offset;
    survey::IntegrationTrace trace;
    bool failed = false;
    QString failure;
};

template <typename F>
Outcome Run(F integrate)
{
    Outcome o;
    try {
        o.offset = integrate(o.trace);
    } catch (const survey::CalcError &e) {
        o.failed = true;
        o.failure = e.message();
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    double v[5] = {30, 50, 100, 300, 600};
    const char *p = text.c_str();
    for (double &value : v) {
        char *end = nullptr;
        const double read = std::strtod(p, &end);
        if (end == p)
            break;
        value = read;
        p = end;
        while (*p == ',' || *p == ' ' || *p == '\n')
            ++p;
    }
    const double a = v[0], l = v[1], L = v[2], Re = v[3], Rs = v[4];
    const Outcome plain = Run([&](survey::IntegrationTrace &t) { return survey::IntegrateElementPlain(a, l, L, Re, Rs, t); });
    const Outcome planned = Run([&](survey::IntegrationTrace &t) { return survey::IntegrateElementTraced(a, l, L, Re, Rs, t); });
    if (plain.failed != planned.failed || plain.failure != planned.failure)
        fuzz::Broken("a different failure", plain.failure + QStringLiteral(" / ") + planned.failure);
    if (plain.failed)
        return 0;
    if (std::memcmp(&plain.offset, &planned.offset, sizeof plain.offset) != 0)
        fuzz::Broken("different sums");
    const int k = plain.trace.attempts;
    if (planned.trace.attempts != k)
        fuzz::Broken("a different attempt accepted");
    for (int j = 1; j < k; ++j)
        if (!(planned.trace.change[j] <= plain.trace.change[j]))
            fuzz::Broken("a rejected attempt's bound above its difference");
    if (!(planned.trace.change[k] >= plain.trace.change[k]) || !(planned.trace.change[k] <= survey::IntegrationTolerance))
        fuzz::Broken("the accepted attempt's bound");
    return 0;
}
