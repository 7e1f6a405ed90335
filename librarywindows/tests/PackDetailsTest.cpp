/*
 * Drives the pack dialog against a temporary library and checks both what its widgets show and
 * what reaches the database. DetailsLibrary stores one pack, rowOf finds the list row that shows a
 * given session, and clickOn builds the mouse events the rows are handed. A test changes a widget
 * or calls a menu handler, then reads the column back as text, so a tempo of 98 is compared as
 * "98.0". Some fields are written at once and others by a deferred save, which shows only after
 * messages have run or the dialog is gone. The library therefore has to exist before a dialog and
 * outlive it.
 */
#include "librarywindows/PackDetails.h"

#include "librarywindows/PackDetailsSessionRow.h"
#include "librarywindows/PackSizeMenu.h"
#include "librarywindows/tests/support/PackDialogTestSupport.h"

#include "library/SamplePack.h"
#include "library/SampleSession.h"

#include <gtest/gtest.h>

#include <thread>

namespace pack_details_test
{

using pack_dialog_testing::child;
using pack_dialog_testing::DialogLibrary;
using testing_support::waitUntil;
using torvane_engine::PackDetails;
using torvane_engine::PackDetailsSessionRow;
using torvane_engine::PackSizeMenu;

/** A library with the pack "Drums" (127.5 BPM, Dm, no quantize, drum quantize 1/4, two descriptions,
    credits, version 2) and its sessions. */
struct DetailsLibrary : DialogLibrary
{
    // The base class takes the two flags in the opposite order. Both are bool, so a swapped pair
    // would still compile and quietly build the wrong edition.
    explicit DetailsLibrary (bool drumming = false, bool videoEdition = false)
        : DialogLibrary (videoEdition, drumming)
    {
        // The base constructor has run by now, so key and author ids can be looked up in the
        // collection instead of being written here as numbers.
        auto& collection = *samples::Collection::getInstance();
        // The values are picked for how they are shown: 127.5 keeps its decimal, version 2.0 loses
        // its point, quantize 0.0 appears as "-" and 0.25 as "1/4". The tests compare against
        // these literals, so a change here has to be repeated there.
        packId = library_testing::insertRow (db(), "samplePacks",
                                             {{"name", "Drums"},
                                              {"bpm", 127.5},
                                              {"keyId", collection.getKeyId ("Dm")},
                                              {"quantize", 0.0},
                                              {"drumQuantize", 0.25},
                                              {"shortDescription", "Short one"},
                                              {"longDescription", "Long one"},
                                              {"authorId", collection.getAuthorId ("Kim")},
                                              {"copyright", "(c) Kim"},
                                              {"version", 2.0},
                                              {"isUser", 1},
                                              {"productId", "com.example.drums"}});
    }

    // Reads the stored column and not the dialog's pack object, so a change that is still waiting
    // for its deferred save is not visible through it.
    juce::String pack (const juce::String& column) { return value ("samplePacks", packId, column); }
    juce::String session (juce::int64 id, const juce::String& column)
    {
        return value ("sampleSessions", id, column);
    }

    // Stays -1, which names no pack, until the constructor has inserted the row.
    juce::int64 packId = -1;
};

// Dereferences the lookup, so the dialog must hold a list named "sessionList"; the dialog without
// a pack has one too.
juce::ListBox& listOf (PackDetails& dialog)
{
    return *child<juce::ListBox> (dialog, "sessionList");
}

/** The row component showing the session, or null. */
PackDetailsSessionRow* rowOf (PackDetails& dialog, juce::int64 sessionId)
{
    // Searches the row components and not the database, so a hit proves that the list has caught
    // up with the session. A ListBox gives null for a row without a component, which the cast
    // passes on, and a row component may hold no session yet; both are skipped.
    auto& list = listOf (dialog);
    for (int i = 0; i < dialog.getNumRows(); ++i)
        if (auto* row = dynamic_cast<PackDetailsSessionRow*> (list.getComponentForRowNumber (i)))
            if (row->getSession() != nullptr && row->getSession()->getId() == sessionId)
                return row;
    // Null also means that the session is stored but the list has not refreshed, which the test
    // with the writing thread relies on.
    return nullptr;
}

juce::MouseEvent clickOn (juce::Component& component, juce::ModifierKeys mods)
{
    // One instant serves as both the event time and the mouse-down time, and the last two
    // arguments mean one click and no drag, so a row takes the event as a plain click. Only the
    // modifiers differ between the callers.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), {}, mods, juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
        juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component, &component,
        now, {}, now, 1, false);
}

