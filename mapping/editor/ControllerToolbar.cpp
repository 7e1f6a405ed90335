/*
 * Runs the commands on a controller list: add, remove, describe, duplicate, import and export,
 * plus the search field that filters the list box. The buttons follow the edited mapping, set
 * their state by its controller and hand a click to their own action. Actions that need an answer
 * return at once and finish in a callback, so they capture what they need and check again what may
 * have changed meanwhile. File dialogs and questions go through the toolbar, where a function can
 * stand in for either; answers from such a function are dropped once the toolbar is gone.
 */
#include "mapping/editor/ControllerToolbar.h"

#include "mapping/controllers/ControllerFactory.h"
#include "mapping/editor/ControllerMappingEditor.h"

#include "control/ControllerDocument.h"
#include "control/ControllerInfo.h"
#include "control/CopyName.h"
#include "control/XmlControllerDocument.h"
#include "foundation/vice/FileChoosers.h"

namespace control
{

namespace
{
    const juce::String kDocumentPatterns ("*.mappings;*.mappings.xml");
    const juce::String kDocumentExtension (".mappings");

    /** Where the dialogs start: the user's documents folder, or the home folder where there is none. */
    juce::File documentsFolder()
    {
        const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        return documents.isDirectory() ? documents
                                       : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    // The model name in the controller's record, or an empty string for a null controller or one
    // without a document.
    juce::String modelOf (const core::Ref<Controller>& controller)
    {
        auto* document = controller != nullptr ? controller->getDocument() : nullptr;
        return document != nullptr ? document->getInfo().getPropertyValue (ControllerInfo::model)
                                   : juce::String();
    }
} // namespace

//==============================================================================
ControllerToolbarButton::ControllerToolbarButton (ControllerToolbar& owner, const juce::String& label,
                                                  const juce::String& tooltip)
    : juce::TextButton (label, tooltip), toolbar (owner)
{
    // Stays disabled until setControllerMapping() brings a mapping.
    setEnabled (false);
}

ControllerToolbarButton::~ControllerToolbarButton()
{
    if (controllerMapping != nullptr)
        controllerMapping->removeListener (this);
}

void ControllerToolbarButton::setControllerMapping (const core::Ref<ControllerMapping>& mapping)
{
    // Unregistering first keeps the button registered once even when the same mapping is set
    // again.
    if (controllerMapping != nullptr)
        controllerMapping->removeListener (this);
    controllerMapping = mapping;
    if (controllerMapping != nullptr)
        controllerMapping->addListener (this);
    refreshState();
}

void ControllerToolbarButton::refreshState()
{
    const auto controller =
        controllerMapping != nullptr ? controllerMapping->getController() : core::Ref<Controller>();
    // Without a mapping the button is off whatever its kind. Otherwise the subclass decides from
    // two flags, whether there is a controller and whether it may be edited: a read-only
    // controller gives true and false, no controller gives false twice.
    if (controllerMapping == nullptr)
        setEnabled (false);
    else
        updateState (controller, controller != nullptr, controller != nullptr && !controller->isReadOnly());
}

void ControllerToolbarButton::controllerChanged (const ControllerMapping*, core::Ref<Controller>)
{
    refreshState();
}

void ControllerToolbarButton::clicked()
{
    // Read at the click rather than remembered, so the action gets the controller bound now.
    const auto controller =
        controllerMapping != nullptr ? controllerMapping->getController() : core::Ref<Controller>();
    performAction (controller, toolbar.getList(), toolbar);
}

//==============================================================================
ControllerToolbarAddButton::ControllerToolbarAddButton (ControllerToolbar& owner)
    : ControllerToolbarButton (owner, "+", "Add Controller Mappings")
{
}

void ControllerToolbarAddButton::performAction (const core::Ref<Controller>&, ControllerList& list,
                                                ControllerToolbar&)
{
    if (controllerMapping == nullptr)
        return;

    const auto made = ControllerToolbar::addController (list, *controllerMapping);
    if (made == nullptr)
        return;

    // The controller is already in the list and bound here, so cancelling the window leaves it
    // there with its default record. The window is centred in the mapping editor that holds this
    // button.
    toolbar.describe (made, findParentComponentOfClass<ControllerMappingEditor>(), getLookAndFeel());
}

ControllerToolbarRemoveButton::ControllerToolbarRemoveButton (ControllerToolbar& owner)
    : ControllerToolbarButton (owner, "-", TRANS ("Remove Controller Mappings"))
{
}

void ControllerToolbarRemoveButton::performAction (const core::Ref<Controller>& controller,
                                                   ControllerList& list, ControllerToolbar& owner)
{
    if (controller == nullptr || controller->isReadOnly() || controllerMapping == nullptr)
        return;

    // The question is answered later, so the callback holds its own references to the controller
    // and the mapping. The button may have been given another mapping by then; the one edited at
    // the click is the one rebound.
    owner.ask (TRANS ("Remove Controller"), TRANS ("Are you sure you want to delete this Controller?"),
               [controller, &list, mapping = controllerMapping] (bool confirmed)
               {
                   // The controller may have left the list while the question was up.
                   if (!confirmed || list.indexOf (controller) < 0)
                       return;

                   ControllerFactory::getInstance().deleteCustomController (controller);
                   // Taken before the removal, after which the position can no longer be looked
                   // up.
                   const int index = list.indexOf (controller);
                   list.remove (controller);

                   // The neighbour takes over the binding. With 3 visible controllers left,
                   // removing index 1 binds the one now at 1, while removing index 3, the former
                   // last, binds index 2. An index of -1 also falls back to the last, and an empty
                   // list unbinds the mapping.
                   const int visible = list.getNumControllers (false);
                   if (visible == 0)
                       mapping->setController ({});
                   else
                       mapping->setController (
                           list.getController (index >= 0 && index < visible ? index : visible - 1));
               });
}

ControllerToolbarInfoButton::ControllerToolbarInfoButton (ControllerToolbar& owner)
    : ControllerToolbarButton (owner, "i", TRANS ("Edit Controller Info"))
{
}

void ControllerToolbarInfoButton::performAction (const core::Ref<Controller>& controller,
                                                 ControllerList& list, ControllerToolbar&)
{
    // Uses the toolbar's info window; a double click in the list box uses the model's own.
    if (controller != nullptr && !controller->isReadOnly())
        list.editInfo (controller, &getLookAndFeel(), toolbar.getInfoWindow());
}

ControllerToolbarDuplicateButton::ControllerToolbarDuplicateButton (ControllerToolbar& owner)
    : ControllerToolbarButton (owner, "x2", TRANS ("Duplicate Controller Mappings"))
{
}

void ControllerToolbarDuplicateButton::performAction (const core::Ref<Controller>& controller,
                                                      ControllerList& list, ControllerToolbar&)
{
    if (controllerMapping == nullptr)
        return;

    const auto made = ControllerToolbar::duplicateController (list, *controllerMapping, controller);
    if (made == nullptr)
        return;

    // No parent is given, so the window opens at its fixed default position instead of centred.
    toolbar.describe (made, nullptr, getLookAndFeel());
}

ControllerToolbarImportButton::ControllerToolbarImportButton (ControllerToolbar& owner)
    : ControllerToolbarButton (owner, "->[]", TRANS ("Import Controller Mappings"))
{
}

void ControllerToolbarImportButton::performAction (const core::Ref<Controller>&, ControllerList& list,
                                                   ControllerToolbar& owner)
{
    if (controllerMapping == nullptr)
        return;

    const auto first = list.getController (0);
    auto* firstDocument = first != nullptr ? first->getDocument() : nullptr;
    // The file is read as a document of the kind of the list's first controller, or -1 when there
    // is no such controller or it has no document. It is settled at the click and kept for the
    // callback.
    const int kind = firstDocument != nullptr ? firstDocument->getKind() : -1;

    // The callback may use this button, because the toolbar owns it and pickFile() delivers
    // nothing after the toolbar's end.
    owner.pickFile (false, "Import Mapping", kDocumentPatterns, documentsFolder(),
                    [this, kind, &list] (const juce::File& file)
                    {
                        XmlControllerDocument loaded (kind);
                        // A cancelled dialog gives an empty File. It is tested before loadFrom(),
                        // so that no load is tried on it.
                        if (controllerMapping == nullptr || file == juce::File() ||
                            loaded.loadFrom (file, true).failed())
                            return;

                        // The new controller's kind comes from the mapping, not from the loaded
                        // document. The two pointers lead into a document that lives only until
                        // this callback returns.
                        const auto made = ControllerFactory::getInstance().createCustomControllerFrom (
                            controllerMapping->getKind(), &loaded.getInfo(), &loaded.getMappings(), &list);
                        // The import adds the controller without binding it here, unlike adding
                        // and duplicating, which also set it on the mapping.
                        if (made != nullptr)
                            list.add (made, false, true, false);
                    });
}

ControllerToolbarExportButton::ControllerToolbarExportButton (ControllerToolbar& owner)
    : ControllerToolbarButton (owner, "[]->", TRANS ("Export Controller Mappings"))
{
}

void ControllerToolbarExportButton::performAction (const core::Ref<Controller>& controller,
                                                   ControllerList& list, ControllerToolbar& owner)
{
    // Only a document is needed: this action does not ask whether the controller is read-only.
    auto* document = controller != nullptr ? controller->getDocument() : nullptr;
    if (document == nullptr)
        return;

    // Proposed as the framework's save-as does: the controller's title with the documents' extension.
    auto name = juce::File::createLegalFileName (document->getTitle());
    if (name.isEmpty())
        name = "unnamed";
    const auto proposed = documentsFolder().getChildFile (name).withFileExtension (kDocumentExtension);

    owner.pickFile (
        true, "Export Mapping", kDocumentPatterns, proposed,
        [controller, &list, &owner] (const juce::File& chosen)
        {
            // The controller may have lost its document while the dialog was up.
            auto* exported = controller->getDocument();
            if (chosen == juce::File() || exported == nullptr)
                return;

            // A name typed without an extension gets the documents' own, so that the import
            // dialog lists the copy. The dialog asked before replacing the name it was given;
            // the name with the extension is asked about here.
            const auto file =
                chosen.getFileExtension().isEmpty() ? chosen.withFileExtension (kDocumentExtension) : chosen;
            // The two differ only when the extension was added above, as when "Deck" became
            // "Deck.mappings".
            if (file != chosen && file.exists())
            {
                // The inner callback copies the controller and the file, because this one has
                // returned by the time the question is answered.
                owner.ask (TRANS ("Export Mapping"),
                           TRANS ("There's already a file called \"FLNM\".\n\nAre you sure you want to "
                                  "overwrite it?")
                               .replace ("FLNM", file.getFullPathName()),
                           [controller, &list, &owner, file] (bool replace)
                           {
                               if (replace)
                                   writeExport (controller, list, owner, file);
                           });
                // ask() does not wait, so writing has to be left to its answer.
                return;
            }

            writeExport (controller, list, owner, file);
        });
}

void ControllerToolbarExportButton::writeExport (const core::Ref<Controller>& controller,
                                                 ControllerList& list, ControllerToolbar& owner,
                                                 const juce::File& file)
{
    // The controller may have lost its document while a box was up.
    auto* exported = controller->getDocument();
    if (exported == nullptr)
        return;

    // The copy is written under a fresh id; the document keeps its own file, id and unsaved changes (a
    // save-as would make the copy its file and forget the changes).
    const auto ownId = exported->getId();
    // The id is changed on the live document, as writeCopyTo() writes the document itself; it must
    // be put back before anything else uses it.
    exported->setId (
        list.uniqueId (ControllerFactory::getInstance().createNewId (exported->getKind(), &list)));
    const auto written = exported->writeCopyTo (file);
    // Put back before the result is looked at, so a failed write leaves the document with its own
    // id too.
    exported->setId (ownId);

    if (written.failed())
        owner.tell (TRANS ("Export Mapping"), written.getErrorMessage());
}

//==============================================================================
ControllerToolbar::ControllerToolbar (ControllerList& shownList, ControllerListBoxModel& model,
                                      ControllerListBox& box)
    : list (shownList), listBoxModel (model), listBox (box)
{
    searchEditor = std::make_unique<juce::TextEditor>();
    // The order here is the order from left to right in resized().
    buttons = {std::make_unique<ControllerToolbarAddButton> (*this),
               std::make_unique<ControllerToolbarRemoveButton> (*this),
               std::make_unique<ControllerToolbarInfoButton> (*this),
               std::make_unique<ControllerToolbarDuplicateButton> (*this),
               std::make_unique<ControllerToolbarImportButton> (*this),
               std::make_unique<ControllerToolbarExportButton> (*this)};
    for (auto& button : buttons)
        addAndMakeVisible (*button);
    addAndMakeVisible (*searchEditor);
    list.addListener (this);
    searchEditor->addListener (this);
}

ControllerToolbar::~ControllerToolbar()
{
    // The list and the search field call back into this object, so both are detached before its
    // members go.
    list.removeListener (this);
    searchEditor->removeListener (this);
    removeChildComponent (searchEditor.get());
}

void ControllerToolbar::pickFile (bool forSaving, const juce::String& title, const juce::String& patterns,
                                  const juce::File& proposed, Chosen chosen)
{
    // The weak pointer expires with the toolbar's token. An answer that comes after that is
    // dropped before the callback can touch the toolbar or its buttons.
    const auto guarded =
        [alive = std::weak_ptr<bool> (token), chosen = std::move (chosen)] (const juce::File& file)
    {
        if (!alive.expired() && chosen)
            chosen (file);
    };
    // When set, this function takes the place of the dialog. It may answer at any later time,
    // which is why it gets the guarded callback.
    if (chooseFile)
    {
        chooseFile (forSaving, title, patterns, proposed, guarded);
        return;
    }

    // The chooser is the toolbar's: deleting it takes the dialog down, and the answer comes no more.
    chooser = vice::makeFileChooser (title, proposed, patterns);
    const int mode = forSaving
                         ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                               juce::FileBrowserComponent::warnAboutOverwriting
                         : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    // True while the dialog is up.
    choosing = true;
    chooser->launchAsync (mode,
                          [this, guarded] (const juce::FileChooser& used)
                          {
                              // Cleared before the answer is passed on, since the callback may
                              // itself open another box or dialog.
                              choosing = false;
                              guarded (used.getResult());
                          });
}

void ControllerToolbar::ask (const juce::String& title, const juce::String& message,
                             std::function<void (bool)> answered)
{
    // Replaces the question box when set, under the same token check as in pickFile().
    if (confirm)
    {
        confirm (title, message,
                 [alive = std::weak_ptr<bool> (token), answered = std::move (answered)] (bool confirmed)
                 {
                     if (!alive.expired() && answered)
                         answered (confirmed);
                 });
        return;
    }
    question.show (juce::MessageBoxIconType::NoIcon, title, message, {TRANS ("OK"), TRANS ("Cancel")},
                   [answered = std::move (answered)] (int result)
                   {
                       // OK is the first button and answers 1; any other result counts as a
                       // refusal.
                       if (answered)
                           answered (result == 1);
                   });
}

// A null mapping is passed on as well and disables the buttons.
void ControllerToolbar::setControllerMapping (const core::Ref<ControllerMapping>& mapping)
{
    for (auto& button : buttons)
        button->setControllerMapping (mapping);
}

void ControllerToolbar::textEditorTextChanged (juce::TextEditor& editor)
{
    // The list index is noted before filtering, because the same row number may mean another
    // controller afterwards. With rows for 0, 1, 2 and 3 and the last selected, a search passing 1
    // and 3 makes the table {1, 3}, so the selection moves from row 3 to row 1.
    const int shown = listBoxModel.getListIndexOfRow (listBox.getSelectedRow());
    listBoxModel.setSearchText (editor.getText());
    // Has to come before the flag is set below: refreshRows() clears the quiet flag when it ends.
    listBox.refreshRows();

    // The selection follows the controller while it passes and is cleared when it does not; neither binds
    // anything (only the user's own choices in the list do).
    const int row = listBoxModel.getRowOfListIndex (shown);
    listBoxModel.setSelectingQuietly (true);
    if (shown >= 0 && row >= 0 && row < listBoxModel.getNumRows())
        listBox.selectRow (row, false, true);
    else
        listBox.deselectAllRows();
    listBoxModel.setSelectingQuietly (false);
}

void ControllerToolbar::controllerListChanged (const ControllerListBase*)
{
    // The text is set without a change message and the filter is run directly, so the rows are
    // rebuilt at once.
    searchEditor->setText ({}, false);
    textEditorTextChanged (*searchEditor);
}

void ControllerToolbar::resized()
{
    // The search field takes the upper half and the buttons the lower. At 280 by 50, h is 25 and
    // each of the 6 buttons is 46 wide; of the 4 pixels left over, 2 go before the first button,
    // so they run from 2 to 278.
    const int w = getWidth(), h = getHeight() / 2;
    const int n = (int)buttons.size(), b = w / n;
    searchEditor->setBounds (0, 0, w, h - 2);
    for (int i = 0; i < n; ++i)
        buttons[(size_t)i]->setBounds ((w % n) / 2 + i * b, h, b, h - 2);
}

core::Ref<Controller> ControllerToolbar::addController (ControllerList& list, ControllerMapping& mapping)
{
    ControllerInfo record;
    record.fillDefaults();
    // No mappings are passed, only a record filled with defaults.
    const auto made = ControllerFactory::getInstance().createCustomControllerFrom (mapping.getKind(), &record,
                                                                                   nullptr, &list);
    if (made != nullptr)
    {
        // Listed before it is bound: the mapping editor answers a new binding by looking up the
        // controller's index in the list, and would clear the selection if it were not there yet.
        list.add (made, false, true, false);
        mapping.setController (made);
    }
    return made;
}

core::Ref<Controller> ControllerToolbar::duplicateController (ControllerList& list,
                                                              ControllerMapping& mapping,
                                                              const core::Ref<Controller>& controller)
{
    auto* document = controller != nullptr ? controller->getDocument() : nullptr;
    if (document == nullptr)
        return {};

    // A copy, so that the new model name does not reach the source's record. The other properties
    // are carried over unchanged.
    ControllerInfo record (document->getInfo());
    record.setPropertyValue (ControllerInfo::model,
                             duplicateName (record.getPropertyValue (ControllerInfo::model), list));
    const auto made = ControllerFactory::getInstance().createCustomControllerFrom (
        mapping.getKind(), &record, &document->getMappings(), &list);
    if (made != nullptr)
    {
        // Listed before it is bound, for the same reason as in addController().
        list.add (made, false, true, false);
        mapping.setController (made);
    }
    return made;
}

void ControllerToolbar::describe (const core::Ref<Controller>& made, juce::Component* parent,
                                  juce::LookAndFeel& look)
{
    // The list outlives the toolbar, and the window's answer never comes once the toolbar went.
    list.editRecord (made->getDocument()->getInfo(), parent, &look, infoWindow,
                     [made, &shown = list] (const ControllerInfo& edited)
                     {
                         // Looked up again, because the document may have gone while the window
                         // was up. The captured reference keeps the controller itself.
                         if (auto* document = made->getDocument())
                         {
                             document->setInfo (edited);
                             // Tells the list's listeners, so that the rows read the edited
                             // record; this also clears the search.
                             shown.notifyListChanged();
                         }
                     });
}

// A candidate is taken when a visible controller has exactly that model name, case included.
// Hidden controllers are not compared, so a name used only by one of them counts as free.
juce::String ControllerToolbar::duplicateName (const juce::String& model, const ControllerList& list)
{
    return makeCopyName (model,
                         [&list] (const juce::String& candidate)
                         {
                             for (int i = 0; i < list.getNumControllers (false); ++i)
                                 if (modelOf (list.getController (i)) == candidate)
                                     return true;
                             return false;
                         });
}

} // namespace control
