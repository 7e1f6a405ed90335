/*
 * Builds and runs the editing form of one pack. The constructor finds the pack from its id text,
 * fills the fields and then attaches the listeners; after that the listener callbacks write edits
 * into the pack's row object. Sessions travel the other way: a table notice triggers an async
 * update, which reads the sessions again and refreshes the list. The destructor cuts the table
 * notices first, then stores text the fields still hold, then detaches the children. Without a
 * pack the editing callbacks return early and the list has no rows.
 */
#include "librarywindows/PackDetails.h"

#include "librarywindows/PackDetailsSessionRow.h"
#include "librarywindows/PackDialogVocabulary.h"
#include "librarywindows/PackSessionCreation.h"
#include "librarywindows/PackSizeMenu.h"

#include "foundation/vice/FileChoosers.h"
#include "library/Collection.h"
#include "library/Database.h"
#include "library/LibraryEnvironment.h"
#include "library/SamplePack.h"

namespace torvane_engine
{

namespace
{
    // Indexes into creditEditors and creditTitles. The titles and the texts in storedText follow
    // the same order and storeEditor picks its setter by these values, so a new or moved entry has
    // to be changed in all of them, along with the size of both arrays.
    enum PackDetailsCredit
    {
        detailsAuthor,
        detailsCopyright,
        detailsAboutUrl,
        detailsAuthorUrl,
        detailsVideoPreviewUrl,
        detailsAudioPreviewUrl,
        detailsVersion,
        detailsProductId
    };

    constexpr juce::uint32 kPackDetailsPlaceholder = 0xff555555;

    // Null when there is no collection or it has no database, so callers test the result before
    // using it.
    samples::Database* packDetailsLibrary()
    {
        auto* collection = samples::Collection::getInstance();
        return collection != nullptr ? collection->getDatabase() : nullptr;
    }

    // Only digits count, after trimming: " 42 " gives 42, while "-5", "12a" and an empty text give
    // 0.
    juce::int64 packDetailsIdOfText (const juce::String& text)
    {
        const auto trimmed = text.trim();
        return trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789") ? trimmed.getLargeIntValue() : 0;
    }