TEST (PackDetails, AnIdThatNamesNoPackGivesTheEmptyDialog)
{
    DetailsLibrary library;
    // "999" is a well-formed id that no pack has, while "1x" is one that a lenient number parser
    // would read as 1. The id text has to be accepted or refused as a whole.
    for (const auto* text : {"999", "abc", "", "1x", "-1"})
    {
        SCOPED_TRACE (text);
        for (const auto extended : {false, true})
        {
            PackDetails dialog (text, extended);
            EXPECT_EQ (dialog.getPack(), nullptr);
            // The extended form also falls back to the narrow size here: the 960 pixel width is
            // used only when there is a pack to show.
            EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 640, 480));
            EXPECT_EQ (dialog.getNumRows(), 0);
            EXPECT_EQ (child<juce::ComboBox> (dialog, "keyBox")->getNumItems(), 0);
            EXPECT_TRUE (child<juce::Component> (dialog, "sessionList")->isVisible());
            // Counts the calls of the chooser. With no pack, chooseArtwork has to return before it
            // asks the user for a file it could not store.
            auto asked = 0;
            dialog.setArtworkChooser ([&] { return ++asked, juce::File(); });
            dialog.chooseArtwork();
            // 0x40004 is the menu id for 4 columns by 4 rows, a valid choice that must still add
            // nothing because there is no pack to own the session.
            dialog.addMenuItemChosen (0x40004);
            EXPECT_EQ (asked, 0);
        }
    }
    // Checked once after all ten dialogs, since a session added by one of them would stay in the
    // shared library.
    EXPECT_EQ (library.count ("sampleSessions"), 0);
}

TEST (PackDetails, ShowsThePacksValuesInEitherForm)
{
    DetailsLibrary library (true);
    PackDetails dialog (juce::String (library.packId), true);
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 960, 480));
    EXPECT_EQ (child<juce::Label> (dialog, "nameLabel")->getText(), "Drums");
    EXPECT_EQ (child<juce::Label> (dialog, "tempoLabel")->getText(), "127.5");
    EXPECT_EQ (child<juce::ComboBox> (dialog, "keyBox")->getText(), "Dm");
    // A stored quantize of 0.0 selects the "-" item, so the box is never left blank for it.
    EXPECT_EQ (child<juce::ComboBox> (dialog, "quantizeBox")->getText(), "-");
    EXPECT_EQ (child<juce::ComboBox> (dialog, "drumQuantizeBox")->getText(), "1/4");
    EXPECT_EQ (child<juce::TextEditor> (dialog, "shortDescriptionEditor")->getText(), "Short one");
    EXPECT_EQ (child<juce::TextEditor> (dialog, "longDescriptionEditor")->getText(), "Long one");
    EXPECT_EQ (child<juce::TextEditor> (dialog, "Author")->getText(), "Kim");
    EXPECT_EQ (child<juce::TextEditor> (dialog, "Copyright")->getText(), "(c) Kim");
    EXPECT_EQ (child<juce::TextEditor> (dialog, "Version")->getText(), "2");
    EXPECT_EQ (child<juce::TextEditor> (dialog, "Product ID")->getText(), "com.example.drums");
    EXPECT_TRUE (child<juce::ToggleButton> (dialog, "userPackToggle")->getToggleState());
    EXPECT_TRUE (child<juce::Component> (dialog, "Author")->isVisible());

    // Opened while the extended dialog still exists, so two dialogs may show one pack. The short
    // form keeps the "Author" field as a child and only hides it, which is why the lookup still
    // works.
    PackDetails shortForm (juce::String (library.packId), false);
    EXPECT_EQ (shortForm.getBounds(), juce::Rectangle<int> (0, 0, 640, 480));
    EXPECT_FALSE (child<juce::Component> (shortForm, "Author")->isVisible());
}

