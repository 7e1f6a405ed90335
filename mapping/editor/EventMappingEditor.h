#pragma once

#include "mapping/binding/SequenceMappingDraft.h"

#include "control/ControlAddress.h"
#include "program/OwnedAlerts.h"
#include "control/ControllerMapping.h"
#include "control/EventMappingSetListener.h"
#include "foundation/core/Ref.h"
#include "settings/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace control
{

class ControlCenter;
class EventMappingEditorTreeView;

/** The editor of one controller mapping's input mappings: a tree of every control the controller can be
    mapped to, in categories (the application, one per owner and device, the modifiers), with one row per
    control showing its mappings and the buttons that learn, change and remove them; a search box under the
    tree narrows it, and a context menu clears every mapping of a custom controller. The editor is the
    tree's hidden root item. The tree is rebuilt on every change of the set, of the search and of the
    language; a category's rows exist only while it is open. Message thread only. */
class EventMappingEditor : public juce::Component,
                           public juce::TreeViewItem,
                           public EventMappingSetListener,
                           public babylon::LocalisationListener,
                           public juce::TextEditor::Listener
{
public:
    class Node;
    class MappingsNode;
    class ApplicationMappingsNode;
    class DeviceMappingsNode;
    class ModifiersMappingsNode;
    class MappingNode;
    class SimpleMappingNode;
    class ComplexMappingNode;
    class MappingRow;
    class SimpleMappingRow;
    class ComplexMappingRow;
    class MappingButton;
    class SimpleMappingChangeButton;
    class SimpleMappingEditButton;
    class SimpleMappingRemoveButton;
    class SimpleMappingCreateButton;
    class ComplexMappingChangeButton;
    class ComplexMappingEditButton;
    class ComplexMappingRemoveButton;
    class ComplexMappingCreateButton;

    /** Shows a menu for a component and returns; chosen gets the chosen item's id (0: none) once the menu
        is gone. By default the framework's menu with the component's look-and-feel, without a loop of its
        own. */
    using MenuFunction = std::function<void (juce::PopupMenu& menu, juce::Component& component,
                                             std::function<void (int)> chosen)>;

    /** Asks whether to go on (title, message and the confirming button's text) and returns; answered gets
        add to go on, cancel not to. By default an OK/Cancel box with the question icon, the editor's own. */
    using QuestionFunction = std::function<void (
        const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
        std::function<void (SequenceMappingDraft::Answer)> answered)>;

    EventMappingEditor();
    ~EventMappingEditor() override;

    /** Shows the mapping's input mappings (null: none): enabled with a controller, read-only without one
        or with a built-in one; the tree is built again. */
    void setControllerMapping (const core::Ref<ControllerMapping>& mapping);
    const core::Ref<ControllerMapping>& getControllerMapping() const noexcept { return controllerMapping; }

    bool isReadOnly() const noexcept { return readOnly; }

    /** Whether the control gets a row: the set can map it, the catalogue describes it as an input not
        hidden from the key editor (an all-devices-only input only on the all-devices channel), and it
        matches the search. */
    virtual bool isControlListed (const ControlAddress& address);

    /** The "Mappings" menu with "Clear All", for a custom controller only. */
    void showMappingsMenu();

    /** Builds the categories again, keeping open the ones that stay. */
    void rebuild();

    void mappingChanged (const EventMappingSet* set) override;
    void localisationChanged (const babylon::Localisation* localisation) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override;

    /** The set and the centre of the mapping shown; null without one. */
    EventMappingSet* getSet() const;
    ControlCenter* getCentre() const;

    juce::TreeView& getTreeView() noexcept;
    juce::TextEditor& getSearchBox() noexcept { return *searchBox; }

    juce::Colour getTextColour() const noexcept { return textColour; }
    juce::Colour getCreateColour() const noexcept { return createColour; }
    juce::Colour getRemoveColour() const noexcept { return removeColour; }
    juce::Colour getEditColour() const noexcept { return editColour; }

    /** Learns mapping position (-1: a new one) of the control through the controller mapping. The learn
        rebuilds the tree, which deletes the clicked row: the address is a copy. */
    void learn (ControlAddress address, int position);

    /** The menu and the question, replaceable in tests. */
    void setMenuFunction (MenuFunction function) { showMenu = std::move (function); }
    void setQuestionFunction (QuestionFunction function) { askQuestion = std::move (function); }

    /** Shows the menu through the menu function and returns; chosen is never called once the editor went (a
        plug-in's host may delete it while the menu is up). Message thread. */
    void runMenu (juce::PopupMenu& menu, juce::Component& component, std::function<void (int)> chosen);

    /** Whether the default question box is up. Message thread. */
    bool isAsking() const noexcept { return question.isShowing(); }

private:
    core::Ref<ControllerMapping> controllerMapping;
    std::unique_ptr<EventMappingEditorTreeView> treeView;
    std::unique_ptr<juce::TextEditor> searchBox;
    juce::Colour backgroundColour{0x00ffffffu}, textColour{0xff000000u}, createColour{0xff008000u},
        removeColour{0xffff0000u}, editColour{0xff0000ffu};
    bool readOnly = true;
    juce::String searchText;
    juce::StringArray searchWords;
    MenuFunction showMenu;
    QuestionFunction askQuestion;
    program::OwnedAlerts question;
    bool menuShown = false;
    std::shared_ptr<bool> token = std::make_shared<bool> (true);

    /** The callback, called only while the editor exists. */
    template <typename Callback> auto guarded (Callback callback) const
    {
        return [alive = std::weak_ptr<bool> (token), callback = std::move (callback)] (auto answer)
        {
            if (!alive.expired())
                callback (answer);
        };
    }

    bool matchesSearch (const juce::String& label, const juce::String& owner) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EventMappingEditor)
};

