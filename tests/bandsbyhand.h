#pragma once
// Scan bands worked out by hand on a line with a short chain 100 = 150 at
// internal 100 and a long chain 250.4 = 230 at internal 200.4, so that
//
//   segment 0: displayed = internal          up to displayed 100
//   segment 1: displayed = internal + 50     150 .. 250.4
//   segment 2: displayed = internal + 29.6   230 ..
//
// and displayed 230 .. 250.4 is run over twice (segments 1 and 2). Shared by
// the core's and the command-line tool's band tests.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace bandsbyhand {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The three pieces of the line, by hand.
struct Piece {
    double internalFrom, internalTo; // the piece holds internalFrom <= s < internalTo
    double shift;                    // displayed - internal
    double low, high;                // its displayed range
};
inline const Piece kPieces[] = {{-kInf, 100, 0, -kInf, 100}, {100, 200.4, 50, 150, 250.4}, {200.4, kInf, 29.6, 230, kInf}};

struct HandBand {
    int segment;
    double from, to; // displayed
    int count = 0;
};

// Band k of a piece is centred on displayed k * width and cut at the piece's ends.
inline std::vector<HandBand> BandsByHand(const std::vector<double> &stations, double width)
{
    std::map<std::pair<int, long long>, HandBand> bands;
    for (double s : stations) {
        for (int seg = 0; seg < 3; ++seg) {
            const Piece &p = kPieces[seg];
            if (!(s >= p.internalFrom && s < p.internalTo))
                continue;
            const double d = s + p.shift;
            const auto k = static_cast<long long>(std::floor(d / width + 0.5));
            const double centre = static_cast<double>(k) * width;
            const auto at = bands.try_emplace({seg, k}, HandBand{seg, std::max(centre - width / 2, p.low),
                                                                 std::min(centre + width / 2, p.high)});
            ++at.first->second.count;
        }
    }
    std::vector<HandBand> out;
    for (const auto &[key, b] : bands)
        out.push_back(b);
    return out;
}

} // namespace bandsbyhand
