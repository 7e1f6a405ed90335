#pragma once

#include "librarywindows/PackArtworkComponent.h"
#include "librarywindows/TempoTextFilter.h"

#include "library/sqlite/Database.h"

#include "foundation/vice/OwnedPopupMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace samples
{
class Database;
class SamplePack;
} // namespace samples

namespace torvane_engine
{

/** The pack details dialog: edits one pack in place (name, tempo, key, quantize values, descriptions,
    artwork and, in the extended form, its credits) through the pack's row object, at once or by its
    deferred save, and manages the pack's sessions: the list marks the default one, "+" adds a session of a
    chosen size, and each row deletes, duplicates or resizes its session. The list follows the session
    table, also when other threads write it. An id that names no pack gives an empty 640 × 480 dialog.

    Children carry component ids for tests and skins: "nameLabel", "tempoLabel", "keyBox", "quantizeBox",
    "drumQuantizeBox", "shortDescriptionEditor", "longDescriptionEditor", "sessionList", "addButton",
    "artwork", "userPackToggle", and each credit editor the credit's title ("Author" ...). Message thread
    (the table notice: any thread). */
class PackDetails : public juce::Component,
                    public juce::Label::Listener,
                    public juce::Button::Listener,
                    public juce::TextEditor::Listener,
                    public juce::ComboBox::Listener,
                    public juce::ListBoxModel,
                    public sqlite_wrapper::Database::TableListener,
                    public juce::AsyncUpdater
{
public:
    /** Chooses a new artwork image; a file that does not exist cancels. */
    using ArtworkChooser = std::function<juce::File()>;

    /** The dialog of the pack whose id the text holds (a text that is no whole number names none), in the
        extended form when asked; 960 × 480 extended with a pack, else 640 × 480. */
    PackDetails (const juce::String& packIdText, bool extended);

    /** Writes the fields whose text differs from the pack's, stops listening to every child and the table,
       then lets the pack's row object write its pending save. */
    ~PackDetails() override;

    /** Draws nothing. */
    void paint (juce::Graphics&) override {}
    /** Lays the children out. */
    void resized() override;
    /** Refreshes the session list. */
    void handleAsyncUpdate() override;

    /** Stores a new name (made unique) or tempo at once. */
    void labelTextChanged (juce::Label* label) override;
    /** The tempo's editor goes through the tempo filter while shown. */
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    /** Stops filtering the tempo's editor. */
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;
    /** "+" shows the menu of new sessions; the user pack toggle stores "isUser". */
    void buttonClicked (juce::Button* button) override;
    /** Stores the field of the editor (deferred save). */
    void textEditorFocusLost (juce::TextEditor& editor) override;
    /** Stores the quantize values at once and the key by the deferred save. */
    void comboBoxChanged (juce::ComboBox* box) override;

    /** The pack's session count, 0 without a pack. */
    int getNumRows() override;
    /** Draws nothing: the rows are components. */
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    /** A session row showing the pack's session at the index, or an empty one. */
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    /** Triggers the list's refresh on the message thread. Any thread. */
    void tableChanged (int operation, const juce::String& databaseName, const juce::String& tableName,
                       juce::int64 rowId) override;

    /** The "+" menu of new sessions. */
    juce::PopupMenu makeAddMenu() const;

    /** Adds a session of the item's size (columns × 65536 + rows) and refreshes the list; 0 does nothing. */
    void addMenuItemChosen (int itemId);

    /** Asks for a new artwork (the chooser, else a file chooser) and stores and shows it. The file chooser
        returns at once and runs no modal loop of its own: it goes with the dialog, choosing nothing. */
    void chooseArtwork();

    /** Replaces the artwork's file chooser (tests). */
    void setArtworkChooser (ArtworkChooser chooser) { artworkChooser = std::move (chooser); }

    /** The dialog's pack row object, null when the id names no pack. */
    samples::SamplePack* getPack() const noexcept { return pack.get(); }

    /** True in the extended form. */
    bool isExtended() const noexcept { return extended; }

private:
    void listenToChildren (bool listen);
    void loadArtwork();
    void storeEditor (juce::TextEditor& editor);
    juce::String storedText (const juce::TextEditor& editor) const;

    std::unique_ptr<samples::SamplePack> pack;
    const bool extended;
    PackArtworkComponent artwork;
    juce::Label nameLabel, tempoLabel, tempoTitleLabel;
    juce::ComboBox keyBox;
    juce::Label keyTitleLabel;
    juce::ComboBox quantizeBox;
    juce::Label quantizeTitleLabel;
    juce::ComboBox drumQuantizeBox;
    juce::Label drumQuantizeTitleLabel;
    juce::Label descriptionLabel;
    juce::TextEditor shortDescriptionEditor;
    juce::Label longDescriptionLabel;
    juce::TextEditor longDescriptionEditor;
    TempoTextFilter tempoEditor;
    std::array<juce::Label, 8> creditTitles;
    std::array<juce::TextEditor, 8> creditEditors;
    juce::Label userPackLabel;
    juce::ToggleButton userPackToggle;
    juce::ListBox sessionList;
    juce::TextButton addButton;

    samples::Database* listenedDatabase = nullptr;
    ArtworkChooser artworkChooser;
    std::unique_ptr<juce::FileChooser> fileChooser;
    vice::OwnedPopupMenu addMenu;
    void artworkChosen (const juce::File& chosen);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackDetails)
};

} // namespace torvane_engine
