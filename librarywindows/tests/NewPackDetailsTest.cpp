/*
 * Drives the new pack dialog through its child controls and then reads the library's tables to see
 * what it stored. Constructing the dialog fills the controls from the current pack, or from
 * defaults without one, and adds the user's author row. Saving writes the pack, its session,
 * columns and grids together and then makes the pack current through the session object; a refused
 * insert undoes them all. Each round builds a new library before the dialog, because the dialog
 * reads and writes it from construction on.
 */
#include "librarywindows/NewPackDetails.h"

#include "librarywindows/tests/support/PackDialogTestSupport.h"

#include "engine/session/UserProductId.h"

#include <gtest/gtest.h>

namespace new_pack_details_test
{

using pack_dialog_testing::child;
using pack_dialog_testing::CurrentPackDouble;
using pack_dialog_testing::DialogLibrary;
using torvane_engine::NewPackDetails;

// The id must belong to a combo box in the dialog, since the result is dereferenced unchecked.
juce::ComboBox& box (NewPackDetails& dialog, const char* id)
{
    return *child<juce::ComboBox> (dialog, id);
}

// Credit fields are found by their visible titles, not by ids like the other controls. They exist
// in the short form too, where the Author field is hidden.
juce::TextEditor& credit (NewPackDetails& dialog, const char* title)
{
    return *child<juce::TextEditor> (dialog, title);
}

juce::String selectedText (NewPackDetails& dialog, const char* id)
{
    return box (dialog, id).getText();
}

TEST (NewPackDetails, NamesTheNewPackWithTheFirstNameNoPackBears)
{
    DialogLibrary library;
    {
        // The inner scope destroys this dialog before packs are added; the name is chosen at
        // construction, so a second dialog is needed to see the new choice.
        NewPackDetails first (false, nullptr);
        EXPECT_EQ (child<juce::Label> (first, "nameLabel")->getText(), "New pack");
    }

    library.addPack ("New pack");
    library.addPack ("New pack (1)");
    NewPackDetails dialog (false, nullptr);
    auto& name = *child<juce::Label> (dialog, "nameLabel");
    // "New pack" and "New pack (1)" are taken, so the count goes on to 2.
    EXPECT_EQ (name.getText(), "New pack (2)");

    // A typed name that is taken gets a suffix of its own behind the whole text, so the "(1)"
    // already there is not counted up. The notification must be sent for the dialog to react to
    // the change.
    name.setText ("New pack (1)", juce::sendNotificationSync);
    EXPECT_EQ (name.getText(), "New pack (1) (1)");
    name.setText ("Mine", juce::sendNotificationSync);
    EXPECT_EQ (name.getText(), "Mine");
}

TEST (NewPackDetails, DefaultsFollowTheCurrentPackAndTheEdition)
{
    // One edition and session with what the controls should show; lastCount is the highest number
    // of columns or rows on offer.
    struct Case
    {
        const char* name;
        bool video, drumming, withPack;
        int columns, rows, lastCount;
        const char *tempo, *key, *quantize, *drumQuantize;
    };
    // The video edition stops at 8 columns and rows instead of 10. The drum quantize is empty
    // without drumming, and the last case takes its values from the session instead of the
    // defaults.
    const Case cases[]{
        {"no pack", false, false, false, 8, 8, 10, "120", "", "4", ""},
        {"no pack, drumming", false, true, false, 8, 8, 10, "120", "", "4", "1/8"},
        {"video edition", true, false, false, 8, 8, 8, "120", "", "4", ""},
        {"a 6 x 4 pack", false, true, true, 6, 4, 10, "127.5", "D", "1/2", "1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DialogLibrary library (c.video, c.drumming);
        CurrentPackDouble session;
        if (c.withPack)
        {
            session.columns = 6;
            session.rows = 4;
            session.bpm = 127.5;
            // Key 3 shows as "D". In the box the same key has item id 4, as the saving test shows,
            // because JUCE keeps item id 0 for "nothing selected".
            session.keyId = 3;
            session.quantize = 0.5;
            session.drumQuantize = 1.0;
        }
        NewPackDetails dialog (false, &session);
        EXPECT_EQ (box (dialog, "columnsBox").getSelectedId(), c.columns);
        EXPECT_EQ (box (dialog, "rowsBox").getSelectedId(), c.rows);
        EXPECT_EQ (box (dialog, "columnsBox").getNumItems(), c.lastCount);
        // Items are counted from 0, so the last one sits at lastCount - 1 and its text is the
        // number itself.
        EXPECT_EQ (box (dialog, "rowsBox").getItemText (c.lastCount - 1), juce::String (c.lastCount));
        EXPECT_EQ (child<juce::Label> (dialog, "tempoLabel")->getText(), c.tempo);
        EXPECT_EQ (selectedText (dialog, "keyBox"), c.key);
        EXPECT_EQ (selectedText (dialog, "quantizeBox"), c.quantize);
        EXPECT_EQ (selectedText (dialog, "drumQuantizeBox"), c.drumQuantize);
        EXPECT_EQ (box (dialog, "drumQuantizeBox").isVisible(), c.drumming);
        // Without drumming the box is hidden and also left without items, so nothing can be
        // selected in it.
        EXPECT_EQ (box (dialog, "drumQuantizeBox").getNumItems(), c.drumming ? 5 : 0);
        auto* preview = child<torvane_engine::GridPreview> (dialog, "preview");
        EXPECT_EQ (preview->getColumns(), c.columns);
        EXPECT_EQ (preview->getRows(), c.rows);
    }
}

TEST (NewPackDetails, TheTempoFieldKeepsOnlyDigitsAndPoints)
{
    DialogLibrary library;
    NewPackDetails dialog (false, nullptr);
    // The label's editor depends on keyboard focus, which a component can hold only while it is
    // showing, so the dialog needs a window.
    pack_dialog_testing::ShownInWindow shown (dialog);
    auto& tempo = *child<juce::Label> (dialog, "tempoLabel");
    tempo.showEditor();
    // The label owns the editor and may delete it at any time; the safe pointer turns null then
    // instead of dangling.
    juce::Component::SafePointer<juce::TextEditor> editor (tempo.getCurrentTextEditor());
    ASSERT_NE (editor, nullptr);
    // A comma becomes a point, so "12,5" turns into "12.5", while letters are dropped, so "1a2"
    // turns into "12". An empty text stays empty.
    for (const auto& [typed, kept] : {std::pair{"12,5", "12.5"}, {"1a2", "12"}, {"120", "120"}, {"", ""}})
    {
        editor->setText (typed, true);
        // The text is filtered after a change message, so the test waits for it. The wait also
        // ends if the editor goes away, which the next check then reports.
        ASSERT_TRUE (
            testing_support::waitUntil ([&] { return editor == nullptr || editor->getText() == kept; }));
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), kept) << typed;
    }
    tempo.hideEditor (true);
}

