/*
 * Drives the controllers editor, its toolbar and the whole mapping editor through button presses
 * and direct calls, then checks the list, the bound mapping and the files on disk. A shared
 * fixture replaces the dialogs with functions that answer from its fields, while some tests put a
 * second editor on the same list to delete it in mid-question. Many results arrive through the
 * message loop, so tests wait for a visible effect before they check the rest. An editor's toolbar
 * is given an empty mapping before that editor is destroyed.
 */
#include "mapping/editor/ControllerMappingEditor.h"
#include "mapping/editor/ControllerToolbar.h"
#include "mapping/tests/support/ControllerEditorFixtures.h"
#include "mapping/tests/support/EditorCatalogue.h"

#include "control/XmlControllerDocument.h"
#include "settings/Localisation.h"

#include <gtest/gtest.h>

namespace
{

using controller_testing::modelAt;

// The controllers editor over the MIDI-like list with the custom controllers' folder in a temporary
// folder, a mapping of the MIDI-like kind, and the dialogs answered by the test.
struct Bar
{
    // Members are destroyed in reverse order, so the editor goes before the list it was built on,
    // and the temporary folders outlast them both.
    controller_testing::ControllerFolders folders;
    controller_testing::MidiLikeList midi;
    editor_testing::Catalogue c;
    core::Ref<editor_testing::MappingEverything> mapping{new editor_testing::MappingEverything (&c.centre)};
    control::ControllersEditor editor{midi.list};
    // The file is what the replaced file dialog answers, set by a test before it presses Import or
    // Export; proposed records what the toolbar suggested for that dialog.
    juce::File file, proposed;
    bool answer = true;
    // Empty until a question is put, so tests also use it as the sign that the toolbar has asked.
    juce::String asked;
    int infoWindows = 0;

    Bar()
    {
        editor.setSize (280, 400);
        auto& toolbar = editor.getToolbar();
        // The replacement answers at once, inside the call, so no native dialog opens and no user
        // is needed.
        toolbar.setFileFunction (
            [this] (bool, const juce::String&, const juce::String&, const juce::File& proposal,
                    const control::ControllerToolbar::Chosen& chosen)
            {
                proposed = proposal;
                chosen (file);
            });
        toolbar.setConfirmFunction (
            [this] (const juce::String& title, const juce::String& message,
                    const std::function<void (bool)>& answered)
            {
                // Recorded before the answer is given. A test that sees the text can then count on
                // the answer having been passed on in the same call.
                asked = title + ": " + message;
                answered (answer);
            });
        // Counts the requests for an info window and never calls Accepted, so whatever a test
        // finds in the list was stored without the user confirming anything.
        midi.list.setInfoEditor ([this] (const control::ControllerInfo&, juce::Component*, juce::LookAndFeel*,
                                         const control::ControllerList::Accepted&) { ++infoWindows; });
        toolbar.setControllerMapping (core::Ref<control::ControllerMapping> (mapping.get()));
    }
    // The body of a destructor runs before any member is destroyed, so the toolbar lets go of the
    // mapping while both still exist.
    ~Bar() { editor.getToolbar().setControllerMapping ({}); }

    /** A custom controller of the id read from its file, listed and bound to the mapping. */
    core::Ref<control::Controller> bindCustom (const juce::File& own, const juce::String& id)
    {
        // The file has to be written first, because the controller constructed next reads its id
        // from it.
        own.replaceWithText (controller_testing::documentText ("midi", id));
        core::Ref<control::Controller> custom (
            new control::CustomController (own, control::midiController, false));
        midi.list.add (custom, false, false, false);
        mapping->setController (custom);
        return custom;
    }

    control::ControllerToolbarButton& button (int index) { return editor.getToolbar().getButton (index); }

    // Joins the texts of the enabled buttons in index order: 0 is "+", 1 "-", 2 "i", 3 "x2", 4
    // "->[]" and 5 "[]->". Tests press the buttons by these indices, so a reordered toolbar would
    // make them press the wrong ones.
    juce::String enabled()
    {
        juce::StringArray texts;
        for (int i = 0; i < 6; ++i)
            if (button (i).isEnabled())
                texts.add (button (i).getButtonText());
        return texts.joinIntoString (" ");
    }

