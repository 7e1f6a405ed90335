/*
 * Turns a filter descriptor into the coefficients an engine loads. computeCoefficients checks the
 * type and the rate, then hands the descriptor to one design routine, which computes from formulas
 * or copies from a table of rates. The descriptor is both input and output: besides coefficients,
 * a design may rewrite the order, the biquad form and the section count. Numerators come first and
 * denominators second, and a0 need not be 1, since the engine divides by it on loading.
 */
#include "effects/IIRFilterDesc.h"

#include "effects/IIRDesignTables.h"
#include "dsp/Backend.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace brx
{
namespace
{

    constexpr double kPi = 3.141592653589793;
    constexpr double kTwoPi = 6.283185307179586;
    constexpr double kSqrt2 = 1.4142135623730951;

    /** Q values at or below 0 (or not finite) would make every section non-finite; small positive ones stay.
     */
    constexpr double kSmallestQ = 1e-6;

    /** The peaking design divides by A: a gain whose square root is 0 would give infinite coefficients. */
    constexpr double kSmallestPeakingA = 1e-5;

    void clearCoefficients (IIRFilterDesc& d)
    {
        std::fill (std::begin (d.coefficients), std::end (d.coefficients), 0.0);
    }

    // Entries after the sixth keep their old values; the count of 6 tells a reader to ignore them.
    void setSection (IIRFilterDesc& d, double b0, double b1, double b2, double a0, double a1, double a2)
    {
        const double values[] = {b0, b1, b2, a0, a1, a2};
        std::copy (std::begin (values), std::end (values), d.coefficients);
        d.numCoefficients = 6;
    }

    /** The frequency kept below Nyquist: at or above half the rate the sections turn non-finite. floor(fs/2)
       − 1 Hz is the two-filter unit's own limit, so its designs stay as they were. */
    double limitedFrequency (double f, double fs)
    {
        // At 44100 Hz the limit is 22049 Hz. A NaN frequency fails the comparison below and
        // becomes the limit too.
        const double limit = std::floor (fs / 2.0) - 1.0;
        return f < limit ? f : limit;
    }

    double usableQ (double q)
    {
        return std::isfinite (q) && q > 0.0 ? q : kSmallestQ;
    }

    /** The second-order Butterworth formulas, exactly as the plain design states them. */
    void designSecondOrderButterworth (IIRFilterDesc& d, bool highPass, double f)
    {
        const double t = std::tan (kPi * f / d.sampleRate);
        // Using the tangent for the high-pass and its reciprocal for the low-pass lets both share
        // n and a2. At a quarter of the rate t and k are 1, so n is about 0.293 and a2 about
        // 0.172.
        const double k = highPass ? t : 1.0 / t;
        const double n = 1.0 / (1.0 + kSqrt2 * k + k * k);
        const double a2 = n * (1.0 - kSqrt2 * k + k * k);

        if (highPass)
            setSection (d, n, -2.0 * n, n, 1.0, 2.0 * n * (k * k - 1.0), a2);
        else
            setSection (d, n, 2.0 * n, n, 1.0, 2.0 * n * (1.0 - k * k), a2);
    }

    /** A Butterworth of any order: the analog prototype's poles, pre-warped, through the bilinear transform,
       with unity gain at 0 Hz (low-pass) or at Nyquist (high-pass). Writes b0 … bN, a0 … aN with a0 = 1. */
    void designButterworthOfOrder (IIRFilterDesc& d, bool highPass, double f, int order)
    {
        // The biquad form comes through here as well, since its one section is designed with order
        // 2.
        if (order == 2)
        {
            designSecondOrderButterworth (d, highPass, f);
            return;
        }

        const double warped = std::tan (kPi * f / d.sampleRate);
        // Holds 24 terms, enough for order 23; the caller must refuse anything higher before
        // calling.
        std::complex<double> denominator[IIRFilterDesc::kMaxCoefficients / 2] = {1.0};

        for (int k = 0; k < order; ++k)
        {
            // The poles lie on the left half of the unit circle: order 3 puts them at 120, 180 and
            // 240 degrees. The bilinear step then maps them inside the z-plane's unit circle,
            // which keeps the filter stable.
            const auto pole = std::polar (1.0, kPi * double (2 * k + order + 1) / double (2 * order));
            const auto z = (1.0 + warped * pole) / (1.0 - warped * pole);

            // Multiplies the polynomial by (1 − z·z^-1) in place. Going from the highest term down
            // keeps denominator[i - 1] at its old value until it has been used.
            for (int i = k + 1; i > 0; --i)
                denominator[i] -= z * denominator[i - 1];
        }

        // Numerator (1 ± z^-1)^N: binomial coefficients, alternating in sign for the high-pass.
        double numerator[IIRFilterDesc::kMaxCoefficients / 2] = {1.0};
        // Order 3 gives 1, 3, 3, 1 for the low-pass and 1, −3, 3, −1 for the high-pass.
        for (int k = 0; k < order; ++k)
            for (int i = k + 1; i > 0; --i)
                numerator[i] += highPass ? -numerator[i - 1] : numerator[i - 1];

        // Evaluates both polynomials at the frequency that must have unity gain: a plain sum is z
        // = 1 (0 Hz), an alternating one is z = −1 (Nyquist). Complex poles come in conjugate
        // pairs, so the imaginary parts cancel and the real parts suffice.
        double aAtReference = 0.0, bAtReference = 0.0;
        for (int i = 0; i <= order; ++i)
        {
            const double sign = highPass && (i % 2) != 0 ? -1.0 : 1.0;
            aAtReference += sign * denominator[i].real();
            bAtReference += sign * numerator[i];
        }

        const double scale = aAtReference / bAtReference;
        for (int i = 0; i <= order; ++i)
        {
            d.coefficients[i] = numerator[i] * scale;
            // For order 3 the numerator fills entries 0 to 3 and the denominator 4 to 7, eight in
            // all.
            d.coefficients[order + 1 + i] = denominator[i].real();
        }
        d.numCoefficients = 2 * order + 2;
    }

    bool designButterworth (IIRFilterDesc& d)
    {
        if (Backend::currentKind() < 0)
            return true; // no back end chosen: nothing changes

        const bool highPass = d.type == 1;
        const int maxDirectOrder = IIRFilterDesc::kMaxCoefficients / 2 - 1;

        // Tested before anything is written, so a refused order leaves the descriptor intact. The
        // biquad form has no upper limit because it stores a single section however many times
        // that is repeated.
        if (d.order < 1 || (!d.biquadForm && d.order > maxDirectOrder))
            return false;

        const double f = limitedFrequency (d.frequency, d.sampleRate);
        clearCoefficients (d);

        if (d.biquadForm)
        {
            // The low-pass raises an odd order; the high-pass rounds its section count down.
            if (!highPass && d.order % 2 != 0)
                ++d.order;

            // Order 5 becomes 6 with three sections as a low-pass, but stays 5 with two sections
            // as a high-pass.
            d.numBiquads = d.order / 2;
            designButterworthOfOrder (d, highPass, f, 2);
        }
        else
        {
            d.numBiquads = 0;
            designButterworthOfOrder (d, highPass, f, d.order);
        }

        return true;
    }

    // Designs types 2 to 7 as one second-order section each. Types 2 to 4 return early and keep
    // the caller's order, from which the engine derives how many times the section repeats; the
    // peaking and shelf types leave the switch and are forced to a single section.
    bool designSection (IIRFilterDesc& d)
    {
        const double fs = d.sampleRate;
        double f = limitedFrequency (d.frequency, fs);
        if (d.type >= 4)
            f = std::max (2.0, f);

        const double q = usableQ (d.q);
        const double w = kTwoPi * f / fs;
        const double s = std::sin (w);
        const double c = std::cos (w);
        // The formulas apply this root twice, so the linear gain is reached in full: a gain of 4
        // gives a = 2, and the peak at the centre is 2 · 2 = 4.
        const double root = std::sqrt (d.gain);
        const double a = root > 0.0 ? root : 0.0; // a negative or NaN gain gives 0

        switch (d.type)
        {
        case 2:
        {
            const double alpha = s / (2.0 * q);
            setSection (d, (1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
            return true;
        }
        case 3:
        {
            const double alpha = s / (2.0 * q);
            setSection (d, (1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
            return true;
        }
        case 4:
        {
            // At the centre the numerator and denominator both reduce to alpha, so the gain there
            // is 1 and repeated sections narrow the band without changing its peak.
            const double alpha = s * 0.5 / q;
            setSection (d, alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);

            if (d.biquadForm)
            {
                // Order 3 becomes 4, which runs as two sections.
                if (d.order % 2 != 0)
                    ++d.order;
                d.numBiquads = d.order / 2;
            }
            return true;
        }
        case 5:
        {
            const double alpha = s * 0.5 / q;
            // The shelves need no such floor, as they never divide by a.
            const double peak = std::max (a, kSmallestPeakingA);
            setSection (d, 1.0 + alpha * peak, -2.0 * c, 1.0 - alpha * peak, 1.0 + alpha / peak, -2.0 * c,
                        1.0 - alpha / peak);
            break;
        }
        case 6:
        {
            const double beta = std::sqrt (a) * s / q;
            setSection (d, a * ((a + 1.0) - (a - 1.0) * c + beta), 2.0 * a * ((a - 1.0) - (a + 1.0) * c),
                        a * ((a + 1.0) - (a - 1.0) * c - beta), (a + 1.0) + (a - 1.0) * c + beta,
                        -2.0 * ((a - 1.0) + (a + 1.0) * c), (a + 1.0) + (a - 1.0) * c - beta);
            break;
        }
        default: // 7
        {
            // Mirrors the low shelf by negating c and then the middle coefficient of each
            // polynomial, which swaps the roles of 0 Hz and Nyquist.
            const double beta = std::sqrt (a) * s / q;
            setSection (d, a * ((a + 1.0) + (a - 1.0) * c + beta), -2.0 * a * ((a - 1.0) + (a + 1.0) * c),
                        a * ((a + 1.0) + (a - 1.0) * c - beta), (a + 1.0) - (a - 1.0) * c + beta,
                        2.0 * ((a - 1.0) - (a + 1.0) * c), (a + 1.0) - (a - 1.0) * c - beta);
            break;
        }
        }

        d.order = 2;
        d.biquadForm = false;
        return true;
    }

    bool designRiaa (IIRFilterDesc& d)
    {
        d.order = 2;
        d.biquadForm = false;
        clearCoefficients (d);
        d.numCoefficients = 6;

        // Dropping the fraction lets a rate such as 44100.5 look for the row of 44100.
        const auto rate = static_cast<long long> (d.sampleRate);

        for (const auto& row : design_tables::kRiaaRows)
        {
            if (row.rate != rate)
                continue;

            const bool playback = d.curve == 1;
            const double* b = playback ? row.playback : row.recording;
            const double* a =
                playback ? design_tables::kRiaaPlaybackDenominator : design_tables::kRiaaRecordingDenominator;
            setSection (d, b[0], b[1], b[2], a[0], a[1], a[2]);
            break;
        }

        return true; // an unlisted rate leaves all six at 0, which no filter loads
    }

    bool designAntiAliasing (IIRFilterDesc& d)
    {
        const double r = d.frequency;
        // Here the frequency is a ratio, and x is the cut-off as a fraction of the rate. A ratio
        // and its reciprocal give the same filter: 2 and 0.5 both give 0.25. The floor of 0.001
        // also covers zero and negative ratios, keeping the tangent above 0.
        const double x = std::max (r > 1.0 ? 0.5 / r : 0.5 * r, 0.001);
        const double k = 1.0 / std::tan (kPi * x);
        const double n = 1.0 / (1.0 + kSqrt2 * k + k * k);

        d.order = 2;
        d.biquadForm = false;
        setSection (d, n, 2.0 * n, n, 1.0, 2.0 * n * (1.0 - k * k), n * (1.0 - kSqrt2 * k + k * k));
        return true;
    }

    bool designEqualLoudness (IIRFilterDesc& d)
    {
        const bool yuleWalker = d.type == 10;
        d.order = yuleWalker ? 10 : 2;
        d.biquadForm = !yuleWalker;
        if (!yuleWalker)
            d.numBiquads = 1;

        // 88,200 Hz has no row: it is refused like any other rate outside the tables.
        if (yuleWalker)
        {
            for (const auto& row : design_tables::kYuleRows)
            {
                // The rate must match exactly; unlike the RIAA lookup, no fraction is dropped.
                if (row.rate != d.sampleRate)
                    continue;

                std::copy (std::begin (row.b), std::end (row.b), d.coefficients);
                // Eleven numerator terms fill entries 0 to 10, so a0 sits at 11. The total of 22
                // is 2 · 10 + 2, by which the engine recognises the direct form.
                std::copy (std::begin (row.a), std::end (row.a), d.coefficients + 11);
                d.numCoefficients = 22;
                return true;
            }
            return false;
        }

        for (const auto& row : design_tables::kButterRows)
        {
            if (row.rate != d.sampleRate)
                continue;

            // The numerator g, −2g, g is a double zero at 0 Hz, which makes this a high-pass.
            setSection (d, row.g, -2.0 * row.g, row.g, 1.0, row.a1, row.a2);
            return true;
        }
        return false;
    }

} // namespace

bool IIRFilterDesc::computeCoefficients (IIRFilterFactory&, IIRFilterDesc& d)
{
    const bool knownType = d.type >= 0 && d.type <= 11;

    // Comes before the rate test, so an unknown type is cleared whatever its rate. The order of −1
    // makes the engine refuse the descriptor.
    if (!knownType)
    {
        clearCoefficients (d);
        d.order = -1;
        return false;
    }

    // Every design but the anti-aliasing one divides by the rate: without a usable one nothing changes.
    if (d.type != 9 && !(d.sampleRate > 0.0))
        return false;

    switch (d.type)
    {
    case 0:
    case 1:
        return designButterworth (d);
    case 8:
        return designRiaa (d);
    case 9:
        return designAntiAliasing (d);
    case 10:
    case 11:
        return designEqualLoudness (d);
    default:
        return designSection (d);
    }
}

} // namespace brx