    void packDetailsStyleDescription (juce::TextEditor& editor, const juce::String& text,
                                      const juce::String& placeholder)
    {
        PackDialogVocabulary::styleEditor (editor);
        editor.setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
        editor.setMultiLine (true, true);
        editor.setReturnKeyStartsNewLine (true);
        // The false keeps the editor from sending a change message for text that comes from the
        // pack itself.
        editor.setText (text, false);
        editor.setTextToShowWhenEmpty (placeholder, juce::Colour (kPackDetailsPlaceholder));
    }
} // namespace

// The list receives this object as its model while members are still being built. That works
// because pack is declared ahead of the list and is already null, so getNumRows answers 0.
PackDetails::PackDetails (const juce::String& packIdText, bool extendedForm)
    : extended (extendedForm), artwork ([this] { chooseArtwork(); }), sessionList ("sessionList", this)
{
    auto* database = packDetailsLibrary();
    // Only an item that was found gets a row object; otherwise pack stays null, which is the sign
    // for "no pack" throughout the class.
    if (database != nullptr)
        if (auto item = database->getSamplePackItem (packDetailsIdOfText (packIdText)))
            pack = std::make_unique<samples::SamplePack> (item);

    artwork.setComponentID ("artwork");
    nameLabel.setComponentID ("nameLabel");
    tempoLabel.setComponentID ("tempoLabel");
    keyBox.setComponentID ("keyBox");
    quantizeBox.setComponentID ("quantizeBox");
    drumQuantizeBox.setComponentID ("drumQuantizeBox");
    shortDescriptionEditor.setComponentID ("shortDescriptionEditor");
    longDescriptionEditor.setComponentID ("longDescriptionEditor");
    sessionList.setComponentID ("sessionList");
    addButton.setComponentID ("addButton");
    userPackToggle.setComponentID ("userPackToggle");
    for (size_t i = 0; i < creditEditors.size(); ++i)
        creditEditors[i].setComponentID (PackDialogVocabulary::creditTitles()[(int)i]);

    sessionList.setRowHeight (38);
    sessionList.setColour (juce::ListBox::backgroundColourId,
                           juce::Colour (PackDialogVocabulary::kEditorBackground));
    sessionList.setColour (juce::ListBox::textColourId, juce::Colours::white);
    sessionList.setColour (juce::ListBox::outlineColourId, juce::Colour (0xffff0000));

    // Used below without a null test: a pack can only have come from this collection's database,
    // so a non-null pack implies a collection.
    auto* collection = samples::Collection::getInstance();
    if (pack != nullptr)
    {
        nameLabel.setText (pack->getName(), juce::dontSendNotification);
        nameLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // A single click opens the name for editing, and losing the focus keeps the typed text
        // instead of discarding it.
        nameLabel.setEditable (true, false, false);

        tempoTitleLabel.setText ("BPM: ", juce::dontSendNotification);
        PackDialogVocabulary::styleValueLabel (tempoLabel);
        tempoLabel.setText (PackDialogVocabulary::formatNumber (pack->getBpm()), juce::dontSendNotification);

        keyTitleLabel.setText ("Key: ", juce::dontSendNotification);
        PackDialogVocabulary::styleList (keyBox);
        PackDialogVocabulary::fillKeyBox (keyBox, collection->getKeyName (pack->getKeyId()));

        quantizeTitleLabel.setText ("Quantize: ", juce::dontSendNotification);
        PackDialogVocabulary::styleList (quantizeBox);
        PackDialogVocabulary::fillQuantizeBox (quantizeBox, PackDialogVocabulary::kQuantizeItems,
                                               pack->getQuantize());

        drumQuantizeTitleLabel.setText ("Drum quantize: ", juce::dontSendNotification);
        PackDialogVocabulary::styleList (drumQuantizeBox);
        PackDialogVocabulary::fillQuantizeBox (drumQuantizeBox, PackDialogVocabulary::kDrumQuantizeItems,
                                               pack->getDrumQuantize());

        descriptionLabel.setText (TRANS ("Description"), juce::dontSendNotification);
        packDetailsStyleDescription (shortDescriptionEditor, pack->getShortDescription(),
                                     TRANS ("Short description"));
        longDescriptionLabel.setText (TRANS ("Long description"), juce::dontSendNotification);
        packDetailsStyleDescription (longDescriptionEditor, pack->getLongDescription(),
                                     TRANS ("Long description"));

        addButton.setButtonText ("+");
        loadArtwork();
    }

    for (auto* child : std::initializer_list<juce::Component*>{
             &sessionList, &addButton, &artwork, &nameLabel, &tempoLabel, &tempoTitleLabel, &keyBox,
             &keyTitleLabel, &quantizeBox, &quantizeTitleLabel, &descriptionLabel, &shortDescriptionEditor,
             &longDescriptionLabel, &longDescriptionEditor})
        addAndMakeVisible (child);
    // The drum row is a child in either case and only its visibility follows the setting.
    // resized() asks for the same setting, because the extra row needs a smaller row height.
    const auto drumming = samples::LibraryEnvironment::isEnabled ("Drumming");
    addChildComponent (drumQuantizeBox);
    addChildComponent (drumQuantizeTitleLabel);
    drumQuantizeBox.setVisible (drumming);
    drumQuantizeTitleLabel.setVisible (drumming);

    // The credits and the user pack toggle are added hidden in both forms; the block for the
    // extended form shows them.
    for (size_t i = 0; i < creditEditors.size(); ++i)
    {
        addChildComponent (creditTitles[i]);
        addChildComponent (creditEditors[i]);
    }
    addChildComponent (userPackLabel);
    addChildComponent (userPackToggle);

    // The test for a pack is needed as well as the form, since storedText and isUser() read
    // through the pointer.
    if (extended && pack != nullptr)
    {
        for (size_t i = 0; i < creditEditors.size(); ++i)
        {
            creditTitles[i].setText (TRANS (PackDialogVocabulary::creditTitles()[(int)i]),
                                     juce::dontSendNotification);
            PackDialogVocabulary::styleEditor (creditEditors[i]);
            // Filled through storedText, which the destructor also compares with, so a field
            // nobody touched counts as unchanged there.
            creditEditors[i].setText (storedText (creditEditors[i]), false);
            creditTitles[i].setVisible (true);
            creditEditors[i].setVisible (true);
        }
        userPackLabel.setText (TRANS ("User pack"), juce::dontSendNotification);
        userPackToggle.setToggleState (pack->isUser(), juce::dontSendNotification);
        userPackLabel.setVisible (true);
        userPackToggle.setVisible (true);
    }

    // Attached after the fields are filled, so a message sent during the filling finds no listener
    // that would write the value back to the pack.
    if (pack != nullptr)
        listenToChildren (true);
    // This runs resized(), which measures the drum quantize title, so the texts have to be set
    // before it.
    setSize (extended && pack != nullptr ? 960 : 640, 480);

    if (database != nullptr && pack != nullptr)
    {
        // Remembered so that the destructor unsubscribes from this very database instead of asking
        // the collection again.
        listenedDatabase = database;
        database->addTableListener ("sampleSessions", this);
    }
    sessionList.updateContent();
}

PackDetails::~PackDetails()
{
    // Unsubscribing comes before the cancel: a notice arriving between the two in the other order
    // would trigger a new update.
    if (listenedDatabase != nullptr)
        listenedDatabase->removeTableListener ("sampleSessions", this);
    cancelPendingUpdate();

    // A field whose text differs from the pack's is written now: its focus loss would come from its own
    // destruction, when this dialog is no longer whole, or is still waiting in the message queue.
    if (pack != nullptr)
    {
        for (auto* editor : {&shortDescriptionEditor, &longDescriptionEditor})
            if (editor->getText() != storedText (*editor))
                storeEditor (*editor);
        // In the plain form the credit editors were never filled. Without this test their empty
        // texts would differ from the stored credits and overwrite them.
        if (extended)
            for (auto& editor : creditEditors)
                if (editor.getText() != storedText (editor))
                    storeEditor (editor);
        // Detached after the last writes and before the members are destroyed, so a dying child
        // cannot call back into this object.
        listenToChildren (false);
    }
    // The list outlives this body by a little, as a member; without a model it has no dialog left
    // to ask for rows.
    sessionList.setModel (nullptr);
}

// Attaching and detaching share one list of children, so a child added here is covered on both
// sides. The artwork is absent because it reports through its own click handler.
void PackDetails::listenToChildren (bool listen)
{
    for (auto* label : {&nameLabel, &tempoLabel})
        listen ? label->addListener (this) : label->removeListener (this);
    for (auto* box : {&keyBox, &quantizeBox, &drumQuantizeBox})
        listen ? box->addListener (this) : box->removeListener (this);
    for (auto* editor : {&shortDescriptionEditor, &longDescriptionEditor})
        listen ? editor->addListener (this) : editor->removeListener (this);
    // The element type is spelled out because a text button and a toggle button pointer have no
    // common type to deduce from a bare braced list.
    for (auto* button : std::initializer_list<juce::Button*>{&addButton, &userPackToggle})
        listen ? button->addListener (this) : button->removeListener (this);
    if (extended)
        for (auto& editor : creditEditors)
            listen ? editor.addListener (this) : editor.removeListener (this);
}

// Places the children in a left part of session list, artwork, value rows and descriptions, with a
// credits column to its right in the extended form. The offsets leave margins of 20: at height 480
// with rows of 35 the session list spans 20 to 405 and the add button 425 to 460.
void PackDetails::resized()
{
    const auto width = getWidth(), height = getHeight();
    // Five rows of 28 or four of 35 both make 140, the height of the artwork, so the last value
    // row ends level with its lower edge at 160.
    const auto h = samples::LibraryEnvironment::isEnabled ("Drumming") ? 28 : 35;
    // At 960 wide this gives 640, the width of the plain dialog, so the left part looks the same
    // in both forms.
    const auto mainWidth = extended ? width * 4 / 6 : width;

    sessionList.setBounds (20, 20, 120, height - 60 - h);
    addButton.setBounds (20, sessionList.getBottom() + 20, 120, h);
    artwork.setBounds (sessionList.getRight() + 20, 20, 140, 140);

    const auto x1 = artwork.getRight() + 20;
    // All value rows share the width of the longest title, with half as much again to spare. It is
    // measured even when the drum row is hidden, and is 0 without a pack because the title is then
    // empty.
    const auto lw = juce::roundToInt (
        1.5f * drumQuantizeTitleLabel.getFont().getStringWidthFloat (drumQuantizeTitleLabel.getText()));
    const auto x2 = x1 + lw + 20;
    const auto valueWidth = mainWidth - 20 - x2;

    nameLabel.setFont (juce::Font ((float)h));
    nameLabel.setBounds (x1, 20, mainWidth - 20 - x1, h);
    tempoTitleLabel.setBounds (x1, h + 20, lw, h);
    tempoLabel.setBounds (x2, h + 20, valueWidth, h);
    keyTitleLabel.setBounds (x1, 2 * h + 20, lw, h);
    // Boxes sit 2 pixels inside their row at the top and bottom, hence the offset of 22 and the
    // height less 4.
    keyBox.setBounds (x2, 2 * h + 22, valueWidth, h - 4);
    quantizeTitleLabel.setBounds (x1, 3 * h + 20, lw, h);
    quantizeBox.setBounds (x2, 3 * h + 22, valueWidth, h - 4);
    drumQuantizeTitleLabel.setBounds (x1, 4 * h + 20, lw, h);
    drumQuantizeBox.setBounds (x2, 4 * h + 22, valueWidth, h - 4);

    const auto x = sessionList.getRight() + 20;
    // Height of one description block, label included: at 480 it is 130, so with rows of 35 each
    // editor gets 95. The short one spans 215 to 310 and the long one 365 to 460.
    const auto d = juce::roundToInt ((height - 220) / 2.0);
    descriptionLabel.setBounds (x, 180, mainWidth, h);
    shortDescriptionEditor.setBounds (x, h + 180, mainWidth - 180, d - h);
    longDescriptionLabel.setBounds (x, d + 200, mainWidth, h);
    longDescriptionEditor.setBounds (x, d + h + 200, mainWidth - 180, d - h);

    if (extended)
    {
        // Two fifths of the remaining width go to the titles. At 960 x 480, x0 is 640 and a is
        // 320, so titles are 128 wide and editors run from 788 to 940, 20 short of the edge.
        const auto x0 = longDescriptionEditor.getRight() + 20;
        const auto a = width - x0;
        const auto lw2 = 2 * (a / 5);
        const auto ex = x0 + lw2 + 20;
        const auto ew = a - lw2 - 40;
        userPackLabel.setBounds (x0, 20, lw2, h);
        userPackToggle.setBounds (ex, 22, ew, h - 4);
        // The user pack toggle holds the first row, so credit i goes one row lower; with rows of
        // 35 the eighth spans 300 to 335.
        for (int i = 0; i < (int)creditEditors.size(); ++i)
        {
            creditTitles[(size_t)i].setBounds (x0, (i + 1) * h + 20, lw2, h);
            creditEditors[(size_t)i].setBounds (ex, (i + 1) * h + 22, ew, h - 4);
        }
    }
}

// Several table notices that arrive before this runs are merged into one call. addMenuItemChosen
// also calls it directly, so it may run twice for one new session and must stay harmless when
// repeated.
void PackDetails::handleAsyncUpdate()
{
    // A rolled-back write leaves no notice behind: the list is read again from the table.
    if (pack != nullptr)
        pack->loadSessions (false);
    sessionList.updateContent();
}

void PackDetails::labelTextChanged (juce::Label* label)
{
    if (pack == nullptr)
        return;
    if (label == &nameLabel)
    {
        if (auto* database = packDetailsLibrary())
            pack->setName (database->makeUniqueName ("samplePacks", nameLabel.getText()), true);
        pack->saveNow();
        // Making the name unique can change what was typed, so the label is set to what the pack
        // holds. It is set silently, or this method would be called again.
        nameLabel.setText (pack->getName(), juce::dontSendNotification);
    }
    else if (label == &tempoLabel)
    {
        pack->setBpm (PackDialogVocabulary::readDecimal (tempoLabel.getText()), true);
        pack->saveNow();
    }
}

// A label creates its text editor afresh for each edit, so the filter has to be attached every
// time one is shown. The name's editor is left unfiltered.
void PackDetails::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    if (label == &tempoLabel)
        tempoEditor.editorShown (editor);
}