    // Hidden controllers are left out, and the order is that of the list, so one string comparison
    // checks both the names and the positions.
    juce::String models() const
    {
        juce::StringArray names;
        for (int i = 0; i < midi.list.getNumControllers (false); ++i)
            names.add (modelAt (midi.list, i));
        return names.joinIntoString ("|");
    }
};

TEST (ControllerToolbar, ButtonsFollowTheBoundControllerAndAreLaidOutUnderTheSearch)
{
    Bar b;
    // With nothing bound, adding and importing are the two actions left, since the others need a
    // controller to act on.
    EXPECT_EQ (b.enabled(), "+ ->[]");
    b.mapping->setController (b.midi.at (0));
    EXPECT_EQ (b.enabled(), "+ x2 ->[] []->");
    // Index 4 is the model "Mine", which unlike the controller at index 0 can also be removed and
    // have its info edited.
    b.mapping->setController (b.midi.at (4));
    EXPECT_EQ (b.enabled(), "+ - i x2 ->[] []->");
    EXPECT_EQ (b.button (0).getTooltip(), "Add Controller Mappings");
    EXPECT_EQ (b.button (5).getTooltip(), "Export Controller Mappings");

    auto& toolbar = b.editor.getToolbar();
    toolbar.setBounds (0, 0, 280, 50);
    EXPECT_EQ (toolbar.getSearchEditor().getBounds(), juce::Rectangle<int> (0, 0, 280, 23));
    // Six buttons of 46 take 276 of the 280 pixels, leaving 2 at either side. They start at 25,
    // which is 2 below the search's 23, and end at 48 of the 50.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (b.button (i).getBounds(), juce::Rectangle<int> (2 + i * 46, 25, 46, 23)) << i;
}

TEST (ControllerToolbar, DuplicateNamesTheCopyAfterTheListsModels)
{
    control::ControllerList list;
    // The ids run from 1 to 4, counted from the list's size, so no add has to be renumbered.
    for (const char* model : {"Alpha", "Mix (02)", "Beta", "Beta (1)"})
        list.add (controller_testing::plain ((uint32_t)list.getNumControllers (true) + 1, model), false,
                  false, false);

    struct Case
    {
        const char* model;
        const char* copy;
    };
    // A trailing number is dropped and the first free name is taken. "Alpha (2)" becomes "Alpha",
    // which is listed, so the copy is "Alpha (1)"; "Beta" and "Beta (1)" are both listed, so "Beta
    // (2)" follows. "(02)" is not read as a copy number and stays part of the name. "Gamma" is not
    // listed at all and is used bare.
    for (const auto& c : {Case{"Alpha (2)", "Alpha (1)"}, Case{"Beta", "Beta (2)"},
                          Case{"Mix (02)", "Mix (02) (1)"}, Case{"Gamma (2)", "Gamma"}})
        EXPECT_EQ (control::ControllerToolbar::duplicateName (c.model, list), c.copy) << c.model;
}

TEST (ControllerToolbar, DuplicateAndAddMakeSavedCustomControllersAndBindThem)
{
    Bar b;
    b.mapping->setController (b.midi.at (1));
    b.button (3).triggerClick();
    // The request for the info window marks the end of the work, so the list and the mapping can
    // be read after it.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return b.infoWindows == 1; }));
    // The copy goes to the end of the list, not beside its original at index 1.
    EXPECT_EQ (b.models(), "APC 40|APC 40 mkII|APC Mini|Launchpad MK2|Mine|APC 40 mkII (1)");
    EXPECT_EQ (b.mapping->getController(), b.midi.at (5));
    // The file exists although the info window was never accepted: the copy is saved as soon as it
    // is made.
    EXPECT_TRUE (b.midi.at (5)->getDocument()->getFile().existsAsFile());

    b.button (0).triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return b.infoWindows == 2; }));
    EXPECT_EQ (modelAt (b.midi.list, 6), "Model");
    EXPECT_EQ (b.mapping->getController(), b.midi.at (6));
}

