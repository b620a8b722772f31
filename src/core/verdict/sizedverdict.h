#pragma once

#include <optional>

#include "core/standards/sizestandard.h"
#include "core/verdict/measurement.h"

// The verdict against a standard held as data: a count against the count the standard prints,
// a volume against its volume, and what had to be assumed where it gives only one of the two.
namespace kalvor {

// What the bench measured: a leak in m³/h, or a count over a time.
struct SizedMeasurement
{
    bool counted = false;
    double cubicMetresPerHour = 0; // not counted
    double count = 0;
    CountedThing thing = CountedThing::Bubbles;
    double seconds = 0;
};

struct SizedVerdict
{
    CalcStatus status;
    bool byCount = false; // counts per minute against the printed count, else m³/h
    double measured = 0;  // per minute or m³/h
    double limit = 0;     // per minute or m³/h
    Verdict verdict;
    // The settings volumes the verdict rests on, for the limit's volume or the measured count's.
    std::optional<double> assumedBubbleMl;
    std::optional<double> assumedDropMl;
    double conventionDropsPerMl = 0;
};

// A count of what the standard counts (drops for liquid, bubbles for gas) is judged against the
// printed count; anything else as a volume, a count of something else turned into one with the
// settings' volume of one. A limit of no visible leakage passes only a measured 0.
SizedVerdict judgeSized(const sizestd::Result &limit, const SizedMeasurement &measurement,
                        const CountVolumes &volumes);

// The unit list's "Bubbles/min": a value in it is a count of bubbles per minute, not a volume at
// the unit's own 0.15 ml, wherever a standard held as data judges it.
bool countsBubbles(int unitIndex);

// A value typed in "Bubbles/min" as the verdict takes it: a count of bubbles over 60 s; nothing
// for a value in another unit, a leak in m³/h.
std::optional<SizedMeasurement> bubbleCount(double value, int unitIndex);

// A figure in a unit of the list, and the settings' bubble it was counted in, if any.
struct SizedInUnit
{
    CalcStatus status;
    long double value = 0;
    std::optional<double> assumedBubbleMl;
};

// A leak in m³/h in a unit of the list; in "Bubbles/min" as bubbles of the settings' volume.
SizedInUnit sizedVolumeInUnit(double cubicMetresPerHour, int unitIndex,
                              const CountVolumes &volumes);

// The limit in a unit of the list: in "Bubbles/min" the bubble count the standard prints where it
// prints one, else its volume in bubbles of the settings' volume.
SizedInUnit sizedLimitInUnit(const sizestd::Result &limit, int unitIndex,
                             const CountVolumes &volumes);

} // namespace kalvor
