/*
 * Builds the form for a new pack, keeps its preview and name in step with the user's edits, and
 * turns the fields into a pack row on Ok. The constructor fills each field from the current
 * session or from fixed defaults and registers the listeners last. Until Ok, the edited values
 * live only in the child components; save reads them back, makes the name unique again, and hands
 * them to PackSessionCreation. The session learns of the new pack only after that has succeeded.
 */
#include "librarywindows/NewPackDetails.h"

#include "librarywindows/PackDialogVocabulary.h"
#include "librarywindows/PackSessionCreation.h"
#include "librarywindows/PackSizeMenu.h"

#include "engine/import/CurrentPackSession.h"
#include "engine/session/UserProductId.h"
#include "library/Collection.h"
#include "library/Database.h"
#include "library/LibraryEnvironment.h"

namespace torvane_engine
{

namespace
{
    // These values index creditTitles and creditEditors, and the same index picks the caption from
    // PackDialogVocabulary::creditTitles(). A change of order here must be made there too, or save
    // stores a text under the wrong column.
    enum NewPackCredit
    {
        newPackAuthor,
        newPackCopyright,
        newPackAboutUrl,
        newPackAuthorUrl,
        newPackVideoPreviewUrl,
        newPackAudioPreviewUrl,
        newPackVersion,
        newPackProductId
    };

    // Null when there is no collection; callers have to check.
    samples::Database* newPackLibrary()
    {
        auto* collection = samples::Collection::getInstance();
        return collection != nullptr ? collection->getDatabase() : nullptr;
    }

    // Without a library there is nothing to compare with, so the text comes back unchanged.
    juce::String newPackUniqueName (const juce::String& text)
    {
        auto* database = newPackLibrary();
        return database != nullptr ? database->makeUniqueName ("samplePacks", text) : text;
    }