TEST (ControllerToolbar, RemoveAsksThenBindsTheNextOrTheNewLastOrNone)
{
    Bar b;
    // A separate empty list for the second half, where the removed controller has to be the last
    // one left.
    control::ControllerList only;
    b.mapping->setController (b.midi.at (4));

    b.answer = false;
    b.button (1).triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return b.asked.isNotEmpty(); }));
    EXPECT_EQ (b.asked, "Remove Controller: Are you sure you want to delete this Controller?");
    // The refusal was delivered together with the question, so an unchanged count of five shows
    // that it was respected.
    EXPECT_EQ (b.midi.list.getNumControllers (false), 5);

    b.answer = true;
    b.button (1).triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return b.midi.list.getNumControllers (false) == 4; }));
    // Index 4 was the last of five. No controller follows it, so the binding moves to the new last
    // one, at index 3.
    EXPECT_EQ (b.mapping->getController(), b.midi.at (3));

    // The only controller removed leaves the mapping without one, and its file is gone.
    control::ControllersEditor alone (only);
    alone.getToolbar().setControllerMapping (core::Ref<control::ControllerMapping> (b.mapping.get()));
    // The confirm function belongs to one toolbar, so the one the fixture installed does not
    // answer for this second editor.
    alone.getToolbar().setConfirmFunction ([] (auto&&, auto&&, auto&& answered) { answered (true); });
    const auto made = control::ControllerToolbar::addController (only, *b.mapping);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (b.mapping->getController(), made);
    const auto file = made->getDocument()->getFile();
    EXPECT_TRUE (file.existsAsFile());
    alone.getToolbar().getButton (1).triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return only.getNumControllers (true) == 0; }));
    EXPECT_EQ (b.mapping->getController(), nullptr);
    EXPECT_FALSE (file.existsAsFile());
    // The fixture's destructor unbinds its own editor and not this one, which is destroyed before
    // the mapping's owner.
    alone.getToolbar().setControllerMapping ({});
}

TEST (ControllerToolbar, TheSearchKeepsThePassingSelectionAndAListChangeEmptiesIt)
{
    Bar b;
    auto& box = b.editor.getListBox();
    box.updateContent();
    box.selectController (b.midi.at (2));
    auto& search = b.editor.getToolbar().getSearchEditor();

    // Passing false sends no change notification, so the listener method is called by hand. The
    // filter has then run by the time the selection is read.
    search.setText ("akai", false);
    b.editor.getToolbar().textEditorTextChanged (search);
    EXPECT_EQ (box.getSelectedController(), b.midi.at (2));
    search.setText ("novation", false);
    b.editor.getToolbar().textEditorTextChanged (search);
    // The selected controller no longer passes the filter, and the selection is dropped instead of
    // moving to another row.
    EXPECT_EQ (box.getSelectedController(), nullptr);

    b.midi.list.add (controller_testing::plain (77, "Added"), false, false, false);
    EXPECT_EQ (search.getText(), "");
    // Five fixture controllers and the added one: emptying the search also lifts the filter, or
    // the rows would still be those matching "novation".
    EXPECT_EQ (b.editor.getModel().getNumRows(), 6);
}

