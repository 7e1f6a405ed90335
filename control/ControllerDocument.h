#pragma once

#include "control/ControllerInfo.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdint>
#include <memory>

namespace control
{

/** One controller's document: its 32-bit id, its descriptive record and its mappings (an element
    "mappings" holding "input-mappings" and "output-mappings", opaque here). A writable document writes
    every change to its file 1000 ms after the last one, and a change still pending when it is destroyed.
    Message thread. */
class ControllerDocument : public juce::FileBasedDocument, private juce::Timer
{
public:
    /** Stops the save timer; the concrete document saves what is pending before it goes. */
    ~ControllerDocument() override;

    /** The id. */
    uint32_t getId() const noexcept { return id; }

    /** Stores the id; marks nothing and saves nothing. */
    void setId (uint32_t newId) noexcept { id = newId; }

    /** The owned record. */
    const ControllerInfo& getInfo() const noexcept { return *info; }

    /** Replaces the record by a copy; a writable document is then saved 1000 ms later. */
    void setInfo (const ControllerInfo& newInfo);

    /** The owned element "mappings". */
    const juce::XmlElement& getMappings() const noexcept { return *mappings; }

    /** Replaces the element "mappings" by a copy; marks nothing and saves nothing. */
    void setMappings (const juce::XmlElement& newMappings);

    /** Writes the document as it is to another file, leaving its own file, its changed mark and its pending
        save as they were (an export). */
    juce::Result writeCopyTo (const juce::File& file) { return saveDocument (file); }

    /** The child "input-mappings", or null. */
    const juce::XmlElement* getInputMappings() const { return mappings->getChildByName ("input-mappings"); }

    /** The child "output-mappings", or null. */
    const juce::XmlElement* getOutputMappings() const { return mappings->getChildByName ("output-mappings"); }

    /** Replaces "input-mappings" by a copy; with markChanged a writable document is saved 1000 ms after
        the last such change. */
    void setInputMappings (const juce::XmlElement& element, bool markChanged);

    /** Replaces "output-mappings" by a copy, as setInputMappings does. */
    void setOutputMappings (const juce::XmlElement& element, bool markChanged);

    /** Saves a pending change now (with the framework's failure message) and stops the timer. */
    virtual void flushPendingSave();

    /** Saves a pending change now, leaving the timer alone. */
    void saveIfChanged();

    /** The document's kind (ControllerKind). */
    virtual int getKind() = 0;

    /** Whether the document is never written (a built-in one). */
    virtual bool isReadOnly() const = 0;

    /** Where a report about the document points the user: its title, and its file in brackets when it
        has one. Message thread. */
    juce::String describePlace();

    /** The document's title, as its dialogs name it. Message thread. */
    juce::String getTitle() { return getDocumentTitle(); }

protected:
    ControllerDocument();

    /** Stops the timer and carries out a pending save; concrete documents call it first when destroyed,
        while they can still write themselves. */
    void finishPendingSave();

    /** Replaces the record by a copy without marking a change: a read is not an edit. */
    void replaceInfoQuietly (const ControllerInfo& newInfo);

private:
    void timerCallback() override;
    void replaceChild (const juce::String& name, const juce::XmlElement& element, bool markChanged);
    void scheduleSave();

    uint32_t id = 0;
    std::unique_ptr<ControllerInfo> info;
    std::unique_ptr<juce::XmlElement> mappings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerDocument)
};

} // namespace control