TEST (NewPackDetails, TheShortFormLaysOutAndPaintsTheGridPreview)
{
    DialogLibrary library;
    NewPackDetails dialog (false, nullptr);
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 700, 480));
    auto& preview = *child<torvane_engine::GridPreview> (dialog, "preview");
    // The preview ends at 370 + 310 = 680, which leaves a margin of 20 in the 700 pixel dialog, as
    // at the top and bottom.
    EXPECT_EQ (preview.getBounds(), juce::Rectangle<int> (370, 20, 310, 440));
    EXPECT_EQ (child<juce::Button> (dialog, "okButton")->getBounds(),
               juce::Rectangle<int> (360, 420, 150, 40));
    EXPECT_EQ (child<juce::Button> (dialog, "cancelButton")->getBounds(),
               juce::Rectangle<int> (530, 420, 150, 40));
    EXPECT_FALSE (credit (dialog, "Author").isVisible());

    const auto image = pack_dialog_testing::paintOf (preview);
    using pack_dialog_testing::isWhite;
    // Cells are 36 pixels wide with gaps of 3, so they start every 39. Eight take 8 * 39 - 3 =
    // 309, which centred in 310 x 440 begins at (1, 66) after rounding. For i = 1 the cell covers
    // x 40 to 75, and 76 is gap.
    for (int i = 0; i < 8; ++i)
    {
        const auto at = 1 + 39 * i;
        EXPECT_TRUE (isWhite (image, at, 66) && isWhite (image, at + 35, 66 + 35)) << i;
        EXPECT_FALSE (isWhite (image, at + 36, 66)) << i;
        EXPECT_TRUE (isWhite (image, 1, 66 + 39 * i)) << i;
    }
    EXPECT_FALSE (isWhite (image, 0, 66));
    EXPECT_FALSE (isWhite (image, 1, 65));

    // A choice in either box reaches the preview through the change notification, without saving.
    box (dialog, "columnsBox").setSelectedId (4, juce::sendNotificationSync);
    box (dialog, "rowsBox").setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (preview.getColumns(), 4);
    EXPECT_EQ (preview.getRows(), 2);
}