TEST (ControllerToolbar, ImportTakesADocumentOfTheListsKindAndAFailedOneAddsNothing)
{
    Bar b;
    const auto folder = b.folders.temp.getFolder();
    const auto midiFile = folder.getChildFile ("in.mappings");
    midiFile.replaceWithText (controller_testing::documentText ("midi", "31"));
    const auto keyboardFile = folder.getChildFile ("keys.mappings");
    keyboardFile.replaceWithText (controller_testing::documentText ("keyboard", "32"));

    b.file = midiFile;
    b.button (4).triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return b.midi.list.getNumControllers (false) == 6; }));
    // Unlike Add and Duplicate, an import lists the controller without binding it to the mapping.
    EXPECT_EQ (b.mapping->getController(), nullptr);

    // The failure is told in the document's own box, closed here.
    struct Closer : juce::Timer
    {
        bool closed = false;
        // The box appears some time after the click, so the timer looks for a modal component at
        // each tick and dismisses whatever it finds.
        void timerCallback() override
        {
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
            {
                modal->exitModalState (0);
                closed = true;
            }
        }
    } closer;
    // Has to be running before the click, because nothing else in the test would dismiss the box.
    closer.startTimer (20);
    b.file = keyboardFile;
    b.button (4).triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return closer.closed; }));
    closer.stopTimer();
    // Leaves the message loop time to finish the dismissal before the list is counted and another
    // editor is opened.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (b.midi.list.getNumControllers (false), 6);

    // An empty list takes either kind.
    control::ControllerList empty;
    control::ControllersEditor other (empty);
    other.getToolbar().setControllerMapping (core::Ref<control::ControllerMapping> (b.mapping.get()));
    other.getToolbar().setFileFunction ([&] (auto&&, auto&&, auto&&, auto&&, auto&& chosen)
                                        { chosen (keyboardFile); });
    other.getToolbar().getButton (4).triggerClick();
    // The same keyboard document that the MIDI list refused is accepted here, because there is no
    // listed controller to set the kind.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return empty.getNumControllers (false) == 1; }));
    other.getToolbar().setControllerMapping ({});
}

TEST (ControllerToolbar, ExportWritesACopyUnderAFreshIdAndTheControllerKeepsItsFileIdAndChanges)
{
    Bar b;
    const auto folder = b.folders.temp.getFolder();
    const auto own = folder.getChildFile ("own.mappings");
    const auto custom = b.bindCustom (own, "41");

    auto* document = custom->getDocument();
    auto info = document->getInfo();
    // The edit stays in memory. Until the document is saved, the file on disk still holds the old
    // model, which lets the test tell the two sources apart.
    info.setPropertyValue (control::ControllerInfo::model, "Unsaved");
    document->setInfo (info);
    ASSERT_TRUE (document->hasChangedSinceSaved());

    b.file = folder.getChildFile ("copy.mappings");
    b.button (5).triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return b.file.existsAsFile(); }));

    control::XmlControllerDocument copy (control::midiController);
    ASSERT_TRUE (copy.loadFrom (b.file, false).wasOk());
    EXPECT_NE (copy.getId(), 41u);
    // Finding the unsaved name in the copy shows that the export writes the document as it stands
    // in memory and not the file on disk.
    EXPECT_EQ (copy.getInfo().getPropertyValue (control::ControllerInfo::model), "Unsaved");
    EXPECT_EQ (document->getId(), 41u);
    EXPECT_EQ (document->getFile(), own);
    // The export is no save of the original: its id and file are as before, and its edit still
    // counts as unsaved.
    EXPECT_TRUE (document->hasChangedSinceSaved());
}

TEST (ControllerToolbar, AnExportProposesTheControllersTitleAndANameTypedBareGetsTheDocumentsExtension)
{
    Bar b;
    const auto folder = b.folders.temp.getFolder();
    const auto custom = b.bindCustom (folder.getChildFile ("own.mappings"), "43");
    auto info = custom->getDocument()->getInfo();
    // The colon and the slash are not legal in a file name, so the title cannot be proposed as it
    // is.
    info.setPropertyValue (control::ControllerInfo::model, "Deck: A/B");
    custom->getDocument()->setInfo (info);

    // Named after the controller, legal as a file name, with the extension the import dialog lists.
    b.file = folder.getChildFile ("mine");
    b.button (5).triggerClick();
    const auto written = folder.getChildFile ("mine.mappings");
    ASSERT_TRUE (testing_support::waitUntil ([&] { return written.existsAsFile(); }));
    EXPECT_EQ (b.proposed.getFileName(),
               juce::File::createLegalFileName (custom->getDocument()->getTitle()) + ".mappings");
    EXPECT_FALSE (b.proposed.getFileName().containsAnyOf ("/:"));
    // The extension replaces the bare name instead of being written beside it, so "mine" leads to
    // "mine.mappings" alone.
    EXPECT_FALSE (folder.getChildFile ("mine").exists());

    // The name with the extension is taken: asked first, and a refusal writes nothing.
    written.replaceWithText ("kept");
    b.answer = false;
    b.button (5).triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return b.asked.isNotEmpty(); }));
    // The check is on the start of the message, as the rest goes on to concern the file.
    EXPECT_TRUE (b.asked.startsWith ("Export Mapping: There's already a file called"));
    EXPECT_EQ (written.loadFileAsString(), "kept");

    b.asked.clear();
    b.answer = true;
    b.button (5).triggerClick();
    // The file already exists, so waiting for its existence would end at once; the changed content
    // is what shows the overwrite.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return written.loadFileAsString() != "kept"; }));
    control::XmlControllerDocument copy (control::midiController);
    EXPECT_TRUE (copy.loadFrom (written, false).wasOk());
}

