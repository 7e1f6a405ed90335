/*
 * Runs a loaded descriptor over one channel in place. setDescriptor validates it, picks between
 * repeated sections and one direct form, and stores coefficients already divided by a0; process
 * then follows that choice. Input and output history lives on between calls, so consecutive blocks
 * join without a break until a reset or a change of structure.
 */
#include "effects/IIRFilterGeneric.h"

#include <algorithm>
#include <cmath>

namespace brx
{
namespace
{

    constexpr double kFlush = 1e-8;

    float flushed (double y) noexcept
    {
        // Rounds to float before testing, so the value compared is the one that is output and fed
        // back. A fading tail therefore reaches exact zero, which isAtRest looks for.
        const auto rounded = static_cast<float> (y);
        return rounded >= -kFlush && rounded <= kFlush ? 0.0f : rounded;
    }

} // namespace

void IIRFilter::clearCoefficients() noexcept
{
    std::fill (std::begin (coefficients), std::end (coefficients), 0.0);
}

void IIRFilterGeneric::reset() noexcept
{
    std::fill (sections.begin(), sections.end(), Section{});
    std::fill (std::begin (inputs), std::end (inputs), 0.0);
    std::fill (std::begin (outputs), std::end (outputs), 0.0);
}

void IIRFilterGeneric::setDescriptor (const IIRFilterDesc& d)
{
    if (d.order < 1 || d.numCoefficients < 0 || d.numCoefficients > IIRFilterDesc::kMaxCoefficients)
        return;

    // Order 10 with 22 coefficients is direct, with a0 at 11. Order 2 with 6 fits the same formula
    // but runs as one section, with a0 at 3; order 4 with 6 runs as two sections.
    const bool direct = d.numCoefficients == 2 * d.order + 2 && d.order != 2;
    const int a0Index = direct ? d.order + 1 : 3;
    const bool hasA0 = d.numCoefficients > a0Index;

    // An unlisted-rate RIAA design (all zeros) or any non-finite value would poison the memory for good.
    for (int i = 0; i < d.numCoefficients; ++i)
        if (!std::isfinite (d.coefficients[i]))
            return;
    if (hasA0 && d.coefficients[a0Index] == 0.0)
        return;

    const int newDirectOrder = direct ? d.order : 0;
    const auto newSections = static_cast<std::size_t> (direct ? 0 : d.order / 2);

    // An unchanged structure skips this, so new coefficients take over with the signal history
    // kept.
    if (newDirectOrder != directOrder || newSections != sections.size())
    {
        release();
        sections.assign (newSections, Section{});
        // Must follow release, which sets the direct order to 0.
        directOrder = newDirectOrder;
        reset();
    }

    order = d.order;
    numCoefficients = d.numCoefficients;
    clearCoefficients();
    std::copy (d.coefficients, d.coefficients + d.numCoefficients, coefficients);

    if (hasA0 && d.numCoefficients >= 4)
    {
        const double a0 = coefficients[a0Index];
        // a0 itself stays undivided; neither processing loop reads it.
        for (int i = 0; i < numCoefficients; ++i)
            if (i != a0Index)
                coefficients[i] /= a0;
    }

    ready = true;
}

bool IIRFilterGeneric::isAtRest() const noexcept
{
    if (!ready || bypassed)
        return true;
    const auto zero = [] (double v) { return v == 0.0; };
    // Only the first directOrder history entries are in use.
    if (directOrder > 0)
        return std::all_of (inputs, inputs + directOrder, zero) &&
               std::all_of (outputs, outputs + directOrder, zero);
    return std::all_of (sections.begin(), sections.end(),
                        [] (const Section& s)
                        { return s.x1 == 0.0f && s.x2 == 0.0f && s.y1 == 0.0f && s.y2 == 0.0f; });
}

void IIRFilterGeneric::release() noexcept
{
    // The order and the coefficients stay stored; a new load is needed before process does
    // anything.
    ready = false;
    sections.clear();
    directOrder = 0;
}

void IIRFilterGeneric::process (float* data, int32_t n) noexcept
{
    if (!ready || bypassed || n <= 0)
        return;

    if (directOrder > 0)
        processDirectForm (data, n);
    else if (!sections.empty())
        processSections (data, n);
}

void IIRFilterGeneric::processSections (float* data, int32_t n) noexcept
{
    const double b0 = coefficients[0], b1 = coefficients[1], b2 = coefficients[2];
    const double a1 = coefficients[4], a2 = coefficients[5];

    // Each section filters the whole block before the next one starts, taking the previous
    // section's output as its input.
    for (auto& s : sections)
    {
        float x1 = s.x1, x2 = s.x2, y1 = s.y1, y2 = s.y2;

        for (int32_t i = 0; i < n; ++i)
        {
            const float x = data[i];
            const double y = ((b0 * x + b1 * x1) + b2 * x2) - a1 * y1 - a2 * y2;
            const float out = flushed (y);
            // The older value moves first, or x1 and y1 would be lost before being copied.
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = out;
            data[i] = out;
        }

        s = Section{x1, x2, y1, y2};
    }
}

void IIRFilterGeneric::processDirectForm (float* data, int32_t n) noexcept
{
    const int m = directOrder;
    const double* b = coefficients;
    // Points at a0, so a[k] pairs with the output k samples back.
    const double* a = coefficients + m + 1;

    for (int32_t i = 0; i < n; ++i)
    {
        const double x = data[i];
        double y = b[0] * x;
        for (int k = 1; k <= m; ++k)
            y += b[k] * inputs[k - 1] - a[k] * outputs[k - 1];

        const float out = flushed (y);

        // Shifts from the oldest entry down, so each value is copied before it is overwritten;
        // slot 0 is then free for the new sample.
        for (int k = m - 1; k > 0; --k)
        {
            inputs[k] = inputs[k - 1];
            outputs[k] = outputs[k - 1];
        }
        inputs[0] = x;
        outputs[0] = out;
        data[i] = out;
    }
}

} // namespace brx