    void newPackFillCounts (juce::ComboBox& box, int selected)
    {
        PackDialogVocabulary::styleList (box);
        // Each item's id is the count itself, which lets the selected id be used directly as a
        // column or row count. Counting starts at 1 because a combo box reserves id 0 for no
        // selection.
        for (int i = 1; i <= PackSizeMenu::maximumCount(); ++i)
            box.addItem (juce::String (i), i);
        box.setSelectedId (selected, juce::sendNotificationAsync);
    }
} // namespace

NewPackDetails::NewPackDetails (bool extendedForm, CurrentPackSession* currentSession)
    : extended (extendedForm), session (currentSession), preview (8, 8)
{
    const auto name = newPackUniqueName ("New pack");

    auto columns = session != nullptr ? session->getColumnCount() : 0;
    auto rows = session != nullptr ? session->getRowCount() : 0;
    auto tempo = session != nullptr ? session->getPackBpm() : 0.0;
    const auto keyId = session != nullptr ? session->getPackKeyId() : 0;
    // Kept as members because save passes them to selectedQuantize along with the boxes. Unlike
    // the sizes and the tempo below, a 0 from the session is not replaced here.
    defaultQuantize = session != nullptr ? session->getPackQuantize() : 4.0;
    defaultDrumQuantize = session != nullptr ? session->getPackDrumQuantize() : 0.125;
    // A session may report 0 for a value, which is treated like having no session: 8 by 8 at 120
    // BPM.
    columns = columns != 0 ? columns : 8;
    rows = rows != 0 ? rows : 8;
    tempo = tempo != 0.0 ? tempo : 120.0;

    auto* collection = samples::Collection::getInstance();
    const auto authorId = collection->getAuthorId (UserProductId::userFullName());
    const auto productId = UserProductId::makeUnique (name, "com.halvorn.user.", newPackLibrary());

    preview.setColumns (columns);
    preview.setRows (rows);
    preview.setComponentID ("preview");

    nameLabel.setComponentID ("nameLabel");
    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // One click opens the editor, a double click is not needed, and losing the focus keeps the
    // typed text.
    nameLabel.setEditable (true, false, false);

    sizeLabel.setText ("Size: ", juce::dontSendNotification);
    timesLabel.setText ("X", juce::dontSendNotification);
    timesLabel.setJustificationType (juce::Justification::centred);

    columnsBox.setComponentID ("columnsBox");
    rowsBox.setComponentID ("rowsBox");
    newPackFillCounts (columnsBox, columns);
    newPackFillCounts (rowsBox, rows);

    tempoTitleLabel.setText ("BPM: ", juce::dontSendNotification);
    tempoLabel.setComponentID ("tempoLabel");
    PackDialogVocabulary::styleValueLabel (tempoLabel);
    tempoLabel.setText (PackDialogVocabulary::formatNumber (tempo), juce::dontSendNotification);

    keyTitleLabel.setText ("Key: ", juce::dontSendNotification);
    keyBox.setComponentID ("keyBox");
    PackDialogVocabulary::styleList (keyBox);
    PackDialogVocabulary::fillKeyBox (keyBox, collection->getKeyName (keyId));

    quantizeTitleLabel.setText ("Quantize: ", juce::dontSendNotification);
    quantizeBox.setComponentID ("quantizeBox");
    PackDialogVocabulary::styleList (quantizeBox);
    PackDialogVocabulary::fillQuantizeBox (quantizeBox, PackDialogVocabulary::kQuantizeItems,
                                           defaultQuantize);

    // Without this feature the drum list stays empty and hidden, yet save still reads the box and
    // passes the default with it.
    const auto drumming = samples::LibraryEnvironment::isEnabled ("Drumming");
    drumQuantizeBox.setComponentID ("drumQuantizeBox");
    if (drumming)
    {
        drumQuantizeTitleLabel.setText ("Drum quantize: ", juce::dontSendNotification);
        PackDialogVocabulary::styleList (drumQuantizeBox);
        PackDialogVocabulary::fillQuantizeBox (drumQuantizeBox, PackDialogVocabulary::kDrumQuantizeItems,
                                               defaultDrumQuantize);
    }

    okButton.setComponentID ("okButton");
    okButton.setButtonText (TRANS ("Ok"));
    cancelButton.setComponentID ("cancelButton");
    cancelButton.setButtonText (TRANS ("Cancel"));

    for (auto* child : std::initializer_list<juce::Component*>{
             &preview, &nameLabel, &columnsBox, &rowsBox, &sizeLabel, &timesLabel, &tempoLabel,
             &tempoTitleLabel, &keyBox, &keyTitleLabel, &quantizeBox, &quantizeTitleLabel, &okButton,
             &cancelButton})
        addAndMakeVisible (child);
    addChildComponent (drumQuantizeBox);
    addChildComponent (drumQuantizeTitleLabel);
    drumQuantizeBox.setVisible (drumming);
    drumQuantizeTitleLabel.setVisible (drumming);

    // The credit fields become children and get their ids in both forms, since save reads them in
    // either; only the extended form fills and shows them.
    for (size_t i = 0; i < creditEditors.size(); ++i)
    {
        creditEditors[i].setComponentID (PackDialogVocabulary::creditTitles()[(int)i]);
        addChildComponent (creditTitles[i]);
        addChildComponent (creditEditors[i]);
    }
    userPackToggle.setComponentID ("userPackToggle");
    addChildComponent (userPackLabel);
    addChildComponent (userPackToggle);

    if (extended)
    {
        for (size_t i = 0; i < creditEditors.size(); ++i)
        {
            creditTitles[i].setText (TRANS (PackDialogVocabulary::creditTitles()[(int)i]),
                                     juce::dontSendNotification);
            PackDialogVocabulary::styleEditor (creditEditors[i]);
            creditTitles[i].setVisible (true);
            creditEditors[i].setVisible (true);
        }
        creditEditors[newPackAuthor].setText (collection->getAuthorName (authorId), false);
        creditEditors[newPackVersion].setText ("1", false);
        creditEditors[newPackProductId].setText (productId, false);
        userPackLabel.setText (TRANS ("User pack"), juce::dontSendNotification);
        userPackToggle.setToggleState (true, juce::dontSendNotification);
        userPackLabel.setVisible (true);
        userPackToggle.setVisible (true);
    }

    // Registered once the fields are filled. The size lists post their first change
    // asynchronously, so it still reaches comboBoxChanged later and sets the preview to the same
    // counts again.
    listenToChildren (true);
    // Last, because the size change runs resized, which lays out the finished set of children.
    setSize (extended ? 1000 : 700, 480);
}

NewPackDetails::~NewPackDetails()
{
    listenToChildren (false);
}

// Adds or removes this dialog on the same set of children, so the constructor and destructor
// cannot drift apart. The credit editors depend on the extended flag, which is const and thus
// gives the same answer both times.
void NewPackDetails::listenToChildren (bool listen)
{
    for (auto* label : {&nameLabel, &tempoLabel})
        listen ? label->addListener (this) : label->removeListener (this);
    for (auto* box : {&columnsBox, &rowsBox, &keyBox, &quantizeBox, &drumQuantizeBox})
        listen ? box->addListener (this) : box->removeListener (this);
    for (auto* button : std::initializer_list<juce::Button*>{&okButton, &cancelButton, &userPackToggle})
        listen ? button->addListener (this) : button->removeListener (this);
    if (extended)
        for (auto& editor : creditEditors)
            listen ? editor.addListener (this) : editor.removeListener (this);
}

void NewPackDetails::visibilityChanged()
{
    // Also called when the dialog is hidden, and a component can take the keyboard focus only
    // while it is on screen.
    if (isShowing())
        nameLabel.grabKeyboardFocus();
}

void NewPackDetails::broughtToFront()
{
    if (isShowing())
        nameLabel.grabKeyboardFocus();
}

void NewPackDetails::resized()
{
    const auto width = getWidth(), height = getHeight();
    // Space kept from the two main columns: 40 for the outer margins, or 390 when the credits
    // stand on the right. At 700 wide, d is 660, e is 330 and the right column starts at f = 370;
    // the preview is 310 wide and ends at 680, 20 short of the edge.
    const auto c = extended ? -390 : -40;
    const auto d = width + c;
    const auto e = juce::roundToInt (d / 2.0);
    const auto f = d - e + 40;

    preview.setBounds (f, 20, e - 20, height - 40);

    nameLabel.setFont (juce::Font (40.0f));
    const auto l = d - e - 20;
    nameLabel.setBounds (20, 20, l, 40);

    const auto g = juce::roundToInt (l / 2.0);
    // The size row shares the right column: half for the caption, then a third of the rest each
    // for columns, X and rows. With l = 310, g is 155 and k is 51. The row lies over the top of
    // the preview's bounds, whose squares are centred further down.
    const auto k = (l - g) / 3;
    sizeLabel.setBounds (f, 20, g, 40);
    columnsBox.setBounds (f + g, 20, k, 40);
    timesLabel.setBounds (f + g + k, 20, k, 40);
    rowsBox.setBounds (f + g + 2 * k, 20, k, 40);

    // Captions start at 20 and are g wide, so this leaves a gap of 20 before the values. The lists
    // are 36 high and set 2 lower to sit centred in the 40-pixel rows.
    const auto valueX = g + 40, valueWidth = l - g;
    tempoTitleLabel.setBounds (20, 60, g, 40);
    tempoLabel.setBounds (valueX, 60, valueWidth, 40);
    keyTitleLabel.setBounds (20, 100, g, 40);
    keyBox.setBounds (valueX, 102, valueWidth, 36);
    quantizeTitleLabel.setBounds (20, 140, g, 40);
    quantizeBox.setBounds (valueX, 142, valueWidth, 36);
    drumQuantizeTitleLabel.setBounds (20, 180, g, 40);
    drumQuantizeBox.setBounds (valueX, 182, valueWidth, 36);

    if (extended)
    {
        // At 1000 wide, d is 610, so captions start at 670 and a is 330. They take two fifths,
        // 132; the editors start at 822 and are 158 wide, ending at 980.
        const auto x0 = d + 60;
        const auto a = width - x0;
        const auto lw = 2 * (a / 5);
        const auto ex = d + lw + 80;
        const auto ew = a - lw - 40;
        userPackLabel.setBounds (x0, 20, lw, 40);
        userPackToggle.setBounds (ex, 22, ew, 36);
        for (int i = 0; i < (int)creditEditors.size(); ++i)
        {
            creditTitles[(size_t)i].setBounds (x0, 60 + 40 * i, lw, 40);
            creditEditors[(size_t)i].setBounds (ex, 62 + 40 * i, ew, 36);
        }
    }

    okButton.setBounds (width - 340, height - 60, 150, 40);
    cancelButton.setBounds (width - 170, height - 60, 150, 40);
}

void NewPackDetails::labelTextChanged (juce::Label* label)
{
    // Set without notification, as a notified change would call this method again. The tempo label
    // arrives here too and is left as typed.
    if (label == &nameLabel)
        nameLabel.setText (newPackUniqueName (nameLabel.getText()), juce::dontSendNotification);
}

void NewPackDetails::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    if (label == &tempoLabel)
        tempoEditor.editorShown (editor);
}