TEST (ControllerToolbar, AFailedExportIsToldInABoxThatGoesWithTheEditor)
{
    // A plug-in's host may delete the editor while the box is up.
    Bar b;
    const auto folder = b.folders.temp.getFolder();
    b.bindCustom (folder.getChildFile ("own.mappings"), "42");

    // Held by a pointer so that it can be destroyed while its box is up. The fixture's own editor
    // on the same list stays alive.
    auto other = std::make_unique<control::ControllersEditor> (b.midi.list);
    auto& toolbar = other->getToolbar();
    toolbar.setControllerMapping (core::Ref<control::ControllerMapping> (b.mapping.get()));
    // A folder cannot be written as a file.
    const auto taken = folder.getChildFile ("taken.mappings");
    ASSERT_TRUE (taken.createDirectory());
    // With a file inside, the folder cannot be removed by a plain, non-recursive delete either, so
    // the write has no way to succeed.
    ASSERT_TRUE (taken.getChildFile ("inside").replaceWithText ("a folder that is not empty"));
    toolbar.setFileFunction ([&taken] (auto&&, auto&&, auto&&, auto&&, auto&& chosen) { chosen (taken); });
    toolbar.getButton (5).triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&toolbar] { return toolbar.isTelling(); }));
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Export Mapping");

    toolbar.setControllerMapping ({});
    other.reset();
    // Checked right after the reset, with no message loop in between: the box must be gone when
    // the editor's destructor returns.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // Runs whatever is still queued. A late callback that reached for the deleted toolbar would do
    // so here, inside the test.
    testing_support::drainMessages (std::chrono::milliseconds (50));
}

TEST (ControllerMappingEditor, FramesTheControllersAndTheMappingsAndBindsWhatTheUserPicks)
{
    controller_testing::ControllerFolders folders;
    controller_testing::MidiLikeList midi;
    editor_testing::Catalogue c;
    control::ControllerMappingEditor editor (midi.list);
    editor.setSize (800, 500);
    EXPECT_EQ (editor.getControllerFrame().getBounds(), juce::Rectangle<int> (0, 0, 280, 500));
    // The controllers take 280 pixels and the mappings the other 520 of the 800.
    EXPECT_EQ (editor.getMappingsFrame().getBounds(), juce::Rectangle<int> (280, 0, 520, 500));
    EXPECT_EQ (editor.getControllerFrame().getTitle(), "Controller");
    EXPECT_EQ (editor.getMappingsFrame().getTitle(), "Mappings");
    auto& controllers = editor.getControllersEditor();
    EXPECT_EQ (controllers.getToolbar().getHeight(), 50);
    EXPECT_EQ (controllers.getToolbar().getY() - controllers.getListBox().getBottom(), 4);

    core::Ref<editor_testing::MappingEverything> first (new editor_testing::MappingEverything (&c.centre));
    auto& box = controllers.getListBox();
    box.updateContent();
    box.selectController (midi.at (3));
    editor.edit (core::Ref<control::ControllerMapping> (first.get()));
    // The mapping has no controller yet, so editing it leaves the user's selection alone, and
    // there is nothing whose events could be mapped.
    EXPECT_EQ (box.getSelectedController(), midi.at (3));
    EXPECT_FALSE (editor.getEventMappingEditor().isEnabled());

    // The user's click binds, as chosen by the user.
    controllers.getModel().listBoxItemClicked (1, controller_testing::clickOn (box));
    box.selectRow (1);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (first->getController(), midi.at (1));
    EXPECT_TRUE (first->isChosenByUser());
    EXPECT_TRUE (editor.getEventMappingEditor().isEnabled());

    // Bound elsewhere: the list follows; after another mapping is edited, the first moves nothing.
    first->setController (midi.at (4));
    EXPECT_EQ (box.getSelectedController(), midi.at (4));
    core::Ref<editor_testing::MappingEverything> second (new editor_testing::MappingEverything (&c.centre));
    editor.edit (core::Ref<control::ControllerMapping> (second.get()));
    // The editor now follows the second mapping, so this change must not move the selection from
    // index 4 to index 0.
    first->setController (midi.at (0));
    EXPECT_EQ (box.getSelectedController(), midi.at (4));
    // Both mappings are declared after the editor and their references go first, so the editor
    // lets go of them here.
    editor.edit ({});

    // A new language retitles both frames.
    auto* localisation = babylon::Localisation::getInstance();
    localisation->setLanguage (babylon::kFrench,
                               new juce::LocalisedStrings (
                                   "\"Mappings\" = \"Affectations\"\n\"Controller\" = \"Manette\"\n", false));
    // Only the language was set; neither the editor nor its frames were called, so they must
    // listen for the change themselves.
    EXPECT_EQ (editor.getMappingsFrame().getTitle(), "Affectations");
    EXPECT_EQ (editor.getControllerFrame().getTitle(), "Manette");
    // The translations are shared by the whole process. Without this reset, later tests comparing
    // English texts would get the French ones.
    localisation->setLanguage (babylon::kUndefinedLanguage, nullptr);
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

} // namespace