// Takes the filter off while the editor still exists, as the label discards it after this call.
void PackDetails::editorHidden (juce::Label* label, juce::TextEditor& editor)
{
    if (label == &tempoLabel)
        tempoEditor.editorHidden (editor);
}

void PackDetails::buttonClicked (juce::Button* button)
{
    if (pack == nullptr)
        return;
    if (button == &userPackToggle)
    {
        // The toggle has already flipped when the click is reported, so its state is the new
        // value.
        pack->setIsUser (userPackToggle.getToggleState(), true);
    }
    else if (button == &addButton)
    {
        // No loop of its own: a plug-in's host may delete the dialog while the menu is up.
        addMenu.show (makeAddMenu(),
                      juce::PopupMenu::Options().withTargetComponent (&addButton).withMousePosition(),
                      [this] (int chosen) { addMenuItemChosen (chosen); });
    }
}

// Text is stored when a field is left, not at each keystroke; the destructor covers a field that
// still has the focus when the dialog goes.
void PackDetails::textEditorFocusLost (juce::TextEditor& editor)
{
    storeEditor (editor);
}

// Recognises the field by the editor's address and passes its text to the matching setter; an
// unknown editor is ignored. It must stay the counterpart of storedText, which reads the same
// fields back.
void PackDetails::storeEditor (juce::TextEditor& editor)
{
    if (pack == nullptr)
        return;
    // Most fields take the text as it is, but the author is turned into an id and the version into
    // a number; storedText converts both back.
    const auto text = editor.getText();
    if (&editor == &shortDescriptionEditor)
        pack->setShortDescription (text, true);
    else if (&editor == &longDescriptionEditor)
        pack->setLongDescription (text, true);
    else if (&editor == &creditEditors[detailsAuthor])
        pack->setAuthorId (samples::Collection::getInstance()->getAuthorId (text), true);
    else if (&editor == &creditEditors[detailsCopyright])
        pack->setCopyright (text, true);
    else if (&editor == &creditEditors[detailsAboutUrl])
        pack->setAboutUrl (text, true);
    else if (&editor == &creditEditors[detailsAuthorUrl])
        pack->setAuthorUrl (text, true);
    else if (&editor == &creditEditors[detailsVideoPreviewUrl])
        pack->setVideoPreviewUrl (text, true);
    else if (&editor == &creditEditors[detailsAudioPreviewUrl])
        pack->setAudioPreviewUrl (text, true);
    else if (&editor == &creditEditors[detailsVersion])
        pack->setVersion (PackDialogVocabulary::readDecimal (text), true);
    else if (&editor == &creditEditors[detailsProductId])
        pack->setProductId (text, true);
}