TEST (NewPackDetails, TheExtendedFormShowsTheCreditsOfAUserPack)
{
    DialogLibrary library;
    const auto user = torvane_engine::UserProductId::userFullName();
    NewPackDetails dialog (true, nullptr);
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 1000, 480));
    EXPECT_TRUE (credit (dialog, "Copyright").isVisible());
    EXPECT_EQ (credit (dialog, "Author").getText(), user);
    EXPECT_EQ (credit (dialog, "Version").getText(), "1");
    EXPECT_TRUE (child<juce::ToggleButton> (dialog, "userPackToggle")->getToggleState());

    const auto productId = credit (dialog, "Product ID").getText();
    EXPECT_TRUE (productId.startsWith ("com.halvorn.user.")) << productId;
    // A UUID in text form has 36 characters: 32 hex digits and dashes at 8, 13, 18 and 23. The
    // retained set has no capitals, so an upper-case digit would lower the count below 32.
    const auto uuid = productId.getLastCharacters (36);
    for (const auto dash : {8, 13, 18, 23})
        EXPECT_EQ (uuid[dash], '-') << uuid;
    EXPECT_EQ (uuid.removeCharacters ("-").retainCharacters ("0123456789abcdef").length(), 32) << uuid;

    // The right edge, 822 + 158 = 980, keeps the margin of 20 in the 1000 pixel form.
    EXPECT_EQ (credit (dialog, "Product ID").getBounds(), juce::Rectangle<int> (822, 342, 158, 36));
}

TEST (NewPackDetails, TheUsersAuthorRowIsAddedAtConstructionInEitherForm)
{
    for (const auto extended : {false, true})
    {
        DialogLibrary library;
        const auto where = "name = " + torvane_engine::UserProductId::userFullName().quoted ('\'');
        // Shows that the row counted below comes from the constructor, with no call to save.
        ASSERT_EQ (library.count ("authors", where), 0);
        NewPackDetails dialog (extended, nullptr);
        EXPECT_EQ (library.count ("authors", where), 1) << extended;
    }
}