TEST (ControllerToolbar, AnInfoWindowGoesWithTheEditorUnansweredAndItsOkStillStoresTheEdits)
{
    // A plug-in's host may delete the editor while the window is up.
    struct Case
    {
        const char* opener;
        std::function<void (control::ControllersEditor&)> open;
    };
    const Case cases[] = {
        {"Add", [] (control::ControllersEditor& e) { e.getToolbar().getButton (0).triggerClick(); }},
        {"Info", [] (control::ControllersEditor& e) { e.getToolbar().getButton (2).triggerClick(); }},
        {"Duplicate", [] (control::ControllersEditor& e) { e.getToolbar().getButton (3).triggerClick(); }},
        {"double click", [] (control::ControllersEditor& e)
         { e.getModel().listBoxItemDoubleClicked (4, controller_testing::clickOn (e.getListBox())); }},
    };
    for (const auto& c : cases)
        for (const bool answered : {false, true})
        {
            SCOPED_TRACE (juce::String (c.opener) + (answered ? ", answered" : ", deleted"));
            Bar b;
            // The fixture installed a function that merely counts requests; an empty one lets the
            // real window open.
            b.midi.list.setInfoEditor ({});
            b.mapping->setController (b.midi.at (4));
            // A second editor, owned by the test, because the fixture's own cannot be destroyed
            // early.
            auto editor = std::make_unique<control::ControllersEditor> (b.midi.list);
            editor->getToolbar().setControllerMapping (
                core::Ref<control::ControllerMapping> (b.mapping.get()));

            c.open (*editor);
            control::ControllerInfoWindow* window = nullptr;
            // The window opens through the message loop, so the modal component is looked up again
            // until the cast finds one of the right type.
            ASSERT_TRUE (testing_support::waitUntil (
                [&]
                {
                    window = dynamic_cast<control::ControllerInfoWindow*> (
                        juce::Component::getCurrentlyModalComponent());
                    return window != nullptr;
                }));
            // The first property is the model, which is why "Typed" is looked for among the
            // models. Passing true sends the change notification, as typing would.
            window->getEditor().getPropertyEditor (0).getEditor().setText ("Typed", true);

            if (answered)
            {
                // Called through the base class, where keyPressed is public; the call is virtual
                // and still reaches the window's own handler.
                static_cast<juce::Component*> (window)->keyPressed (
                    juce::KeyPress (juce::KeyPress::returnKey));
                ASSERT_TRUE (testing_support::waitUntil ([&] { return b.models().contains ("Typed"); }));
                EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
            }
            else
            {
                editor->getToolbar().setControllerMapping ({});
                editor.reset();
                EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
                testing_support::drainMessages (std::chrono::milliseconds (50));
                // Looked at after the queue is drained, so an edit stored late would be noticed as
                // well.
                EXPECT_FALSE (b.models().contains ("Typed")) << b.models().toStdString();
            }
            // In the deleted case the pointer is already empty and the mapping was released before
            // the reset.
            if (editor != nullptr)
                editor->getToolbar().setControllerMapping ({});
        }
}

