/*
 * Estimates tempo in two stages. Feeding reduces each chunk to mono, collects band energies from a
 * half-rate copy and passes the full-rate samples to two onset detectors. Evaluation builds their
 * histograms, scans them coarsely, refines the winner and lays a beat grid for each of two octave
 * ranges, with phase, strengths and downbeat. The detectors and band analyser exist only after a
 * valid set-up, so feed and evaluate check that first, while the search methods rely on it.
 */
#include "engine/graph/TempoAnalyzer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace torvane_engine
{

TempoAnalyzer::TempoAnalyzer (int inputCapacity, int sampleRate, int chunkLength, int stereo)
{
    // Input values per mono sample: stereo at 48 kHz gives 2, stereo at 96 kHz gives 4 and stereo
    // at 192 kHz gives 8. Chunk length and capacity are divided by it, so everything later counts
    // mono samples.
    decimation = stereo + 1;
    int rate = sampleRate;
    if (rate == 192000)
        decimation *= 4, rate = 48000;
    else if (rate == 96000)
        decimation *= 2, rate = 48000;

    analysisRate = rate;
    // One onset frame is 128 samples, so 48000 Hz gives 375 frames per second.
    framesPerSecond = rate / 128.0;
    secondsPerFrame = 128.0 / rate;
    chunkValues = chunkLength / decimation;
    capacity = inputCapacity / decimation;

    // Multiples of 2048 let the loops in feed use up the chunk exactly: its half-rate copy divides
    // into blocks of 1024, and the chunk itself into blocks of 128 and 256.
    valid = chunkValues >= 2048 && chunkValues % 2048 == 0 && capacity >= 10 * rate && rate >= 22050;
    if (!valid)
        return;

    onsetCapacity = std::min (capacity, 26460000);
    halfRateBuffer.assign (static_cast<size_t> (chunkValues / 2), 0.0f);
    bands = std::make_unique<BandEnergyAnalyzer> (capacity / 2, rate, 1024);
    bands->addBand (1, 160.0f, 320.0f, 2.0f);
    bands->addBand (2, 4000.0f, 10000.0f, 2.0f);
    bands->addBand (3, 2000.0f, 6000.0f, 2.0f);
    bands->addBand (4, 80.0f, 400.0f, 1.0f);
    onsetFine = std::make_unique<OnsetDetector> (onsetCapacity, rate, 128, 1);
    onsetCoarse = std::make_unique<OnsetDetector> (onsetCapacity, rate, 256, 2);
}

bool TempoAnalyzer::feed (float* chunk)
{
    // Only a chunk that fits whole: one starting at the capacity would run past the detectors' frames.
    if (!valid || chunk == nullptr || position + chunkValues > capacity)
        return false;

    // Reducing in place works because value i is read from i * decimation onwards, never behind
    // the write position. With a decimation of 1 the samples are already mono and stay as they
    // are.
    for (int i = 0; i < chunkValues; ++i)
    {
        const float* in = chunk + i * decimation;
        switch (decimation)
        {
        case 2:
            chunk[i] = (in[0] + in[1]) * 0.5f;
            break;
        case 4:
            chunk[i] = (in[0] + in[1] + in[2] + in[3]) * 0.25f;
            break;
        case 8:
            chunk[i] = (in[0] + in[1] + in[4] + in[5]) * 0.25f;
            break;
        default:
            break;
        }
    }

    // Each 1024-value block of this copy spans 2048 samples, or 16 fine onset frames, which is why
    // later code divides frame positions by 16 to index band energies.
    for (size_t k = 0; k < halfRateBuffer.size(); ++k)
        halfRateBuffer[k] = (chunk[2 * k] + chunk[2 * k + 1]) * 0.5f;
    for (int o = 0; o + 1024 <= static_cast<int> (halfRateBuffer.size()); o += 1024)
        bands->process (halfRateBuffer.data(), o, 1024, true);

    const double p = position, r = analysisRate, c = onsetCapacity;
    // Long material is analysed only near its two ends. With a capacity of 300 s, chunks starting
    // between 10 and 130 s or between 200 and 290 s count; below 210 s every chunk does. The
    // detectors still receive the other chunks, with the flag false.
    const bool analyse =
        (10 * r < p && p < 130 * r) || (c - 100 * r < p && p < c - 10 * r) || capacity < 210 * r;

    for (int i = 0; i + 128 <= chunkValues; i += 128)
        onsetFine->processBlock (chunk + i, analyse);
    for (int i = 0; i + 256 <= chunkValues; i += 256)
        onsetCoarse->processBlock (chunk + i, analyse);

    position += chunkValues;
    return true;
}

double TempoAnalyzer::fold (double x, double lo, double hi) noexcept
{
    // Zero could never be doubled up to lo, so it leaves here, as do negative values and NaN.
    if (!(x > 0.0))
        return 0.0;
    // With hi at twice lo the result lands in [lo, hi): for 50 to 100, 45 becomes 90, and 100
    // becomes 50 because the upper end is excluded.
    while (x < lo)
        x *= 2.0;
    while (x >= hi)
        x *= 0.5;
    return x;
}

double TempoAnalyzer::coarseScore (double bpm, int& counted) const
{
    const auto& a = onsetFine->getHistogram();
    const auto& b = onsetCoarse->getHistogram();
    const double limit = std::min (onsetFine->getFrameCapacity(), 5000);
    // The beat period in fine frames. At 120 BPM and 375 frames per second it is 187.5, so the
    // first multiple reads around bin 188 of the fine histogram and bin 94 of the coarse one,
    // whose frames are twice as long.
    const double u = 60.0 / bpm * framesPerSecond;
    double sA = 0.0, sB = 0.0;
    counted = 0;
    for (double v = u; v < limit; v += u)
    {
        const auto i = static_cast<size_t> (std::floor (v + 0.5));
        const auto j = static_cast<size_t> (std::floor (v / 2.0 + 0.5));
        // Both neighbours of each bin are read below, so the first and last bins are left out;
        // this also keeps the unsigned i - 1 from wrapping.
        if (i < 1 || j < 1 || i + 1 >= a.size() || j + 1 >= b.size())
            continue;
        sA += (a[i - 1] + a[i] + a[i + 1]) / v;
        sB += (b[j - 1] + b[j] + b[j + 1]) / v;
        ++counted;
    }
    // Multiplying the two averages means a tempo scores well only if both histograms support it.
    return counted == 0 ? 0.0 : (sA / counted) * (sB / counted);
}

double TempoAnalyzer::coarseTempo() const
{
    double best = 60.0, max = 0.0;

    for (int k = 0;; ++k)
    {
        // Computed from the integer k so that rounding errors do not build up over the scan.
        const double bpm = 12.5 + 0.1 * k;
        if (bpm >= 600.0)
            break;

        int counted = 0;
        const double score = coarseScore (bpm, counted);
        if (counted == 0)
            continue;
        // The strict comparison keeps the lowest tempo among equal scores, and leaves 60 when no
        // score is above zero.
        if (score > max)
            max = score, best = bpm;
    }
    return best;
}

double TempoAnalyzer::refinementScore (double bpm, int& first, int& last) const
{
    const auto& a = onsetFine->getHistogram();
    const auto& b = onsetCoarse->getHistogram();
    const double frames = onsetFine->getFrameCapacity();
    const double t = 60.0 / bpm * framesPerSecond;
    double sA = 0.0, sB = 0.0;
    int e = 0, multiple = 0;
    first = last = 0;
    for (double w = t; w < frames; w += t)
    {
        ++multiple;
        // Distant multiples separate close tempos: a period wrong by 0.1 percent is off by about
        // 0.19 frames at the first multiple of 187.5, but by almost 19 at the hundredth.
        if (w <= frames / 2.0)
            continue;
        const auto i = static_cast<size_t> (std::floor (w + 0.5));
        const auto j = static_cast<size_t> (std::floor (w / 2.0 + 0.5));
        if (i >= a.size() || j >= b.size())
            continue;
        sB += b[j] * w;
        sA += a[i] * w;
        // multiple counts skipped beats too and is at least 1 here, so a last of 0 tells
        // refinedTempo that nothing was counted.
        if (e == 0)
            first = multiple;
        last = multiple;
        ++e;
    }
    return e == 0 ? 0.0 : (sA / e) * (sB / e);
}

double TempoAnalyzer::refinedTempo (double coarse, bool& accepted) const
{
    // The step scales with the tempo: 0.0005 BPM at 150, about 800 candidates over the 0.4 BPM
    // range, and half that step at 75.
    const double step = coarse * 0.0005 / 150.0;
    double best = 60.0, bestScore = 0.0, largest = 0.0, smallest = 0.0;
    bool any = false;

    for (double c = coarse - 0.2; c < coarse + 0.2; c += step)
    {
        int first = 0, last = 0;
        const double score = refinementScore (c, first, last);
        if (last == 0)
            continue;

        if (score > bestScore)
            bestScore = score, best = c;
        largest = any ? std::max (largest, score) : score;
        smallest = any ? std::min (smallest, score) : score;
        any = true;
    }

    // The best score must be roughly 32 times the worst, since 10 to the power 1.5 is 31.6; a flat
    // curve says nothing about the exact tempo. The added 0.001 keeps the ratio finite when the
    // smallest score is zero.
    accepted = any && std::log10 ((largest + 0.001) / (smallest + 0.001)) >= 1.5;
    return accepted ? best : coarse;
}

void TempoAnalyzer::fill (TempoResult& result, double tempo, bool refined, double lo, double hi) const
{
    result.hasPhase = refined && analysisRate >= 44100;
    result.duration = double (capacity) / analysisRate;
    result.minBpm = lo;
    result.maxBpm = hi;
    result.bpm = fold (tempo, lo, hi);
    result.firstBeat = 0.0;
    result.evenOddRatio = 0.0;
    // The phase search must come before the beat times, which start at firstBeat, and the
    // strengths come last because they read those times.
    if (result.hasPhase && result.bpm > 0.0)
        phaseSearch (result);
    // For example, 10 s at 120 BPM gives 20 beats. The duration is taken from the capacity, so the
    // grid's length does not depend on how much was fed.
    result.beatCount =
        result.bpm > 0.0 ? static_cast<int> (std::ceil (result.duration * result.bpm / 60.0)) : 0;
    result.beats.assign (static_cast<size_t> (result.beatCount), BeatMark{});
    for (int i = 0; i < result.beatCount; ++i)
        result.beats[static_cast<size_t> (i)].time = i * 60.0 / result.bpm + result.firstBeat;
    placeStrengthsAndDownbeat (result);
}

void TempoAnalyzer::placeStrengthsAndDownbeat (TempoResult& result) const
{
    if (result.bpm <= 0.0 || result.beats.empty())
    {
        result.downbeat = 0;
        return;
    }

    const double f = framesPerSecond;
    const int n = static_cast<int> (std::ceil (60.0 / result.bpm * f));
    float largest = 0.0f;
    for (auto& beat : result.beats)
    {
        double sum = 0.0;
        if (result.hasPhase)
        {
            // Adds back the 0.008 s that phaseSearch takes off, then sums seven band frames from
            // the beat on. Without a phase the beat position is not known, so the other branch
            // sums over a whole beat length instead.
            const int first = static_cast<int> (std::floor ((beat.time + 0.008) * f / 16.0));
            for (int i = first; i < first + 7; ++i)
                sum += bands->energy (4, i);
        }
        else
        {
            const double e = (beat.time + 0.008) * f;
            for (int j = 0; j < n; ++j)
                sum += bands->energy (4, static_cast<int> (std::floor ((j + e) / 16.0 + 0.5)));
        }
        beat.strength = static_cast<float> (sum);
        largest = std::max (largest, beat.strength);
    }
    for (auto& beat : result.beats)
    {
        // The small constant avoids dividing zero by zero when every beat is silent.
        beat.strength = static_cast<float> (beat.strength / (double (largest) + 1e-10));
        beat.strength = compressStrength (beat.strength);
    }

    double s[4] = {};
    for (size_t i = 0; i < result.beats.size(); ++i)
        s[i % 4] += result.beats[i].strength;
    // A strongly one-sided accent ratio rules out the weaker pair of alternate beats as downbeat
    // candidates.
    if (result.evenOddRatio > 5.0)
        s[1] = s[3] = 0.0;
    if (result.evenOddRatio < 0.2)
        s[0] = s[2] = 0.0;
    const double top = std::max ({s[0], s[1], s[2], s[3], 0.0}) + 1e-10;
    for (auto& v : s)
        v /= top;

    const int count = result.beatCount;
    // The last index stands for "not found" and turns into downbeat 0 below. Otherwise the first
    // beat wins that is strong itself and sits in a strong position of the four; beat 6, for
    // example, gives 6 % 4 = 2. Beat 0 takes precedence at a lower strength of its own.
    int d = count < 2 ? 0 : count - 1;
    for (int i = 0; i < count - 1; ++i)
        if (s[i % 4] > 0.6 && result.beats[static_cast<size_t> (i)].strength >= 0.5f)
        {
            d = i;
            break;
        }
    if (result.beats[0].strength > 0.4f && s[0] > 0.6)
        d = 0;
    result.downbeat = count < 2 || d == count - 1 ? 0 : d % 4;
}

void TempoAnalyzer::phaseSearch (TempoResult& result) const
{
    using Entry = std::array<double, 4>;
    const double tempo = result.bpm;
    const double f = framesPerSecond;
    const double b = 60.0 / tempo * f;
    const double twoBeats = 2.0 * b;
    // Working arrays of eight, two and one beats in onset frames: 1500, 375 and 188 entries at 120
    // BPM and 375 frames per second.
    std::vector<Entry> p (static_cast<size_t> (std::ceil (8.0 * b)), Entry{});
    std::vector<Entry> e (static_cast<size_t> (std::ceil (twoBeats)), Entry{});
    std::vector<Entry> folded (static_cast<size_t> (std::ceil (b)), Entry{});
    // Only starts that leave room for a full eight beats are folded; if g is not positive, the
    // arrays stay zero.
    const double g = onsetFine->getFrameCapacity() - 8.0 * b;

    // Every rounded index is held inside its array (two roundings can land one past the end).
    auto at = [] (std::vector<Entry>& v, double index) -> Entry&
    { return v[static_cast<size_t> (std::clamp<double> (std::floor (index), 0.0, double (v.size() - 1)))]; };

    for (size_t i = 0; g > 0.0 && i < p.size(); ++i)
        for (double start = 0.0; start < g; start += 8.0 * b)
        {
            const double u = (start + double (i)) / 16.0;
            const int lo = static_cast<int> (std::floor (u)), hi = static_cast<int> (std::ceil (u));
            // A cosine crossfade between the two nearest band frames, because one band frame
            // covers 16 onset frames.
            const double v = (1.0 - std::cos ((u - std::floor (u)) * 3.14159265)) / 2.0;
            p[i][0] += onsetFine->getStrength (static_cast<int> (std::floor (start + double (i) + 0.5)));
            for (int band = 1; band <= 3; ++band)
                p[i][static_cast<size_t> (band)] +=
                    v * bands->energy (band, hi) + (1.0 - v) * bands->energy (band, lo);
        }

    for (size_t k = 0; k < e.size(); ++k)
        for (int r = 0; r < 4; ++r)
        {
            const auto& entry = at (p, double (k) + r * twoBeats);
            // Four two-beat stretches merge into one: onsets add up, the low band keeps its peak,
            // and the two high bands count where they sound together.
            e[k][0] += entry[0];
            e[k][1] = std::max (e[k][1], entry[1]);
            e[k][2] += entry[2] * entry[3];
        }
    // Slot 3 now pairs the low band at k with the high bands one beat later. It needs its own
    // pass, since slot 2 must be complete for the whole array before it is read a beat ahead.
    for (size_t k = 0; k < e.size(); ++k)
        e[k][3] =
            at (e, std::fmod (double (k), twoBeats))[1] * at (e, std::fmod (double (k) + b, twoBeats))[2];

    for (size_t j = 0; j < folded.size(); ++j)
    {
        const auto& first = e[std::min (j, e.size() - 1)];
        const auto& second = at (e, double (j) + b);
        folded[j][0] = first[0] + second[0];
        for (size_t c = 1; c < 4; ++c)
            folded[j][c] = std::max (first[c], second[c]);
    }

    const double window = phaseWindow();
    double largest = 0.0;
    int h = 0, m = 0;
    for (size_t j = 0; j < folded.size(); ++j)
    {
        if (!(folded[j][3] > largest))
            continue;
        largest = folded[j][3];
        h = static_cast<int> (j);

        double best = 0.0;
        // Around each new accent peak, the strongest onset within the window becomes the beat
        // position m. Offsets wrap round the beat, so a peak near its start can also find an onset
        // near its end.
        for (double offset = -window; offset <= window; offset += 1.0)
        {
            double phase = std::fmod (offset + double (j) + b, b);
            if (phase < 0.0)
                phase += b;
            const auto c =
                static_cast<int> (std::min<double> (std::floor (phase + 0.5), double (folded.size() - 1)));
            if (folded[static_cast<size_t> (c)][0] > best)
                best = folded[static_cast<size_t> (c)][0], m = c;
        }
    }

    const double beat = 60.0 / tempo;
    // Adding one beat before the remainder keeps the result from going negative: m = 0 at 120 BPM
    // gives 0.492 s.
    result.firstBeat = std::fmod (m * secondsPerFrame - 0.008 + beat, beat);
    if (result.firstBeat < 0.0)
        result.firstBeat += beat;

    // q is the place one beat away from h within the two-beat cycle. Comparing the accents at both
    // tells which of two alternating beats is stronger, and the ratio is inverted when the first
    // beat lies nearer to q.
    const double q = std::fmod (b + h, twoBeats);
    const double numerator = at (e, double (h) + 0.5)[3];
    const double denominator = at (e, q + 0.5)[3];
    const double t = denominator == 0.0 ? 1.0 : numerator / denominator; // a zero denominator: no accent
    const double reference = f * result.firstBeat;
    const double ratio = std::abs (h - reference) > std::abs (q - reference) ? 1.0 / t : t;
    result.evenOddRatio = std::isfinite (ratio) ? ratio : 1.0;
}

float TempoAnalyzer::compressStrength (float s) noexcept
{
    // The curve is continuous at 0.5 and lifts values just above it: 0.75 becomes 0.85, while 1.0
    // ends near 0.995.
    return s > 0.5f ? std::sqrt (s - 0.5f) * 0.7f + 0.5f : s;
}

void TempoAnalyzer::evaluate (TempoResult (&results)[2])
{
    if (!valid)
    {
        results[0] = results[1] = TempoResult{};
        return;
    }

    // The searches read these histograms, so both are built first. The single tempo found is then
    // folded twice: 140 BPM is reported as 70 and as 140.
    onsetFine->buildHistogram();
    onsetCoarse->buildHistogram();

    const double coarse = coarseTempo();
    bool refined = false;
    const double tempo = refinedTempo (coarse, refined);

    fill (results[0], tempo, refined, 50.0, 100.0);
    fill (results[1], tempo, refined, 100.0, 200.0);
}

} // namespace torvane_engine
