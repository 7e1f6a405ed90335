#pragma once

#include "mapping/presets/ObjectParameters.h"
#include "mapping/presets/ParameterComponent.h"
#include "mapping/presets/ParameterEditor.h"

#include "foundation/core/Notifier.h"
#include "foundation/vice/HorizontallyCentredLayoutManager.h"
#include "foundation/vice/VerticalLayoutManager.h"

#include <memory>
#include <vector>

namespace mapping
{

class MappingOptionEditor;

/** Hears an option editor's value changes. Message thread only. */
class MappingOptionEditorListener
{
public:
    virtual ~MappingOptionEditorListener() = default;

    /** A value of the editor changed. Message thread only. */
    virtual void optionChanged (const MappingOptionEditor* editor) = 0;
};

/** The panel in which the user sets one option of a mapping preset: a title band over a centred 120 px
    column of labelled widgets. It saves its values as texts under the option's keys, loads them back, and
    tells its listeners of every widget change. Message thread only. */
class MappingOptionEditor : public juce::Component, public ParameterEditorListener
{
public:
    /** An editor with the title and no rows. Message thread only. */
    explicit MappingOptionEditor (const juce::String& title);
    ~MappingOptionEditor() override;

    /** Appends a listener; one already listed is not added twice. Message thread only. */
    void addListener (MappingOptionEditorListener* listener) { listeners.addListener (listener); }

    /** Removes a listener. Message thread only. */
    void removeListener (MappingOptionEditorListener* listener) { listeners.removeListener (listener); }

    /** Sends `optionChanged` to every listener, whichever widget changed. Message thread only. */
    void parameterChanged (const ParameterEditor* editor) override;

    /** Inserts the option's keys with their value texts; keys already in the map keep theirs. Message
        thread only. */
    virtual void saveValues (ObjectParameters& values) = 0;

    /** Sets the widgets from the texts of the option's keys; a widget whose key is missing stays as it is.
        Message thread only. */
    virtual void loadValues (const ObjectParameters& values) = 0;

    /** The option's name drawn in the title band. Message thread only. */
    const juce::String& getTitle() const noexcept { return title; }

    /** The number of rows. Message thread only. */
    int getNumRows() const noexcept { return static_cast<int> (rows.size()); }

    /** The row at the index, or null. Message thread only. */
    ParameterComponent* getRow (int index) const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    /** Takes the widget into a new row under the label text (35 px high, or 25 without a label) and
        listens to it. Message thread only. */
    void addParameterEditor (ParameterEditor* editor, const juce::String& labelText);

private:
    juce::String title;
    vice::VerticalLayoutManager* rowsLayout;
    std::unique_ptr<vice::HorizontallyCentredLayoutManager> columnLayout;
    core::Notifier<MappingOptionEditor, MappingOptionEditorListener> listeners;
    std::vector<std::unique_ptr<ParameterComponent>> rows;

    JUCE_LEAK_DETECTOR (MappingOptionEditor)
};

/** Reads a text the way the C library's atoi does (blanks, a sign, digits) and tells whether the number is
    not zero, without overflowing on long digit runs. Any thread. */
bool readsAsNonZeroInteger (const juce::String& text) noexcept;

} // namespace mapping
