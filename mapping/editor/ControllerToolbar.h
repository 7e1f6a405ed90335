#pragma once

#include "mapping/editor/ControllerInfoWindow.h"
#include "mapping/editor/ControllerListBoxModel.h"

#include "control/ControllerMapping.h"
#include "control/ControllerMappingListener.h"
#include "program/OwnedAlerts.h"
#include "foundation/core/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace control
{

class ControllerToolbar;

/** A button of the toolbar: it follows the controller mapping it is given, enabled by its controller, and
    acts on that controller. Created disabled. Message thread. */
class ControllerToolbarButton : public ControllerMappingListener, public juce::TextButton
{
public:
    ControllerToolbarButton (ControllerToolbar& owner, const juce::String& label,
                             const juce::String& tooltip);
    ~ControllerToolbarButton() override;

    void setControllerMapping (const core::Ref<ControllerMapping>& mapping);
    const core::Ref<ControllerMapping>& getControllerMapping() const noexcept { return controllerMapping; }

    void controllerChanged (const ControllerMapping* mapping, core::Ref<Controller> controller) override;
    void clicked() override;

    /** The action on the mapping's controller (null when none). */
    virtual void performAction (const core::Ref<Controller>& controller, ControllerList& list,
                                ControllerToolbar& toolbar) = 0;

    /** Enables the button for the controller; nothing here. */
    virtual void updateState (const core::Ref<Controller>&, bool, bool) {}

protected:
    core::Ref<ControllerMapping> controllerMapping;
    ControllerToolbar& toolbar;

private:
    void refreshState();
};

class ControllerToolbarAddButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarAddButton (ControllerToolbar& owner);
    void performAction (const core::Ref<Controller>&, ControllerList& list,
                        ControllerToolbar& toolbar) override;
    void updateState (const core::Ref<Controller>&, bool, bool) override { setEnabled (true); }
};

class ControllerToolbarRemoveButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarRemoveButton (ControllerToolbar& owner);
    void performAction (const core::Ref<Controller>&, ControllerList& list,
                        ControllerToolbar& toolbar) override;
    void updateState (const core::Ref<Controller>&, bool, bool isCustom) override { setEnabled (isCustom); }
};

class ControllerToolbarInfoButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarInfoButton (ControllerToolbar& owner);
    void performAction (const core::Ref<Controller>&, ControllerList& list,
                        ControllerToolbar& toolbar) override;
    void updateState (const core::Ref<Controller>&, bool, bool isCustom) override { setEnabled (isCustom); }
};

class ControllerToolbarDuplicateButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarDuplicateButton (ControllerToolbar& owner);
    void performAction (const core::Ref<Controller>&, ControllerList& list,
                        ControllerToolbar& toolbar) override;
    void updateState (const core::Ref<Controller>&, bool hasController, bool) override
    {
        setEnabled (hasController);
    }
};

class ControllerToolbarImportButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarImportButton (ControllerToolbar& owner);
    void performAction (const core::Ref<Controller>&, ControllerList& list,
                        ControllerToolbar& toolbar) override;
    void updateState (const core::Ref<Controller>&, bool, bool) override { setEnabled (true); }
};

class ControllerToolbarExportButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarExportButton (ControllerToolbar& owner);
    void performAction (const core::Ref<Controller>&, ControllerList& list,
                        ControllerToolbar& toolbar) override;
    void updateState (const core::Ref<Controller>&, bool hasController, bool) override
    {
        setEnabled (hasController);
    }

private:
    /** Writes the controller's copy to the file, telling a failure. */
    static void writeExport (const core::Ref<Controller>& controller, ControllerList& list,
                             ControllerToolbar& owner, const juce::File& file);
};

/** The search field over the six buttons that add, remove, describe, duplicate, import and export the
    controllers of the list; each button follows the edited controller mapping. The file dialogs and the
    removal question are replaceable (tests). Message thread. */
