/*
 * Holds a controller's info and mappings in memory and writes changes to its file after a delay.
 * Edits go through scheduleSave, which marks the document changed and restarts a timer; when this
 * fires, the document is saved once. Replacing the info quietly or the mappings as a whole
 * bypasses that path, so neither causes a save by itself.
 */
#include "control/ControllerDocument.h"

namespace control
{

namespace
{
    constexpr int saveDelayMilliseconds = 1000;

    std::unique_ptr<juce::XmlElement> emptyMappings()
    {
        auto element = std::make_unique<juce::XmlElement> ("mappings");
        element->createNewChildElement ("input-mappings");
        element->createNewChildElement ("output-mappings");
        return element;
    }
} // namespace

ControllerDocument::ControllerDocument()
    : juce::FileBasedDocument ("mappings", "*.mappings;*.mappings.xml", "Import Mapping", "Export Mapping"),
      info (std::make_unique<ControllerInfo>()), mappings (emptyMappings())
{
}

ControllerDocument::~ControllerDocument()
{
    stopTimer();
}

void ControllerDocument::scheduleSave()
{
    // A read-only document is never marked changed, though the caller has already replaced the
    // data in memory.
    if (isReadOnly())
        return;

    changed();
    // Starting a running timer begins the delay again: edits at 0 and 600 ms lead to one save at
    // 1600 ms.
    startTimer (saveDelayMilliseconds);
}

void ControllerDocument::setInfo (const ControllerInfo& newInfo)
{
    info = std::make_unique<ControllerInfo> (newInfo);
    scheduleSave();
}

void ControllerDocument::replaceInfoQuietly (const ControllerInfo& newInfo)
{
    info = std::make_unique<ControllerInfo> (newInfo);
}

void ControllerDocument::setMappings (const juce::XmlElement& newMappings)
{
    mappings = std::make_unique<juce::XmlElement> (newMappings);
}

void ControllerDocument::replaceChild (const juce::String& name, const juce::XmlElement& element,
                                       bool markChanged)
{
    auto copy = std::make_unique<juce::XmlElement> (element);

    // The mappings element takes ownership of the released copy, and replacing deletes the old
    // child, so pointers to that child become invalid.
    if (auto* existing = mappings->getChildByName (name))
        mappings->replaceChildElement (existing, copy.release());
    else
        mappings->addChildElement (copy.release());

    if (markChanged)
        scheduleSave();
}

void ControllerDocument::setInputMappings (const juce::XmlElement& element, bool markChanged)
{
    replaceChild ("input-mappings", element, markChanged);
}

void ControllerDocument::setOutputMappings (const juce::XmlElement& element, bool markChanged)
{
    replaceChild ("output-mappings", element, markChanged);
}

void ControllerDocument::flushPendingSave()
{
    // The arguments mean that no file is asked for when none is set, but a failure is shown to the
    // user.
    if (hasChangedSinceSaved())
        save (false, true);

    // Stopping after the save makes the repeating timer fire once per batch of edits, even if
    // saving failed.
    stopTimer();
}

void ControllerDocument::saveIfChanged()
{
    if (hasChangedSinceSaved())
        save (false, true);
}

void ControllerDocument::finishPendingSave()
{
    // Must be read before the timer is stopped, since stopping clears it. Unlike saveIfChanged,
    // this saves only when a delayed save was waiting, and shows no message on failure.
    const bool pending = isTimerRunning();
    stopTimer();

    if (pending && hasChangedSinceSaved())
        save (false, false);
}

void ControllerDocument::timerCallback()
{
    flushPendingSave();
}

juce::String ControllerDocument::describePlace()
{
    auto place = getDocumentTitle();
    if (getFile() != juce::File())
        place << " (" << getFile().getFullPathName() << ")";
    return place;
}

} // namespace control
