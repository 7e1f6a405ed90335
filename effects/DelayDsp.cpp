/*
 * Presents the delay block as a named effect, giving its parameters their names and starting mix
 * and printing their values with units.
 */
#include "effects/DelayDsp.h"

#include "effects/BlockTexts.h"
#include "effects/DelayBlock.h"

namespace xfx
{

DelayDsp::DelayDsp (DspConfig configuration) : Dsp (DelayBlock::descriptor(), configuration)
{
    setName ("Delay");
    // Replaces the block's own default of 0; at 0.5 both dry and wet play at full gain.
    setParameter (0, 0.5f);
    setParameterName (0, "WetDry");
    setParameterName (2, "Time");
    setParameterName (4, "LowPassFrequency");
    setParameterName (6, "TimeEnvelop");
    setParameterName (7, "BandPassWetDry");
    setParameterName (8, "BandPassFrequency");
    setParameterName (9, "BandPassQ");
    setParameterKind (2, 6);
    hideParameter (1);
}

void DelayDsp::formatValue (int index, char* text, int size, float value) const
{
    // The cases use the block's real indices, so the conversion must come before the switch.
    toRealIndex (index);
    const double v = value;
    switch (index)
    {
    case 0:
    case 3:
    case 7:
        // Stored as a fraction and shown as a percentage: 0.7 prints as 70.00%.
        printValue (text, size, "%3.2f%%", 100.0 * v);
        break;
    case 2:
    case 6:
        printValue (text, size, "%5.0fms", v);
        break;
    case 4:
    case 8:
        printValue (text, size, "%5.2fHz", v);
        break;
    case 5:
    case 9:
        printValue (text, size, "%1.2f", v);
        break;
    default:
        printValue (text, size, "%5.2f", 100.0 * v);
        break;
    }
}

} // namespace xfx