TEST (PackDetails, LaysOutTheListAndTheDescriptionsByTheRowHeight)
{
    for (const auto drumming : {false, true})
    {
        SCOPED_TRACE (drumming ? "drumming" : "no drumming");
        DetailsLibrary library (drumming);
        PackDetails dialog (juce::String (library.packId), false);
        // The row height depends on whether there is a drum quantize row. Both heights divide the
        // 140 pixel artwork evenly: 5 rows of 28 or 4 rows of 35.
        const auto h = drumming ? 28 : 35;
        // With h = 28 the list is 392 high and ends at 412, and the button runs from 432 to 460.
        // That leaves a gap of 20 between them and a margin of 20 below, and both stay the same
        // for h = 35.
        EXPECT_EQ (child<juce::Component> (dialog, "sessionList")->getBounds(),
                   juce::Rectangle<int> (20, 20, 120, 420 - h));
        EXPECT_EQ (child<juce::Component> (dialog, "addButton")->getBounds(),
                   juce::Rectangle<int> (20, 460 - h, 120, h));
        EXPECT_EQ (child<juce::Component> (dialog, "artwork")->getBounds(),
                   juce::Rectangle<int> (160, 20, 140, 140));
        // With h = 28 the short description runs from 208 to 310 and the long one from 358 to 460.
        // The tops move down with the row height while the bottoms stay fixed.
        EXPECT_EQ (child<juce::Component> (dialog, "shortDescriptionEditor")->getBounds(),
                   juce::Rectangle<int> (160, 180 + h, 460, 130 - h));
        EXPECT_EQ (child<juce::Component> (dialog, "longDescriptionEditor")->getBounds(),
                   juce::Rectangle<int> (160, 330 + h, 460, 130 - h));
        EXPECT_EQ (child<juce::Component> (dialog, "drumQuantizeBox")->isVisible(), drumming);
    }
}

TEST (PackDetails, RenamingToAnotherPacksNameStoresItMadeUniqueAtOnce)
{
    DetailsLibrary library;
    library.addPack ("Bass");
    PackDetails dialog (juce::String (library.packId), false);
    auto& name = *child<juce::Label> (dialog, "nameLabel");
    // The synchronous notification runs the label's listeners inside setText, so the stored name
    // can be read on the next line without pumping messages.
    name.setText ("Bass", juce::sendNotificationSync);
    EXPECT_EQ (library.pack ("name"), "Bass (1)");
    // The label has to be rewritten as well, or it would go on showing a name that the pack does
    // not have.
    EXPECT_EQ (name.getText(), "Bass (1)");
}

TEST (PackDetails, TempoAndQuantizeAreStoredAtOnceAndTheKeyByTheDeferredSave)
{
    DetailsLibrary library (true);
    {
        PackDetails dialog (juce::String (library.packId), false);
        auto& tempo = *child<juce::Label> (dialog, "tempoLabel");
        tempo.setText ("98", juce::sendNotificationSync);
        EXPECT_EQ (library.pack ("bpm"), "98.0");
        // A lone point passes the field's character filter but holds no digit, and it is stored as
        // 0 instead of being refused.
        tempo.setText (".", juce::sendNotificationSync);
        EXPECT_EQ (library.pack ("bpm"), "0.0");

        // Item ids count from 1 through 0, 1/8, 1/4, 1/2, 1, 2, 4, 8 and so on. Id 8 giving the
        // value 8 is a coincidence; id 5 below gives 1.
        child<juce::ComboBox> (dialog, "quantizeBox")->setSelectedId (8, juce::sendNotificationSync);
        EXPECT_EQ (library.pack ("quantize"), "8.0");
        child<juce::ComboBox> (dialog, "quantizeBox")->setSelectedId (1, juce::sendNotificationSync);
        EXPECT_EQ (library.pack ("quantize"), "0.0");
        child<juce::ComboBox> (dialog, "drumQuantizeBox")->setSelectedId (5, juce::sendNotificationSync);
        EXPECT_EQ (library.pack ("drumQuantize"), "1.0");

        // The key box numbers its items one above the key ids, because item 1 is "-". Item 4 is
        // thus key 3, and until the deferred save runs the database still holds the id of "Dm".
        child<juce::ComboBox> (dialog, "keyBox")->setSelectedId (4, juce::sendNotificationSync);
        EXPECT_EQ (library.pack ("keyId"),
                   juce::String (samples::Collection::getInstance()->getKeyId ("Dm")));
    }
    // The dialog went out of scope before the save delay had passed, so its destruction has to
    // write the pending key.
    EXPECT_EQ (library.pack ("keyId"), "3");

    // A short delay lets the timed save run while the dialog is still open, the other way a key
    // reaches the database. The setting is shared by the whole process.
    samples::CollectionGenericElement::setDefaultSaveDelay (50);
    {
        PackDetails dialog (juce::String (library.packId), false);
        child<juce::ComboBox> (dialog, "keyBox")->setSelectedId (2, juce::sendNotificationSync);
        EXPECT_TRUE (waitUntil ([&] { return library.pack ("keyId") == "1"; }));
    }
    // Raises the shared delay again, since a short one would let deferred saves run in the middle
    // of later tests that expect them to be pending.
    samples::CollectionGenericElement::setDefaultSaveDelay (5000);
}

