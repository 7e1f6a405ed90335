#pragma once

// Signals and measurements for the DSP block tests (header only).

#include <cmath>
#include <vector>

namespace fx_test
{

/** n interleaved stereo frames of a sine at hz (rate fs), amplitude a, the same on both sides. */
inline std::vector<float> stereoSine (int n, double hz, double fs, float a = 0.5f)
{
    std::vector<float> frames (static_cast<size_t> (2 * n));
    for (int i = 0; i < n; ++i)
        frames[static_cast<size_t> (2 * i)] = frames[static_cast<size_t> (2 * i + 1)] =
            a * static_cast<float> (std::sin (2.0 * M_PI * hz * i / fs));
    return frames;
}

/** n interleaved stereo frames of a constant. */
inline std::vector<float> stereoConstant (int n, float v)
{
    return std::vector<float> (static_cast<size_t> (2 * n), v);
}

/** The RMS of channel c over frames [from, to). */
inline double rms (const std::vector<float>& frames, int c, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += double (frames[static_cast<size_t> (2 * i + c)]) * frames[static_cast<size_t> (2 * i + c)];
    return std::sqrt (sum / std::max (1, to - from));
}

/** The Goertzel magnitude (amplitude) at hz of channel c over frames [from, to). */
inline double goertzel (const std::vector<float>& frames, int c, int from, int to, double hz, double fs)
{
    const double w = 2.0 * M_PI * hz / fs;
    const double k = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (int i = from; i < to; ++i)
    {
        const double s = frames[static_cast<size_t> (2 * i + c)] + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return 2.0 * std::sqrt (std::max (0.0, power)) / (to - from);
}

} // namespace fx_test
