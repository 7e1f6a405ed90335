/*
 * Configures a low-pass effect on top of LadderLowPass's descriptor and turns its parameter values
 * into display text, with the format chosen by parameter index.
 */
#include "effects/LowPassDsp.h"

#include "effects/BlockTexts.h"
#include "effects/LadderLowPass.h"

namespace xfx
{

LowPassDsp::LowPassDsp (DspConfig configuration) : Dsp (LadderLowPass::descriptor(), configuration)
{
    setName ("LowPass");
    setParameter (0, 0.5f);
    setParameterName (2, "Freq");
    setParameterName (3, "Rez");
    setParameterName (4, "Sat Color");
    hideParameter (1);
}

void LowPassDsp::formatValue (int index, char* text, int size, float value) const
{
    toRealIndex (index);
    const double v = value;
    switch (index)
    {
    case 0:
    case 4:
    case 5:
        printValue (text, size, "%3.2f%%", 100.0 * v);
        break;
    case 2:
        printValue (text, size, "%0.5fHz", v);
        break;
    case 3:
        // Scaled by 100 like the percentages but shown without a sign: 0.5 reads 50.000 here and
        // 50.00% for index 0.
        printValue (text, size, "%0.3f", 100.0 * v);
        break;
    default:
        printValue (text, size, "%5.2f", 100.0 * v);
        break;
    }
}

} // namespace xfx