class ControllerToolbar : public juce::Component,
                          public juce::TextEditor::Listener,
                          public ControllerListBaseListener
{
public:
    /** Gets the picked file, or the none file when the user cancels. */
    using Chosen = std::function<void (const juce::File& file)>;

    /** Picks a file: to open (false) or to save (true), with the dialog's title and patterns, starting at
        the proposed file (a save's proposed name), and returns; chosen is called once the user picked or
        cancelled. By default the framework's dialogs, launched without a loop of their own and owned by
        the toolbar (a save warns before overwriting). */
    using FileFunction =
        std::function<void (bool forSaving, const juce::String& title, const juce::String& patterns,
                            const juce::File& proposed, Chosen chosen)>;

    /** Asks an OK/Cancel question (title and message) and returns; answered gets true for OK. By default a
        box of the toolbar's own. */
    using ConfirmFunction = std::function<void (const juce::String& title, const juce::String& message,
                                                std::function<void (bool)> answered)>;

    ControllerToolbar (ControllerList& list, ControllerListBoxModel& model, ControllerListBox& listBox);
    ~ControllerToolbar() override;

    /** Hands the mapping to every button. */
    void setControllerMapping (const core::Ref<ControllerMapping>& mapping);

    void textEditorTextChanged (juce::TextEditor& editor) override;
    void controllerListChanged (const ControllerListBase* list) override;
    void resized() override;

    juce::TextEditor& getSearchEditor() noexcept { return *searchEditor; }
    ControllerToolbarButton& getButton (int index) { return *buttons[(size_t)index]; }
    ControllerList& getList() const noexcept { return list; }
    ControllerListBox& getListBox() const noexcept { return listBox; }

    void setFileFunction (FileFunction function) { chooseFile = std::move (function); }
    void setConfirmFunction (ConfirmFunction function) { confirm = std::move (function); }

    /** Picks a file through the file function and returns; chosen is never called once the toolbar went
        (a plug-in's host may delete the editor while the dialog is up). Message thread. */
    void pickFile (bool forSaving, const juce::String& title, const juce::String& patterns,
                   const juce::File& proposed, Chosen chosen);

    /** Asks through the confirm function and returns; answered is never called once the toolbar went.
        Message thread. */
    void ask (const juce::String& title, const juce::String& message, std::function<void (bool)> answered);

    /** Whether the default question box or file dialog is up. Message thread. */
    bool isAsking() const noexcept { return question.isShowing() || choosing; }

    /** A warning box with one button, owned by the toolbar: no loop of its own (a plug-in's host may
        delete the editor while it is up), taken down with the toolbar. Message thread. */
    void tell (const juce::String& title, const juce::String& message)
    {
        alerts.show (juce::MessageBoxIconType::WarningIcon, title, message);
    }

    /** The owner of the info windows of Add, Info and Duplicate: they go with the toolbar. */
    OwnedInfoWindow& getInfoWindow() noexcept { return infoWindow; }

    /** Whether a box of tell is up. Message thread. */
    bool isTelling() const noexcept { return alerts.isShowing(); }

    /** A new custom controller of the mapping's kind with the default record, saved, added to the list and
        bound to the mapping (Add without its info window); null when it could not be made. */
    static core::Ref<Controller> addController (ControllerList& list, ControllerMapping& mapping);

    /** A saved custom copy of the controller's record (under duplicateName) and mappings, added to the list
        and bound to the mapping (Duplicate without its info window); null when it could not be made. */
    static core::Ref<Controller> duplicateController (ControllerList& list, ControllerMapping& mapping,
                                                      const core::Ref<Controller>& controller);

    /** Shows the info window on a controller just made by Add or Duplicate and returns; OK stores the edits
        and notifies the list. */
    void describe (const core::Ref<Controller>& made, juce::Component* parent, juce::LookAndFeel& look);

    /** The name a duplicate of a controller named model gets in the list. */
    static juce::String duplicateName (const juce::String& model, const ControllerList& list);

private:
    ControllerList& list;
    ControllerListBoxModel& listBoxModel;
    ControllerListBox& listBox;
    std::array<std::unique_ptr<ControllerToolbarButton>, 6> buttons;
    std::unique_ptr<juce::TextEditor> searchEditor;
    FileFunction chooseFile;
    ConfirmFunction confirm;
    program::OwnedAlerts alerts;
    program::OwnedAlerts question;
    // Kept after its answer (it is still on the stack then) until the next pick or the toolbar's end.
    std::unique_ptr<juce::FileChooser> chooser;
    bool choosing = false;
    std::shared_ptr<bool> token = std::make_shared<bool> (true);
    OwnedInfoWindow infoWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerToolbar)
};

} // namespace control
