/*
 * Gives the cascaded high-pass block its names and its value texts. The constructor sets names by
 * the block's own parameter numbers, and formatValue converts its index before choosing a format.
 */
#include "effects/HiPassDsp.h"

#include "effects/BlockTexts.h"
#include "effects/CascadedHighPass.h"

namespace xfx
{

HiPassDsp::HiPassDsp (DspConfig configuration) : Dsp (CascadedHighPass::descriptor(), configuration)
{
    setName ("HighPass");
    setParameter (0, 1.0f);
    setParameterName (0, "WetDry");
    setParameterName (2, "Frequency");
    setParameterName (3, "Resonance");
    hideParameter (1);
}

void HiPassDsp::formatValue (int index, char* text, int size, float value) const
{
    toRealIndex (index);
    const double v = value;
    switch (index)
    {
    case 0:
        // The value is a fraction: 0.5 prints as "50.00%".
        printValue (text, size, "%3.2f%%", 100.0 * v);
        break;
    case 2:
        printValue (text, size, "%5.2fHz", v);
        break;
    case 3:
    // Parameter 3 is the resonance, printed as a plain number.
    case 5:
        printValue (text, size, "%3.2f", v);
        break;
    case 4:
        printValue (text, size, "%d", truncatedValue (value));
        break;
    default:
        printValue (text, size, "%5.2f", 100.0 * v);
        break;
    }
}

} // namespace xfx