TEST (NewPackDetails, SavingWritesThePackItsSessionColumnsAndGridsAndMakesItCurrent)
{
    // Both rounds save the same input, so the differing grid counts come from the drumming setting
    // alone.
    for (const auto drumming : {false, true})
    {
        SCOPED_TRACE (drumming ? "drumming" : "no drumming");
        DialogLibrary library (false, drumming);
        CurrentPackDouble session;
        NewPackDetails dialog (true, &session);
        box (dialog, "columnsBox").setSelectedId (3, juce::sendNotificationSync);
        box (dialog, "rowsBox").setSelectedId (5, juce::sendNotificationSync);
        box (dialog, "keyBox").setSelectedId (4, juce::sendNotificationSync);
        box (dialog, "quantizeBox").setSelectedId (3, juce::sendNotificationSync);
        // No notification is sent, yet 98.5 is stored: saving reads the label's text itself.
        child<juce::Label> (dialog, "tempoLabel")->setText ("98.5", juce::dontSendNotification);
        credit (dialog, "Author").setText ("Ann Lee");
        credit (dialog, "Copyright").setText ("(c) Ann");
        credit (dialog, "About URL").setText ("https://a.example/about");
        credit (dialog, "Version").setText ("2b");
        credit (dialog, "Product ID").setText ("com.example.mine");

        const auto packId = dialog.save();
        ASSERT_GE (packId, 0);
        // The whole list is compared, so a second call or another id would fail as well.
        EXPECT_EQ (session.madeCurrent, std::vector<juce::int64>{packId});
        auto& collection = *samples::Collection::getInstance();
        EXPECT_EQ (library.value ("samplePacks", packId, "name"), "New pack");
        EXPECT_EQ (library.value ("samplePacks", packId, "bpm"), "98.5");
        EXPECT_EQ (collection.getKeyName (library.value ("samplePacks", packId, "keyId").getLargeIntValue()),
                   "D");
        EXPECT_EQ (library.value ("samplePacks", packId, "quantize"), "0.25");
        // The drum quantize was not touched. It is stored as 0.125 in both rounds, even without
        // drumming, where the box has no items.
        EXPECT_EQ (library.value ("samplePacks", packId, "drumQuantize"), "0.125");
        EXPECT_EQ (
            collection.getAuthorName (library.value ("samplePacks", packId, "authorId").getLargeIntValue()),
            "Ann Lee");
        EXPECT_EQ (library.value ("samplePacks", packId, "copyright"), "(c) Ann");
        EXPECT_EQ (library.value ("samplePacks", packId, "aboutUrl"), "https://a.example/about");
        // This field was left alone and is stored as an empty text.
        EXPECT_EQ (library.value ("samplePacks", packId, "authorUrl"), "");
        // The version is stored as a number read from the start of the text: "2b" gives 2.0.
        EXPECT_EQ (library.value ("samplePacks", packId, "version"), "2.0");
        EXPECT_EQ (library.value ("samplePacks", packId, "isUser"), "1");
        EXPECT_EQ (library.value ("samplePacks", packId, "productId"), "com.example.mine");

        const auto sessionId = library_testing::queryInt (
            library.db(), "SELECT id FROM sampleSessions WHERE samplePackId = " + juce::String (packId));
        EXPECT_EQ (library.count ("sampleSessions"), 1);
        EXPECT_EQ (library.value ("sampleSessions", sessionId, "isDefault"), "1");
        EXPECT_EQ (library.value ("sampleSessions", sessionId, "columnCount"), "3");
        EXPECT_EQ (library.value ("sampleSessions", sessionId, "rowCount"), "5");
        // Effect ids belong to the library at hand, so the id is looked up by name. Every one of
        // the three columns has to carry this effect.
        const auto delay = collection.getEffectId ("Infinite Delay");
        EXPECT_EQ (library.count ("samplePackColumns", "sampleSessionId = " + juce::String (sessionId) +
                                                           " AND effectId = " + juce::String (delay)),
                   3);
        // Column numbers start at 0, so three columns are 0, 1 and 2.
        EXPECT_EQ (library.count ("samplePackColumns", "columnNo IN (0, 1, 2)"), 3);
        // Drumming adds a second grid, the one with gridType 1.
        EXPECT_EQ (library.count ("sampleGrids", "sampleSessionId = " + juce::String (sessionId)),
                   drumming ? 2 : 1);
        EXPECT_EQ (library.count ("sampleGrids", "gridType = 1"), drumming ? 1 : 0);
    }
}

