#pragma once

#include "librarywindows/GridPreview.h"
#include "librarywindows/TempoTextFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace torvane_engine
{

class CurrentPackSession;

/** The new pack dialog: the name, grid size, tempo, key and quantize values of an empty user pack, and in
    the extended form its credits. Ok writes the pack row with its first session (columns and grids) in one
    transaction and makes the new pack current; Cancel writes nothing. It closes its dialog window.

    Children carry component ids for tests and skins: "preview", "nameLabel", "columnsBox", "rowsBox",
    "tempoLabel", "keyBox", "quantizeBox", "drumQuantizeBox", "okButton", "cancelButton",
    "userPackToggle", and each credit editor the credit's title ("Author" ...). Message thread. */
class NewPackDetails : public juce::Component,
                       public juce::Label::Listener,
                       public juce::Button::Listener,
                       public juce::TextEditor::Listener,
                       public juce::ComboBox::Listener
{
public:
    /** The dialog with the current pack's values as defaults (none without a session), in the extended
        form when asked; 1000 × 480 extended, else 700 × 480. Adds the user's author row when missing. */
    NewPackDetails (bool extended, CurrentPackSession* session);

    /** Stops listening to every child first, so no child reaches a dialog being destroyed. */
    ~NewPackDetails() override;

    /** The name field takes the keyboard focus once shown. */
    void visibilityChanged() override;
    /** The name field takes the keyboard focus. */
    void broughtToFront() override;
    /** Draws nothing. */
    void paint (juce::Graphics&) override {}
    /** Lays the children out. */
    void resized() override;

    /** The name field always shows a name no pack bears. */
    void labelTextChanged (juce::Label* label) override;
    /** The tempo's editor goes through the tempo filter while shown. */
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    /** Stops filtering the tempo's editor. */
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;
    /** Ok saves and closes, Cancel closes. */
    void buttonClicked (juce::Button* button) override;
    /** Does nothing. */
    void textEditorFocusLost (juce::TextEditor&) override {}
    /** The size lists resize the preview. */
    void comboBoxChanged (juce::ComboBox* box) override;

    /** Writes the pack and its first session in one transaction and makes the pack current; the new
        pack's id, or -1 (nothing written, the current pack kept). */
    juce::int64 save();

    /** Hides the enclosing dialog window, which dismisses it; nothing without one. */
    void close();

    /** True in the extended form. */
    bool isExtended() const noexcept { return extended; }

private:
    void listenToChildren (bool listen);

    const bool extended;
    CurrentPackSession* const session;
    GridPreview preview;
    juce::Label nameLabel;
    juce::ComboBox columnsBox, rowsBox;
    juce::Label sizeLabel, timesLabel, tempoLabel, tempoTitleLabel;
    juce::ComboBox keyBox;
    juce::Label keyTitleLabel;
    juce::ComboBox quantizeBox;
    juce::Label quantizeTitleLabel;
    juce::ComboBox drumQuantizeBox;
    juce::Label drumQuantizeTitleLabel;
    TempoTextFilter tempoEditor;
    std::array<juce::Label, 8> creditTitles;
    std::array<juce::TextEditor, 8> creditEditors;
    juce::Label userPackLabel;
    juce::ToggleButton userPackToggle;
    juce::TextButton okButton, cancelButton;

    double defaultQuantize = 4.0, defaultDrumQuantize = 0.125;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewPackDetails)
};

} // namespace torvane_engine
