#include "engine/graph/LinkBlockTime.h"

#include <cmath>

namespace ableton_link_wrapper
{

std::chrono::microseconds BlockTimeFilter::blockTime (std::int64_t frame, double sampleRate,
                                                      std::chrono::microseconds measured) noexcept
{
    if (!(sampleRate > 0.0) || !std::isfinite (sampleRate))
        return measured;
    if (count == 0 || sampleRate != rate || frame <= lastFrame)
    {
        // Counted from the first reading, the sums stay small enough for doubles however long it plays.
        rate = sampleRate;
        originFrame = frame;
        originMicros = measured.count();
        count = 0;
        next = 0;
    }
    lastFrame = frame;

    const Point point{(double)(frame - originFrame), (double)(measured.count() - originMicros)};
    if (count >= 2)
    {
        const double off = point.micros - fittedAt (point.frames);
        if (std::abs (off) > (double)kJumpMicros)
            for (int i = 0; i < count; ++i)
                points[(size_t)i].micros += off;
    }
    points[(size_t)next] = point;
    next = (next + 1) % kPoints;
    if (count < kPoints)
        ++count;
    if (count < 2)
        return measured;
    return std::chrono::microseconds (originMicros + std::llround (fittedAt (point.frames)));
}

double BlockTimeFilter::fittedAt (double frames) const noexcept
{
    // Least squares over the readings kept, about their means.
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
    const double slope = spread > 0.0 ? together / spread : 1.0e6 / rate;
    return meanMicros + slope * (frames - meanFrames);
}

} // namespace ableton_link_wrapper