TEST (NewPackDetails, TheShortFormSavesNoCreditsAndTheDefaultQuantizeValues)
{
    DialogLibrary library;
    CurrentPackDouble session;
    session.quantize = 3.0; // in no list: nothing is preselected
    session.drumQuantize = 0.5;
    NewPackDetails dialog (false, &session);
    // Item id 0 means that nothing is selected, which is the state the save below has to cope
    // with.
    ASSERT_EQ (box (dialog, "quantizeBox").getSelectedId(), 0);
    const auto packId = dialog.save();
    ASSERT_GE (packId, 0);
    EXPECT_EQ (library.value ("samplePacks", packId, "isUser"), "0");
    // The short form has no credits to read, so the version is stored as zero instead of the
    // extended form's 1.
    EXPECT_EQ (library.value ("samplePacks", packId, "version"), "0.0");
    EXPECT_EQ (library.value ("samplePacks", packId, "productId"), "");
    // With nothing selected, the current pack's 3.0 is kept instead of a zero or the usual 4.
    EXPECT_EQ (library.value ("samplePacks", packId, "quantize"), "3.0");
    EXPECT_EQ (library.value ("samplePacks", packId, "drumQuantize"), "0.5");
    EXPECT_EQ (samples::Collection::getInstance()->getAuthorName (
                   library.value ("samplePacks", packId, "authorId").getLargeIntValue()),
               "");
}

TEST (NewPackDetails, OkSavesAndClosesTheWindowAndCancelWritesNothing)
{
    for (const auto ok : {true, false})
    {
        DialogLibrary library;
        CurrentPackDouble session;
        juce::DialogWindow::LaunchOptions options;
        options.content.setOwned (new NewPackDetails (false, &session));
        options.dialogTitle = "New Pack";
        // The reference is taken before the launch, because launching hands the content over to
        // the window and leaves the options without it.
        auto& dialog = *dynamic_cast<NewPackDetails*> (options.content.get());
        juce::Component::SafePointer<juce::DialogWindow> window (options.launchAsync());
        ASSERT_NE (window, nullptr);

        dialog.buttonClicked (child<juce::Button> (dialog, ok ? "okButton" : "cancelButton"));
        // The window closes and deletes itself later on the message thread, so the safe pointer
        // turning null marks the end.
        EXPECT_TRUE (testing_support::waitUntil ([&] { return window == nullptr; }));
        // Packs and sessions are what cancelling must leave out; the user's author row is written
        // at construction either way.
        EXPECT_EQ (library.count ("samplePacks"), ok ? 1 : 0);
        EXPECT_EQ (library.count ("sampleSessions"), ok ? 1 : 0);
        EXPECT_EQ (session.madeCurrent.size(), ok ? 1u : 0u);
    }
}

TEST (NewPackDetails, AFailedInsertLeavesNoRowsAndKeepsTheCurrentPack)
{
    // Refusing one table at a time makes the save fail at different points, so rows already
    // written by then must be taken back too.
    for (const auto* refused : {"samplePacks", "sampleSessions", "samplePackColumns", "sampleGrids"})
    {
        SCOPED_TRACE (refused);
        DialogLibrary library;
        library.addPack ("Old");
        library.refuseInserts (refused);
        CurrentPackDouble session;
        NewPackDetails dialog (false, &session);
        EXPECT_EQ (dialog.save(), -1);
        // The one pack left is "Old", so the undo does not reach beyond the failed save.
        EXPECT_EQ (library.count ("samplePacks"), 1);
        EXPECT_EQ (library.count ("sampleSessions"), 0);
        EXPECT_EQ (library.count ("samplePackColumns"), 0);
        EXPECT_EQ (library.count ("sampleGrids"), 0);
        EXPECT_TRUE (session.madeCurrent.empty());
        // An open transaction would swallow later writes, so the failed save has to end its own.
        EXPECT_FALSE (library.db().isInTransaction());
    }
}

} // namespace new_pack_details_test
