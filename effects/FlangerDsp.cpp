/*
 * Wraps the flanger block's descriptor in a Dsp: the constructor sets a starting level of 0.5,
 * renames five parameters and hides the unused one, and formatValue turns a value into text.
 */
#include "effects/FlangerDsp.h"

#include "effects/BlockTexts.h"
#include "effects/FlangerBlock.h"

namespace xfx
{

FlangerDsp::FlangerDsp (DspConfig configuration) : Dsp (FlangerBlock::descriptor(), configuration)
{
    setName ("Flanger");
    setParameter (0, 0.5f);
    setParameterName (0, "Level");
    setParameterName (2, "Time");
    setParameterName (3, "Sweep");
    setParameterName (4, "Feedback");
    setParameterName (7, "Speed");
    hideParameter (1);
}

void FlangerDsp::formatValue (int index, char* text, int size, float value) const
{
    // The cases below use the block's real indices, which count the hidden parameter 1.
    toRealIndex (index);
    const double v = value;
    static const char* const kLfoNames[5] = {"SINUS", "TRIANGLE", "SAWTOOTH", "SQUARE", "RANDOM"};
    switch (index)
    {
    case 0:
    case 6:
        printValue (text, size, "%3.2f%%", 100.0 * v);
        break;
    case 2:
        printValue (text, size, "%5.2fms", v);
        break;
    case 4:
        printValue (text, size, "%3.2f%%", v);
        break;
    case 5:
    {
        const int lfo = truncatedValue (value);
        printValue (text, size, "%s", lfo >= 1 && lfo <= 5 ? kLfoNames[lfo - 1] : "UNKOWN");
        break;
    }
    case 7:
        // The value is a period in ms but prints as a rate: 5000 gives 0.20 Hz. A period of 0 has
        // a fixed text, which avoids dividing by zero.
        if (value == 0.0f)
            printValue (text, size, "%s", "0.00Hz");
        else
            printValue (text, size, "%5.2fHz", 1.0 / (0.001 * v));
        break;
    default:
        printValue (text, size, "%5.2f", 100.0 * v);
        break;
    }
}

} // namespace xfx
