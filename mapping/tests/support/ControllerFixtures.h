/*
 * Builds minimal read-only MIDI controllers for list tests: plain() hands one out in a counted
 * reference, and a ChangeCounter tallies what a list reports to it.
 */
#pragma once

#include "control/Controller.h"
#include "control/XmlControllerDocument.h"
#include "mapping/controllers/ControllerListBase.h"

#include "foundation/core/Ref.h"

namespace controller_testing
{

/** A controller of a document without a file, with the given id, model and maker. */
class PlainController : public virtual control::Controller
{
public:
    PlainController (uint32_t id, const juce::String& model = {}, const juce::String& maker = {})
        : document (control::midiController)
    {
        document.setId (id);
        control::ControllerInfo info;
        info.setPropertyValue (control::ControllerInfo::model, model);
        info.setPropertyValue (control::ControllerInfo::manufacturer, maker);
        document.setInfo (info);
        // Comes last, so the document starts out unchanged whatever the setters above did to the
        // flag.
        document.setChangedFlag (false);
    }

    // Points into this controller, so the pointer is good only while the controller lives.
    control::ControllerDocument* getDocument() override { return &document; }
    bool isReadOnly() const override { return true; }
    void paintIcon (juce::Graphics&, const juce::Rectangle<int>&) override {}

private:
    control::XmlControllerDocument document;
};

inline core::Ref<control::Controller> plain (uint32_t id, const juce::String& model = {},
                                             const juce::String& maker = {})
{
    return core::Ref<control::Controller> (new PlainController (id, model, maker));
}

/** Counts the notifications of a list. */
class ChangeCounter : public control::ControllerListBaseListener
{
public:
    // Ignores which list called: one counter listening to two lists gives their sum, and the count
    // never resets itself.
    void controllerListChanged (const control::ControllerListBase*) override { ++count; }
    int count = 0;
};

} // namespace controller_testing
