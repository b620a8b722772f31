/*
 * Judges a measurement against a limit from a standard held as data, in one of two ways. When the
 * bench counted the thing the standard counts, it compares counts per minute with the count the
 * standard prints. Otherwise it compares m³/h with the limit's volume, turning a count into a
 * volume with the settings' volumes. The helpers decide when a value in "Bubbles/min" is a count
 * rather than a volume. They convert limits and volumes into a unit of the list, with a status
 * where the figure cannot be shown.
 */
#include "sizedverdict.h"

#include <cmath>

#include "core/numbers/numbertext.h"
#include "core/units/leakrate.h"

namespace kalvor {

SizedVerdict judgeSized(const sizestd::Result &limit, const SizedMeasurement &measurement,
                        const CountVolumes &volumes)
{
    SizedVerdict result;
    if (measurement.counted) {
        // The check is written as a negation so that a NaN count fails like a negative one; in the
        // same way, a NaN or zero time fails below.
        if (!(measurement.count >= 0)) {
            result.status = {MessageId::MeasuredNegative};
            return result;
        }
        if (!(measurement.seconds > 0)) {
            result.status = {MessageId::MeasuredTime};
            return result;
        }
    }
    if (measurement.counted && limit.countPerMinute && measurement.thing == limit.countedThing) {
        // Counts are compared per minute: 3 bubbles in 20 s give 3 × 60 ÷ 20 = 9 per minute, set
        // against the printed count.
        const long double perMinute =
            static_cast<long double>(measurement.count) * 60 / measurement.seconds;
        if (!isShowable(perMinute)) {
            result.status = {MessageId::ResultTooLarge};
            return result;
        }
        result.byCount = true;
        result.measured = static_cast<double>(perMinute);
        result.limit = *limit.countPerMinute;
        result.verdict = judgeLeak(result.measured, result.limit);
        return result;
    }

    // The status starts ok, so a measurement in m³/h goes on as it is unless it is negative or
    // NaN.
    MeasuredLeak measured{{}, measurement.cubicMetresPerHour};
    if (measurement.counted) {
        measured = countedLeak(measurement.count, measurement.thing, measurement.seconds, volumes);
        if (measurement.thing == CountedThing::Bubbles)
            result.assumedBubbleMl = volumes.bubbleMl;
        else if (measurement.thing == CountedThing::Drops)
            result.assumedDropMl = volumes.dropMl;
    } else if (!(measured.cubicMetresPerHour >= 0)) {
        measured.status = {MessageId::MeasuredNegative};
    }
    if (!measured.status.ok()) {
        result.status = measured.status;
        return result;
    }
    // Where the limit itself rests on an assumed bubble or drop volume, that volume is the one
    // reported, in place of the measured count's.
    if (limit.assumedBubbleMl)
        result.assumedBubbleMl = limit.assumedBubbleMl;
    if (limit.assumedDropMl)
        result.assumedDropMl = limit.assumedDropMl;
    result.conventionDropsPerMl = limit.conventionDropsPerMl;
    result.measured = measured.cubicMetresPerHour;
    result.limit = limit.limit;
    result.verdict = judgeLeak(result.measured, result.limit);
    return result;
}

bool countsBubbles(int unitIndex)
{
    return unitIndex >= 0 && unitIndex < kLeakUnitCount &&
           kLeakUnits[static_cast<size_t>(unitIndex)].text == "Bubbles/min";
}

std::optional<SizedMeasurement> bubbleCount(double value, int unitIndex)
{
    if (!countsBubbles(unitIndex))
        return std::nullopt;
    // Over 60 s a count is already per minute: a typed 12 gives 12 × 60 ÷ 60 = 12 bubbles per
    // minute.
    return SizedMeasurement{
        .counted = true, .count = value, .thing = CountedThing::Bubbles, .seconds = 60};
}

SizedInUnit sizedVolumeInUnit(double cubicMetresPerHour, int unitIndex, const CountVolumes &volumes)
{
    SizedInUnit shown;
    if (!countsBubbles(unitIndex)) {
        shown.value = convertLeak(cubicMetresPerHour, unitIndex).value_or(0);
    } else if (!(volumes.bubbleMl > 0) || !std::isfinite(volumes.bubbleMl)) {
        shown.status = {MessageId::MeasuredVolume};
        return shown;
    } else {
        shown.value = countsPerMinute(cubicMetresPerHour, CountedThing::Bubbles, volumes);
        shown.assumedBubbleMl = volumes.bubbleMl;
    }
    // This check is made after either branch, so a converted figure too large to show fails with
    // ResultTooLarge.
    if (!isShowable(shown.value))
        shown.status = {MessageId::ResultTooLarge};
    return shown;
}

SizedInUnit sizedLimitInUnit(const sizestd::Result &limit, int unitIndex,
                             const CountVolumes &volumes)
{
    // A printed bubble count is shown as it is, so no settings bubble is named for it.
    if (countsBubbles(unitIndex) && limit.countPerMinute &&
        limit.countedThing == CountedThing::Bubbles)
        return {{}, *limit.countPerMinute, std::nullopt};
    // A limit of no visible leakage shows as 0 bubbles per minute with an ok status, and needs no
    // bubble volume.
    if (countsBubbles(unitIndex) && limit.noVisibleLeakage)
        return {};
    return sizedVolumeInUnit(limit.limit, unitIndex, volumes);
}

} // namespace kalvor