TEST (PackDetails, TheTempoFieldKeepsOnlyDigitsAndPoints)
{
    DetailsLibrary library;
    PackDetails dialog (juce::String (library.packId), false);
    // The label's text editor is used the way a user would use it, which needs the dialog to be on
    // screen.
    pack_dialog_testing::ShownInWindow shown (dialog);
    auto& tempo = *child<juce::Label> (dialog, "tempoLabel");
    tempo.showEditor();
    // The label owns the editor and may delete it while messages run. The SafePointer then turns
    // null, so the test stops at an assertion and does not touch a deleted component.
    juce::Component::SafePointer<juce::TextEditor> editor (tempo.getCurrentTextEditor());
    ASSERT_NE (editor, nullptr);
    for (const auto& [typed, kept] : {std::pair{"12,5", "12.5"}, {"1a2", "12"}, {"120", "120"}})
    {
        editor->setText (typed, true);
        // The filter may run only after setText has returned, so the wait pumps messages until the
        // text is right. It also ends when the editor has vanished, which the next line reports.
        ASSERT_TRUE (waitUntil ([&] { return editor == nullptr || editor->getText() == kept; }));
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), kept) << typed;
    }
    // False means that the typed text is kept, so closing the editor commits the last value, 120,
    // and stores it.
    tempo.hideEditor (false);
    EXPECT_EQ (library.pack ("bpm"), "120.0");
}

TEST (PackDetails, FieldsAreStoredAtFocusLossAlsoWhenTheWindowClosesOnAFocusedField)
{
    DetailsLibrary library;
    auto dialog = std::make_unique<PackDetails> (juce::String (library.packId), true);
    pack_dialog_testing::ShownInWindow shown (*dialog);
    auto& copyright = *child<juce::TextEditor> (*dialog, "Copyright");
    auto& version = *child<juce::TextEditor> (*dialog, "Version");
    auto& author = *child<juce::TextEditor> (*dialog, "Author");

    // Each field is really focused and the focus awaited before its text changes, because what is
    // tested is the loss of that focus.
    copyright.grabKeyboardFocus();
    ASSERT_TRUE (waitUntil ([&] { return copyright.hasKeyboardFocus (true); }));
    copyright.setText ("(c) 2026 Kim");
    author.grabKeyboardFocus();
    ASSERT_TRUE (waitUntil ([&] { return author.hasKeyboardFocus (true); }));
    author.setText ("Lee");
    // Moving the focus delivers its notifications through the message loop, so they are given time
    // to arrive before the pack is read.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (dialog->getPack()->getCopyright(), "(c) 2026 Kim");
    version.grabKeyboardFocus();
    ASSERT_TRUE (waitUntil ([&] { return version.hasKeyboardFocus (true); }));
    version.setText ("3.5");
    EXPECT_EQ (library.pack ("copyright"), "(c) Kim");

    // The version field still has the focus, so no focus loss has stored "3.5" yet. Destroying the
    // dialog has to take over the focused field and write out every pending change.
    dialog.reset();
    EXPECT_EQ (library.pack ("copyright"), "(c) 2026 Kim");
    // The pack stores the author as an id, so the typed name is checked through the collection and
    // not in the pack's own row.
    EXPECT_EQ (
        samples::Collection::getInstance()->getAuthorName (library.pack ("authorId").getLargeIntValue()),
        "Lee");
    EXPECT_EQ (library.pack ("version"), "3.5");
}