// What the editor would show if it were filled from the pack now. Needs a pack: the constructor
// and the destructor test for one before calling.
juce::String PackDetails::storedText (const juce::TextEditor& editor) const
{
    if (&editor == &shortDescriptionEditor)
        return pack->getShortDescription();
    if (&editor == &longDescriptionEditor)
        return pack->getLongDescription();
    // In the order of PackDetailsCredit. The version is compared as text, so another spelling of
    // the same number counts as a change.
    const juce::String texts[]{samples::Collection::getInstance()->getAuthorName (pack->getAuthorId()),
                               pack->getCopyright(),
                               pack->getAboutUrl(),
                               pack->getAuthorUrl(),
                               pack->getVideoPreviewUrl(),
                               pack->getAudioPreviewUrl(),
                               PackDialogVocabulary::formatNumber (pack->getVersion()),
                               pack->getProductId()};
    for (size_t i = 0; i < creditEditors.size(); ++i)
        if (&editor == &creditEditors[i])
            return texts[i];
    // An editor that is no field of the pack gets its own text back and so compares as unchanged.
    return editor.getText();
}

void PackDetails::comboBoxChanged (juce::ComboBox* box)
{
    if (pack == nullptr)
        return;
    if (box == &quantizeBox)
    {
        // Quantize boxes are read by item id, which quantizeValueOf translates, whereas the key
        // box is read by position.
        pack->setQuantize (PackDialogVocabulary::quantizeValueOf (quantizeBox.getSelectedId()), true);
        pack->flushPendingSave();
    }
    else if (box == &drumQuantizeBox)
    {
        pack->setDrumQuantize (PackDialogVocabulary::quantizeValueOf (drumQuantizeBox.getSelectedId()), true);
        pack->flushPendingSave();
    }
    else if (box == &keyBox && keyBox.getSelectedItemIndex() >= 0)
    {
        // The position in the box is itself the key id, so the box must list the keys in id order
        // starting at 0. A position of -1, nothing selected, was ruled out above.
        pack->setKeyId (keyBox.getSelectedItemIndex(), true);
    }
}