TEST (ControllerToolbar, AnEditorDeletedWhileRemoveAsksOrADialogIsUpTakesItDownAndDoesNothing)
{
    // A plug-in's host may delete the editor while the question or a file dialog is up. The question is
    // the toolbar's own box; the dialogs are held by the test (the framework's may be another process)
    // and answered after the editor went.
    struct Case
    {
        const char* action;
        int button;
    };
    for (const auto& c : {Case{"Remove", 1}, Case{"Import", 4}, Case{"Export", 5}})
        for (const bool deleted : {true, false})
        {
            SCOPED_TRACE (juce::String (c.action) + (deleted ? ", deleted" : ", answered"));
            Bar b;
            const auto folder = b.folders.temp.getFolder();
            const auto custom = b.bindCustom (folder.getChildFile ("own.mappings"), "43");
            const auto in = folder.getChildFile ("in.mappings");
            in.replaceWithText (controller_testing::documentText ("midi", "44"));
            const auto out = folder.getChildFile ("out.mappings");
            const auto before = b.models();

            auto editor = std::make_unique<control::ControllersEditor> (b.midi.list);
            auto& toolbar = editor->getToolbar();
            toolbar.setControllerMapping (core::Ref<control::ControllerMapping> (b.mapping.get()));
            control::ControllerToolbar::Chosen held;
            // Keeps the answer function instead of calling it, which stands for a dialog still
            // open. The test calls it later, before or after the editor's end.
            toolbar.setFileFunction ([&held] (auto&&, auto&&, auto&&, auto&&, auto&& chosen)
                                     { held = chosen; });

            toolbar.getButton (c.button).triggerClick();
            const bool box = c.button == 1;
            // Remove shows the toolbar's own box, while for Import and Export the sign is that the
            // answer function has arrived.
            ASSERT_TRUE (
                testing_support::waitUntil ([&] { return box ? toolbar.isAsking() : held != nullptr; }));
            auto* modal = juce::Component::getCurrentlyModalComponent();
            if (box)
            {
                ASSERT_NE (modal, nullptr);
                EXPECT_EQ (modal->getName(), "Remove Controller");
            }

            if (deleted)
            {
                toolbar.setControllerMapping ({});
                editor.reset();
                EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
                // Empty for Remove, where there was no file dialog. For the others the answer
                // reaches a toolbar that no longer exists and must have no effect.
                if (held)
                    held (c.button == 4 ? in : out);
                testing_support::drainMessages (std::chrono::milliseconds (50));
                EXPECT_EQ (b.models(), before);
                EXPECT_TRUE (custom->getDocument()->getFile().existsAsFile());
                EXPECT_FALSE (out.existsAsFile());
                // The toolbar reference dangles once the editor is reset, so the code below must
                // not run in this case.
                continue;
            }

            // Return stands for the confirming button of the box.
            if (box)
                modal->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            else
                held (c.button == 4 ? in : out);
            const auto done = [&]
            {
                switch (c.button)
                {
                case 1:
                    return b.midi.list.indexOf (custom) < 0;
                case 4:
                    // Seven are the five fixture controllers, the custom one bound above and the
                    // imported one.
                    return b.midi.list.getNumControllers (false) == 7;
                default:
                    return out.existsAsFile();
                }
            };
            EXPECT_TRUE (testing_support::waitUntil (done));
            EXPECT_FALSE (toolbar.isAsking());
            toolbar.setControllerMapping ({});
        }
}