TEST (PackDetails, AChosenArtworkIsStoredAndShownAndAFileThatIsNoImageChangesNothing)
{
    DetailsLibrary library;
    testing_support::TempDirectory pictures;
    juce::Image picture (juce::Image::RGB, 400, 300, true);
    picture.clear (picture.getBounds(), juce::Colours::orange);
    const auto png = pictures.file ("art.png");
    {
        // The inner scope closes the stream, so the whole picture is on disk before the dialog
        // reads it.
        juce::FileOutputStream out (png);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }
    // Has the right extension but holds plain text, so it can only be refused by trying to decode
    // it.
    const auto broken = pictures.file ("broken.png");
    broken.replaceWithText ("no picture");

    PackDetails dialog (juce::String (library.packId), false);
    auto* artwork = child<torvane_engine::PackArtworkComponent> (dialog, "artwork");
    // The chooser captures this variable by reference, so assigning another file changes what the
    // next call returns.
    juce::File next = png;
    dialog.setArtworkChooser ([&] { return next; });
    dialog.chooseArtwork();
    const auto artworkId = dialog.getPack()->getArtworkId();
    EXPECT_TRUE (artworkId.isNotEmpty());
    // The 400 x 300 picture is shown at a width of 200, so the component holds a reduced copy and
    // not the file's own image.
    EXPECT_EQ (artwork->getImage().getWidth(), 200);
    // The pack object has the artwork id at once, but its column is written later, hence the wait.
    EXPECT_TRUE (waitUntil ([&] { return library.pack ("artworkId") == artworkId; }));

    next = broken;
    // A failed decode has to keep both the stored id and the image on show, without clearing
    // either one first.
    dialog.chooseArtwork();
    EXPECT_EQ (dialog.getPack()->getArtworkId(), artworkId);
    EXPECT_EQ (artwork->getImage().getWidth(), 200);
}