int PackDetails::getNumRows()
{
    return pack != nullptr ? pack->getNumSessions() : 0;
}

// The list hands over ownership of the existing component, so it is either reused or deleted here,
// and the returned one belongs to the list. A null one fails the cast, and deleting it does
// nothing.
juce::Component* PackDetails::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* rowComponent = dynamic_cast<PackDetailsSessionRow*> (existing);
    if (rowComponent == nullptr)
    {
        delete existing;
        rowComponent = new PackDetailsSessionRow();
    }

    // The list can ask for a row that holds no session; such a row is cleared so that a reused
    // component does not keep showing its former session.
    auto* session = pack != nullptr ? pack->getSession (row) : nullptr;
    if (session != nullptr)
        rowComponent->setPackAndSession (*pack, *session);
    else
        rowComponent->clear();
    return rowComponent;
}

// Does no more than trigger the update, since it may run on the thread that wrote the table, where
// neither the pack nor the list may be touched.
void PackDetails::tableChanged (int, const juce::String&, const juce::String& tableName, juce::int64)
{
    if (tableName == "sampleSessions")
        triggerAsyncUpdate();
}

juce::PopupMenu PackDetails::makeAddMenu() const
{
    return PackSizeMenu::makeAddMenu (pack.get());
}

void PackDetails::addMenuItemChosen (int itemId)
{
    auto* database = packDetailsLibrary();
    // A menu closed without a choice reports 0 and ends here.
    if (itemId <= 0 || pack == nullptr || database == nullptr)
        return;
    // Splits the id into columns and rows: 8 columns by 4 rows is 8 x 65536 + 4 = 524292, which
    // divides into 8 with remainder 4.
    PackSessionCreation::createSession (*database, pack->getId(), false, itemId / PackSizeMenu::kColumnFactor,
                                        itemId % PackSizeMenu::kColumnFactor);
    // Refreshes at once instead of waiting for the table notice. The list is read from the table,
    // so it is right whether or not a session was added.
    handleAsyncUpdate();
}