void NewPackDetails::editorHidden (juce::Label* label, juce::TextEditor& editor)
{
    if (label == &tempoLabel)
        tempoEditor.editorHidden (editor);
}

void NewPackDetails::comboBoxChanged (juce::ComboBox* box)
{
    // Only the size lists act at once; the key and quantize lists are read when saving.
    if (box == &columnsBox)
        preview.setColumns (columnsBox.getSelectedId());
    else if (box == &rowsBox)
        preview.setRows (rowsBox.getSelectedId());
}

void NewPackDetails::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        save();
        close();
    }
    else if (button == &cancelButton)
    {
        close();
    }
}

// Gathers the form into named values and lets createPack write them with the grid size. A negative
// id means failure, and the session then keeps its current pack.
juce::int64 NewPackDetails::save()
{
    auto* collection = samples::Collection::getInstance();
    auto* database = newPackLibrary();
    if (database == nullptr)
    {
        juce::Logger::writeToLog ("Library: no library to write the new pack into");
        return -1;
    }

    const auto columns = columnsBox.getSelectedId();
    const auto rows = rowsBox.getSelectedId();
    // Made unique again at the time of writing, because another pack may have taken the name since
    // the label was last checked.
    const auto name = database->makeUniqueName ("samplePacks", nameLabel.getText());
    // The look-ups add their rows before the pack's transaction: a rollback keeps the library's caches true.
    const auto authorId = collection->getAuthorId (creditEditors[newPackAuthor].getText());
    const auto keyId = collection->getKeyId (keyBox.getText());

    juce::NamedValueSet values;
    values.set ("name", name);
    values.set ("bpm", PackDialogVocabulary::readDecimal (tempoLabel.getText()));
    values.set ("keyId", keyId);
    values.set ("quantize", PackDialogVocabulary::selectedQuantize (quantizeBox, defaultQuantize));
    values.set ("drumQuantize",
                PackDialogVocabulary::selectedQuantize (drumQuantizeBox, defaultDrumQuantize));
    values.set ("authorId", authorId);
    values.set ("copyright", creditEditors[newPackCopyright].getText());
    values.set ("aboutUrl", creditEditors[newPackAboutUrl].getText());
    values.set ("authorUrl", creditEditors[newPackAuthorUrl].getText());
    values.set ("videoPreviewUrl", creditEditors[newPackVideoPreviewUrl].getText());
    values.set ("audioPreviewUrl", creditEditors[newPackAudioPreviewUrl].getText());
    values.set ("version", PackDialogVocabulary::readLeadingDigits (creditEditors[newPackVersion].getText()));
    values.set ("isUser", userPackToggle.getToggleState());
    values.set ("productId", creditEditors[newPackProductId].getText());

    const auto packId = PackSessionCreation::createPack (*database, values, columns, rows);
    // The id is checked first, so that a failed write never replaces the current pack.
    if (packId >= 0 && session != nullptr)
        session->setSamplePackId (packId);
    return packId;
}

void NewPackDetails::close()
{
    // JUCE's default escape handling hides the window only if it was set up to close on Escape, so
    // both Ok and Cancel rely on that setting.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->escapeKeyPressed();
}

} // namespace torvane_engine
