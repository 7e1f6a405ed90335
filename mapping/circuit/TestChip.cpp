/*
 * Builds pairs of like pins and, on any push, hands each input to the output at the same index.
 * The derived chip only registers further pairs, which the inherited loop then covers as well.
 */
#include "mapping/circuit/TestChip.h"

#include "mapping/circuit/ControlActionKindPin.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/NormalPin.h"
#include "mapping/circuit/PolarPin.h"
#include "mapping/circuit/SpartanPin.h"
#include "mapping/circuit/TriggerPin.h"
#include "mapping/circuit/ValueArrayPin.h"

namespace mapping
{

TestChip::TestChip()
{
    addTestPair<TriggerPin> ("trigger", "");
    addTestPair<LogicPin> ("logic", "off");
    addTestPair<NormalPin> ("normal", "0");
    addTestPair<PolarPin> ("polar", "0");
    addTestPair<SpartanPin> ("spartan", "Right on");
    // Elements are split at comma plus blank, so the blanks in this text matter.
    addTestPair<DoubleArrayPin> ("doubles", "[.25, 0, .55, .30]");
}

// The pushed pin is ignored: a push on "logicIn" fires "triggerOut" too.
void TestChip::process (ChipPin*)
{
    for (size_t i = 0; i < testInputs.size(); ++i)
        testOutputs[i]->receive (testInputs[i]);
}

} // namespace mapping

namespace mapped
{

// The base constructor has run by now, so these pairs start at index 6.
TestChip::TestChip()
{
    addTestPair<control::NullaryActionKindPin> ("action", "Trigger");
    addTestPair<control::LogicActionKindPin> ("logicAction", "SetLogic");
    addTestPair<control::NormalActionKindPin> ("normalAction", "SetNormal");
    addTestPair<control::PolarActionKindPin> ("polarAction", "SetPolar");
    addTestPair<control::RealActionKindPin> ("realAction", "SetReal");
}

} // namespace mapped
