#pragma once
// The four stations of a superelevation or widening run: the transition in
// from `runIn` to `fullFrom`, the full value up to `fullTo`, the transition
// out to `runOut`. Internal stations, in that order (equal neighbours: no
// transition on that side).
namespace survey {

struct RunoffStations {
    double runIn = 0;
    double fullFrom = 0;
    double fullTo = 0;
    double runOut = 0;

    bool holds(double x) const { return runIn <= x && x <= runOut; }
    // How far the transition has come at x, 0 to 1: the distance from the
    // outer end of the transition over its length, 1 on the full stretch.
    // Only for stations it holds.
    double progress(double x) const
    {
        if (x < fullFrom)
            return (x - runIn) / (fullFrom - runIn);
        if (x > fullTo)
            return (runOut - x) / (runOut - fullTo);
        return 1;
    }
};

} // namespace survey
