/*
 * Forwards copy naming, with the caller's isTaken check unchanged, to control::makeCopyName, whose
 * header only this source file includes.
 */
#include "engine/session/LearningMidiSetup.h"

#include "control/CopyName.h"

namespace torvane_engine
{

juce::String LearningMidiSetup::makeCopyName (const juce::String& name,
                                              const std::function<bool (const juce::String&)>& isTaken)
{
    return control::makeCopyName (name, isTaken);
}

} // namespace torvane_engine