/** The editor's tree: a right-button press opens the mappings menu. Message thread. */
class EventMappingEditorTreeView : public juce::TreeView
{
public:
    explicit EventMappingEditorTreeView (EventMappingEditor& owner) : editor (owner) {}
    void mouseDown (const juce::MouseEvent& event) override;

private:
    EventMappingEditor& editor;
};

/** A node of the tree: a right click or a control click opens the mappings menu. */
class EventMappingEditor::Node : public juce::TreeViewItem
{
public:
    explicit Node (EventMappingEditor& owner) : editor (owner) {}
    void itemClicked (const juce::MouseEvent& event) override;

protected:
    EventMappingEditor& editor;
};

/** A category: bold label, 28 px; its rows are built when it opens and dropped when it closes. */
class EventMappingEditor::MappingsNode : public Node
{
public:
    using Node::Node;
    bool mightContainSubItems() override { return true; }
    int getItemHeight() const override { return 28; }
    void itemOpennessChanged (bool isNowOpen) override;
    void paintItem (juce::Graphics& g, int width, int height) override;

    /** The label drawn. */
    virtual juce::String getLabel() const = 0;

protected:
    /** Adds the rows of the listed controls. */
    virtual void buildRows() = 0;
};

class EventMappingEditor::ApplicationMappingsNode : public MappingsNode
{
public:
    using MappingsNode::MappingsNode;
    juce::String getUniqueName() const override { return "Application_cat"; }
    juce::String getLabel() const override { return "Application"; }

protected:
    void buildRows() override;
};

class EventMappingEditor::DeviceMappingsNode : public MappingsNode
{
public:
    DeviceMappingsNode (EventMappingEditor& owner, const juce::String& ownerName, uint8_t channel,
                        const juce::String& displayName);
    juce::String getUniqueName() const override { return displayName + "_cat"; }
    juce::String getLabel() const override { return displayName; }

protected:
    void buildRows() override;

private:
    juce::String ownerName;
    uint8_t deviceChannel;
    juce::String displayName;
};

class EventMappingEditor::ModifiersMappingsNode : public MappingsNode
{
public:
    using MappingsNode::MappingsNode;
    juce::String getUniqueName() const override { return "modifiers"; }
    juce::String getLabel() const override { return "Modifiers"; }

protected:
    void buildRows() override;
};

/** A row of the tree: the full width, 20 px, no children. */
class EventMappingEditor::MappingNode : public Node
{
public:
    using Node::Node;
    bool mightContainSubItems() override { return false; }
    int getItemWidth() const override { return -1; }
    int getItemHeight() const override { return 20; }
};

class EventMappingEditor::SimpleMappingNode : public MappingNode
{
public:
    SimpleMappingNode (EventMappingEditor& owner, const ControlAddress& control)
        : MappingNode (owner), address (control)
    {
    }
    juce::String getUniqueName() const override { return address.toString() + "_id"; }
    std::unique_ptr<juce::Component> createItemComponent() override;

private:
    ControlAddress address;
};

class EventMappingEditor::ComplexMappingNode : public MappingNode
{
public:
    ComplexMappingNode (EventMappingEditor& owner, const juce::String& group, uint8_t channel)
        : MappingNode (owner), groupName (group), deviceChannel (channel)
    {
    }
    juce::String getUniqueName() const override { return groupName + "_grp"; }
    std::unique_ptr<juce::Component> createItemComponent() override;

private:
    juce::String groupName;
    uint8_t deviceChannel;
};

} // namespace control
