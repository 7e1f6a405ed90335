#include "engine/graph/LinkBlockTime.h"

#include <algorithm>
#include <cmath>

namespace ableton_link_wrapper
{

std::chrono::microseconds BlockTimeFilter::blockTime (std::int64_t frame, double sampleRate,
                                                      std::chrono::microseconds measured) noexcept
{
    if (!(sampleRate > 0.0) || !std::isfinite (sampleRate))
        return measured;
    if (count > 0 && sampleRate == rate && frame == lastFrame)
        return std::chrono::microseconds (lastMoment);
    if (count == 0 || sampleRate != rate || frame < lastFrame)
    {
        // Counted from the first reading, the sums stay small enough for doubles however long it plays.
        rate = sampleRate;
        originFrame = frame;
        originMicros = measured.count();
        count = 0;
        next = 0;
        leftOut = 0;
    }
    const double blockMicros = (double)(frame - lastFrame) * 1.0e6 / rate;
    lastFrame = frame;

    const Point point{(double)(frame - originFrame), (double)(measured.count() - originMicros)};
    bool keep = true;
    if (count > 0)
    {
        // A reading far from the line is a wake-up out of step (late, or one of a burst as the device
        // starts or catches up), unless the one before it was as far the same way: then the line has
        // moved. A burst's readings come closer together than half a block; and a line left out of step
        // for kMostLeftOut readings in a row moves onto the reading whatever they say, so a device far
        // from its nominal rate is still followed.
        const double off = point.micros - fittedAt (point.frames);
        const double alike = std::min (kConfirmMicros, 0.5 * blockMicros);
        const bool away = std::abs (off) > kJumpMicros;
        if (away && ((leftOut > 0 && std::abs (off - awayBy) <= alike) || leftOut + 1 >= kMostLeftOut))
            shiftBy (off);
        else if (away)
            keep = false;
        leftOut = keep ? 0 : leftOut + 1;
        awayBy = off;
    }
    if (keep)
    {
        points[(size_t)next] = point;
        next = (next + 1) % kPoints;
        count = std::min (count + 1, kPoints);
    }
    // A line moved back never takes a block before the one before it: the session's clock holds still
    // for a block rather than stepping back.
    const std::int64_t moment = originMicros + std::llround (fittedAt (point.frames));
    lastMoment = count > 1 ? std::max (moment, lastMoment) : moment;
    return std::chrono::microseconds (lastMoment);
}

double BlockTimeFilter::fittedAt (double frames) const noexcept
{
    // Least squares over the readings kept, about their means, the slope held near the nominal rate's.
    double meanFrames = 0.0, meanMicros = 0.0;
    for (int i = 0; i < count; ++i)
    {
        meanFrames += points[(size_t)i].frames;
        meanMicros += points[(size_t)i].micros;
    }
    meanFrames /= count;
    meanMicros /= count;
    double spread = 0.0, together = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double x = points[(size_t)i].frames - meanFrames;
        spread += x * x;
        together += x * (points[(size_t)i].micros - meanMicros);
    }
    const double nominal = 1.0e6 / rate;
    const double slope = spread > 0.0 ? std::clamp (together / spread, nominal * (1.0 - kRateTolerance),
                                                    nominal * (1.0 + kRateTolerance))
                                      : nominal;
    return meanMicros + slope * (frames - meanFrames);
}

void BlockTimeFilter::shiftBy (double micros) noexcept
{
    for (int i = 0; i < count; ++i)
        points[(size_t)i].micros += micros;
}

} // namespace ableton_link_wrapper