void PackDetails::chooseArtwork()
{
    if (pack == nullptr)
        return;

    // A replacement chooser answers synchronously and bypasses the file chooser, but its result
    // takes the same path.
    if (artworkChooser)
    {
        artworkChosen (artworkChooser());
        return;
    }

    // A plug-in's host may delete the dialog while the chooser is up: deleting the chooser takes it down
    // without calling back.
    fileChooser = vice::makeFileChooser ("Please select a new recording artwork",
                                         juce::File::getSpecialLocation (juce::File::userPicturesDirectory),
                                         "*.png;*.jpg");
    fileChooser->launchAsync (
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [this] (const juce::FileChooser& chooser) { artworkChosen (chooser.getResult()); });
}

void PackDetails::artworkChosen (const juce::File& chosen)
{
    // An empty file is how both choosers report a cancel.
    if (chosen == juce::File() || pack == nullptr)
        return;

    pack->setArtworkFromFile (chosen, true);
    pack->scheduleSave (100);
    // Shows the file the pack now names rather than the chosen one, so the dialog displays what
    // the pack really holds.
    loadArtwork();
}

// A file that cannot be read as an image gives an invalid image, which leaves only the black
// background.
void PackDetails::loadArtwork()
{
    if (pack != nullptr)
        artwork.setImage (juce::ImageFileFormat::loadFrom (pack->getArtworkFile (true)));
}

} // namespace torvane_engine