TEST (PackDetails, TheArtworkFileChooserGoesWithTheDialogAndItsCancelChangesNothing)
{
    // A plug-in's host may delete the program while the chooser is up: it goes with the dialog.
    auto* modal = juce::ModalComponentManager::getInstance();
    for (const bool deleteDialog : {false, true})
    {
        SCOPED_TRACE (deleteDialog ? "deleted" : "cancelled");
        DetailsLibrary library;
        auto dialog = std::make_unique<PackDetails> (juce::String (library.packId), false);
        // No chooser has been set, so the real file box opens. The call must return while the box
        // is still up; with a modal loop of its own the test would hang here.
        dialog->chooseArtwork();
        auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (box, nullptr) << "opened without a loop of its own";
        EXPECT_EQ (box->getName(), "Please select a new recording artwork");

        if (deleteDialog)
            dialog.reset();
        else
            box->exitModalState (0);
        // A modal component leaves the manager through the message loop, so the count reaches zero
        // only after messages have run.
        EXPECT_TRUE (waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
        // Clears whatever is left if the wait failed, so a stuck box cannot disturb the next case.
        modal->cancelAllModalComponents();
        if (dialog != nullptr)
        {
            // Only the cancelled case still has a dialog to ask; the database check below covers
            // both cases.
            EXPECT_TRUE (dialog->getPack()->getArtworkId().isEmpty());
        }
        EXPECT_TRUE (library.pack ("artworkId").isEmpty());
    }
}

TEST (PackDetails, ItsMenusOpenWithoutALoopOfTheirOwnAndGoWithTheDialog)
{
    // A plug-in's host may delete the program while a menu is up: the menu goes with the dialog, and no
    // answer comes back into it.
    struct Case
    {
        const char* name;
        bool rowMenu;
        bool deleteDialog;
    };
    // Crosses the two menus with the two ways they can end, because the add button and the session
    // rows open their menus separately.
    const Case cases[] = {{"add menu, dismissed", false, false},
                          {"add menu, deleted", false, true},
                          {"session row menu, dismissed", true, false},
                          {"session row menu, deleted", true, true}};
    auto* modal = juce::ModalComponentManager::getInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DetailsLibrary library;
        const auto session = library.addSession (library.packId, 8, 8, true);
        auto dialog = std::make_unique<PackDetails> (juce::String (library.packId), false);
        if (c.rowMenu)
        {
            // The row menu opens on a right click. Handing mouseUp to the row directly avoids
            // depending on the position of the real pointer.
            auto* row = rowOf (*dialog, session);
            ASSERT_NE (row, nullptr);
            row->mouseUp (clickOn (*row, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
        }
        else
            dialog->buttonClicked (child<juce::TextButton> (*dialog, "addButton"));
        ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << "the menu is up, unanswered";

        if (c.deleteDialog)
            dialog.reset();
        else
            juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
        // Leaves time for a late answer to arrive, which in the deleted cases would reach a dialog
        // that is gone. The session count then shows that no menu item took effect.
        testing_support::drainMessages (std::chrono::milliseconds (50));
        EXPECT_EQ (library.count ("sampleSessions"), 1);
    }
}

TEST (PackDetails, TheAddMenuOffersOnlyTheSizesThePackLacks)
{
    for (const auto video : {false, true})
    {
        SCOPED_TRACE (video ? "video edition" : "audio edition");
        DetailsLibrary library (false, video);
        library.addSession (library.packId, 4, 4, true);
        // Not the default session, yet its size has to be blocked as well: any session of the pack
        // uses up its size.
        library.addSession (library.packId, 8, 8, false);
        PackDetails dialog (juce::String (library.packId), false);
        const auto menu = dialog.makeAddMenu();

        juce::StringArray texts;
        // The iterator stays on the top level by default, so it sees the four presets and the
        // "Custom" entry but not the sizes inside that submenu.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().text);
        EXPECT_EQ (texts.joinIntoString ("|"), "4 x 4|8 x 8|6 x 4 (phone app)|8 x 6 (tablet app)|Custom");

        // The audio edition offers sizes up to 10 x 10 and the video edition up to 8 x 8, which
        // makes 100 or 64 different ids.
        const auto count = video ? 8 : 10;
        const auto items = pack_dialog_testing::enabledItems (menu);
        EXPECT_EQ (items.size(), (size_t)(count * count));
        // An id is columns * 65536 + rows, so 8 x 6 is 0x80006. Each id in the square is checked,
        // and only 4 x 4 and 8 x 8, which the pack already has, may be disabled.
        for (int c = 1; c <= count; ++c)
            for (int r = 1; r <= count; ++r)
                EXPECT_EQ (items.at (c * 65536 + r), !((c == 4 && r == 4) || (c == 8 && r == 8)))
                    << c << " x " << r;
        EXPECT_TRUE (items.at (0x60004) && items.at (0x80006));
    }
}

TEST (PackDetails, ChoosingASizeAddsANonDefaultSessionWithItsRows)
{
    // The drum edition gives each session two sample grids, which the count of 2 further down
    // depends on; without it a session has one.
    DetailsLibrary library (true);
    library.addSession (library.packId, 4, 4, true);
    PackDetails dialog (juce::String (library.packId), false);
    // The first two ids are presets and the third, 0x30002, is a custom size, so both parts of the
    // menu lead to the same handler.
    for (const auto& [id, columns, rows] :
         {std::tuple{0x60004, 6, 4}, {0x80006, 8, 6}, {3 * 65536 + 2, 3, 2}})
    {
        dialog.addMenuItemChosen (id);
        const auto sessionId = library_testing::queryInt (
            library.db(), "SELECT id FROM sampleSessions WHERE columnCount = " + juce::String (columns) +
                              " AND rowCount = " + juce::String (rows));
        ASSERT_GE (sessionId, 0) << columns << " x " << rows;
        EXPECT_EQ (library.session (sessionId, "isDefault"), "0");
        EXPECT_EQ (library.count ("samplePackColumns", "sampleSessionId = " + juce::String (sessionId)),
                   columns);
        EXPECT_EQ (library.count ("sampleGrids", "sampleSessionId = " + juce::String (sessionId)), 2);
        // The row exists as soon as the handler returns, with no messages pumped in between.
        EXPECT_NE (rowOf (dialog, sessionId), nullptr);
    }
    // JUCE reports 0 for a menu dismissed without a choice, so it must not be decoded as a size.
    dialog.addMenuItemChosen (0);
    EXPECT_EQ (library.count ("sampleSessions"), 4);

    // From here on inserts into this table fail, which breaks the creation of a session partway
    // through.
    library.refuseInserts ("sampleGrids");
    dialog.addMenuItemChosen (0x20002);
    EXPECT_EQ (library.count ("sampleSessions"), 4);
    // Looks for columns whose session does not exist. The failed addition has to take back
    // everything it wrote, not just the session row.
    EXPECT_EQ (library.count ("samplePackColumns", "sampleSessionId NOT IN (SELECT id FROM sampleSessions)"),
               0);
    EXPECT_EQ (dialog.getNumRows(), 4);
}

TEST (PackDetails, SessionRowsResizeAndDuplicateTheirSession)
{
    DetailsLibrary library;
    const auto eight = library.addSession (library.packId, 8, 8, true);
    PackDetails dialog (juce::String (library.packId), false);
    auto* row = rowOf (dialog, eight);
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getSizeText(), "8x8");

    const auto items = pack_dialog_testing::enabledItems (row->makeMenu());
    // The menu holds two groups of sizes, told apart by their base: 100 duplicates and 300
    // resizes. The session's own size is disabled in both groups.
    EXPECT_FALSE (items.at (PackSizeMenu::itemId (100, 8, 8)));
    EXPECT_FALSE (items.at (PackSizeMenu::itemId (300, 8, 8)));
    EXPECT_TRUE (items.at (PackSizeMenu::itemId (300, 5, 3)));
    EXPECT_TRUE (items.at (PackDetailsSessionRow::kDeleteItem));

    // Copying into a smaller size makes a new session and leaves the 8 x 8 one as it is; the copy
    // must not become the default as well.
    row->menuItemChosen (PackSizeMenu::itemId (100, 4, 4));
    const auto copy =
        library_testing::queryInt (library.db(), "SELECT id FROM sampleSessions WHERE columnCount = 4");
    ASSERT_GE (copy, 0);
    EXPECT_EQ (library.session (copy, "rowCount"), "4");
    EXPECT_EQ (library.session (copy, "isDefault"), "0");
    EXPECT_EQ (library.count ("sampleGrids", "sampleSessionId = " + juce::String (copy)), 1);

    // The same kind of choice with base 300 changes the existing session in place, so its id stays
    // valid and the row only has to update its text.
    row->menuItemChosen (PackSizeMenu::itemId (300, 5, 3));
    EXPECT_EQ (library.session (eight, "columnCount"), "5");
    EXPECT_EQ (library.session (eight, "rowCount"), "3");
    EXPECT_EQ (row->getSizeText(), "5x3");

    row->menuItemChosen (0);
    EXPECT_EQ (library.count ("sampleSessions"), 2);

    library.refuseInserts ("sampleGrids");
    // The copy fails while its grids are being written, so the count stays at 2 with no half-made
    // session left behind.
    row->menuItemChosen (PackSizeMenu::itemId (100, 2, 2));
    EXPECT_EQ (library.count ("sampleSessions"), 2);
}

TEST (PackDetails, DeletingASessionKeepsOrRemovesItsTracksAsAnswered)
{
    for (const auto remove : {false, true})
    {
        SCOPED_TRACE (remove ? "Remove" : "Keep");
        DetailsLibrary library;
        const auto sessionId = library.addSession (library.packId, 8, 8, true);
        const auto gridId = library_testing::queryInt (library.db(), "SELECT id FROM sampleGrids");
        const auto trackId = library_testing::insertRow (library.db(), "sampleTracks",
                                                         {{"name", "kick"}, {"filePath", "/m/kick.wav"}});
        // The pad ties the track to the session through its grid. Without it the track would not
        // belong to the session being deleted.
        library_testing::insertRow (library.db(), "samplePads",
                                    {{"sampleTrackId", trackId},
                                     {"sampleGridId", gridId},
                                     {"columnNo", 0},
                                     {"rowNo", 0},
                                     {"playModeId", 1}});
        PackDetails dialog (juce::String (library.packId), false);
        auto* row = rowOf (dialog, sessionId);
        ASSERT_NE (row, nullptr);

        {
            // Answers the first box with 0, which declines the deletion. The scope ends this
            // answerer before the next one starts, so the two cannot compete for a box.
            pack_dialog_testing::ModalBoxAnswerer answerer ({0});
            row->menuItemChosen (PackDetailsSessionRow::kDeleteItem);
            // An empty queue only says that the answer was given; the row must also have finished
            // handling it before it can ask again.
            EXPECT_TRUE (waitUntil ([&] { return answerer.answers.empty() && !row->isAsking(); }));
            EXPECT_EQ (answerer.titles, juce::StringArray{"Delete session ?"});
        }
        EXPECT_EQ (library.count ("sampleSessions"), 1);

        // The first answer agrees to the deletion and the second decides about the tracks, so the
        // two boxes have to come in exactly this order.
        pack_dialog_testing::ModalBoxAnswerer answerer ({1, remove ? 1 : 0});
        row->menuItemChosen (PackDetailsSessionRow::kDeleteItem);
        EXPECT_TRUE (waitUntil ([&] { return library.count ("sampleSessions") == 0; }));
        EXPECT_EQ (answerer.titles.joinIntoString ("|"), "Delete session ?|Remove tracks");
        // The pads go with their grid in both cases; only the track depends on the second answer.
        EXPECT_EQ (library.count ("samplePads"), 0);
        EXPECT_EQ (library.count ("sampleTracks"), remove ? 0 : 1);
        EXPECT_TRUE (waitUntil ([&] { return rowOf (dialog, sessionId) == nullptr; }));
    }
}

TEST (PackDetails, ADialogDeletedWhileADeleteBoxIsUpTakesItDownAndDeletesNothing)
{
    // A plug-in's host may delete the program while a session row asks: the box goes with the row.
    const std::vector<std::deque<int>> answeredFirst{{}, {1}};
    auto* modal = juce::ModalComponentManager::getInstance();
    // An empty list leaves the first box standing, while {1} agrees to the deletion and so brings
    // up the second. The dialog is destroyed once in each state.
    for (const auto& answers : answeredFirst)
    {
        SCOPED_TRACE (answers.empty() ? "Delete session ?" : "Remove tracks");
        DetailsLibrary library;
        const auto sessionId = library.addSession (library.packId, 8, 8, true);
        auto dialog = std::make_unique<PackDetails> (juce::String (library.packId), false);
        auto* row = rowOf (*dialog, sessionId);
        ASSERT_NE (row, nullptr);
        pack_dialog_testing::ModalBoxAnswerer answerer (answers);
        row->menuItemChosen (PackDetailsSessionRow::kDeleteItem);
        // Waits until the prepared answers are used up and the expected box is on top, so that the
        // dialog is not deleted between two boxes.
        ASSERT_TRUE (waitUntil (
            [&]
            {
                auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                return answerer.answers.empty() && box != nullptr &&
                       box->getName() == (answers.empty() ? "Delete session ?" : "Remove tracks");
            }));

        dialog.reset();
        EXPECT_TRUE (waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
        modal->cancelAllModalComponents();
        // Agreeing in the first box alone must delete nothing: the work starts only when the
        // second question is answered too.
        EXPECT_EQ (library.count ("sampleSessions"), 1);
    }
}

TEST (PackDetails, ALeftClickMovesTheTickToTheClickedSession)
{
    DetailsLibrary library;
    const auto four = library.addSession (library.packId, 4, 4, true);
    const auto eight = library.addSession (library.packId, 8, 8, false);
    PackDetails dialog (juce::String (library.packId), false);
    auto tickShown = [&] (juce::int64 id)
    {
        auto* row = rowOf (dialog, id);
        if (row == nullptr)
            return false;
        // The tick is found by painting the row. W - 28 + 3 * 19 / 9 is about W - 21.7, and 9 + 6
        // * 19 / 9 is about 21.7, so pixel (W - 22, 21) lies on the tick's corner.
        const auto image = pack_dialog_testing::paintOf (*row);
        // The tick's corner, (3, 6) scaled by 19 / 9 and moved to (W - 28, 9).
        return pack_dialog_testing::isWhite (image, row->getWidth() - 22, 21);
    };
    EXPECT_TRUE (tickShown (four));
    EXPECT_FALSE (tickShown (eight));

    auto* row = rowOf (dialog, eight);
    // Empty modifiers make this a plain click, which selects the default session where a right
    // click would open the menu.
    row->mouseUp (clickOn (*row, {}));
    EXPECT_EQ (library.session (eight, "isDefault"), "1");
    EXPECT_EQ (library.session (four, "isDefault"), "0");
    // The database is right at once, but the row that loses its tick may be refreshed only by a
    // later message.
    EXPECT_TRUE (waitUntil ([&] { return tickShown (eight) && !tickShown (four); }));
}

TEST (PackDetails, ASessionWrittenOnAnotherThreadShowsAfterTheNextLoopTurn)
{
    DetailsLibrary library;
    library.addSession (library.packId, 4, 4, true);
    PackDetails dialog (juce::String (library.packId), false);
    juce::int64 written = -1;
    std::thread job ([&] { written = library.addSession (library.packId, 2, 2, false); });
    // Joining makes it correct to read the new id without a lock. It also blocks this thread, so
    // the library's notification cannot have been handled when the next line looks for the row.
    job.join();
    EXPECT_EQ (rowOf (dialog, written), nullptr);
    // Pumping messages lets the notification arrive, and the list updates itself on the message
    // thread.
    EXPECT_TRUE (waitUntil ([&] { return rowOf (dialog, written) != nullptr; }));
}

} // namespace pack_details_test
