#pragma once

#include "skin/layout/TemplatedString.h"
#include "skin/style/LayoutComponentDisplayedStyle.h"
#include "skin/style/LayoutComponentStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace maquillage
{

class ComponentAdditionalBehaviour;
class SkinSource;

/** One node of the skin tree: a component that may wrap a widget, with its described and displayed
    styles, its text and id. Message thread. */
class LayoutComponent : public juce::Component
{
public:
    /** A node wrapping the widget (may be null) with the style. */
    explicit LayoutComponent (std::unique_ptr<juce::Component> widget = nullptr,
                              const LayoutComponentStyle& style = {});

    ~LayoutComponent() override;

    /** Sets the id and component ID to the name, the node's name to "[name]" and the widget's to the
        name. */
    void setName (const juce::String& newName) override;

    /** The widget's name when there is one, else the component ID. */
    juce::String getComponentName() const;

    /** The widget, or null (also once a borrowed widget was deleted by its owner). */
    juce::Component* getComponent() const noexcept
    {
        return widget != nullptr ? widget.get() : borrowedWidget.getComponent();
    }

    /** Attaches a widget as a child (null: deletes the widget held). */
    void setComponent (std::unique_ptr<juce::Component> newWidget);

    /** Attaches a widget that stays its owner's: the node takes it off its children when it goes, and
        never deletes it. */
    void setBorrowedComponent (juce::Component* borrowed);

    /** Forgets the widget without removing it from the children; the caller owns it. A borrowed widget
        stays with the node (null). */
    juce::Component* releaseComponent();

    /** The widget fills the node. */
    void resized() override;

    /** The widget as a skin widget, or null. */
    ComponentAdditionalBehaviour* getBehaviour() const noexcept;

    /** The number of layout children: the node's own children. */
    int getNumLayoutChildren() const { return getNumChildComponents(); }

    /** The layout child at the index, null past the end. */
    juce::Component* getLayoutChild (int index) const { return getChildComponent (index); }

    /** The widget's text when it is a skin widget, else the node's own. */
    juce::String getText() const;

    /** The node's own text, its placeholders filled from the template arguments. */
    const juce::String& getOwnText() const noexcept { return text.getText(); }

    /** Stores the node's own text (it may hold "{{key}}" placeholders). */
    void setOwnText (const juce::String& newText) { text.setText (newText, true); }

    /** Stores the node's own text, gives it to the widget when the widget's text differs, and tells the
        listeners; from another thread it is posted to the node. Any thread. */
    void setTextQuietly (const juce::String& newText);

    /** Hands the described style to the widget, sets the opacity of widget and node (forceOpaque, else
        the widget's) and tells the listeners; no layout pass follows. Message thread. */
    void refreshStyle (SkinSource* source);

    /** The node's id. */
    const TemplatedString& getId() const noexcept { return id; }

    /** Reads the control addresses of "controlAddress" and "controlAddressIn" (split at ";", double quotes
        keeping a part whole) into the in-address list, the script handlers ("onClick", "onValueChanged"
        and the others) and "dataSource". */
    void readActionAttributes (const juce::XmlElement& element);

    /** The in-addresses: address texts ("@…") or aliases. */
    juce::StringArray& getControlAddresses() noexcept { return controlAddresses; }

    /** Puts the node on the desktop or back into the tree by mode (recorded here); a layout follows. */
    void setOnDesktop (int mode, bool requestLayout);

    /** The desktop modes asked for so far, in order. */
    const juce::Array<int>& getDesktopRequests() const noexcept { return desktopRequests; }

    //==============================================================================================
    // Saved state.

    /** The node's state as a document (header, "UTF-8", lines wrapped at 60) whose root is named after
        getComponentName (made a valid element name): the displayed x, y, height and width and the
        described isOnDesktop in property-set layout; empty while the displayed height is 0 or less. */
    juce::String getPersistentState() const;

    /** Applies the five keys a saved state holds; keys it lacks leave their values alone. */
    void restorePersistentState (const juce::XmlElement& state);

    //==============================================================================================

    LayoutComponentStyle describedStyle;
    LayoutComponentDisplayedStyle displayedStyle;

    /** Set on the body: the solver takes its size from its bounds. */
    bool sizedByHost = false;

    //==============================================================================================
    // What run-time edits of the tree read and change.

    /** Hears a node's style changes. Message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The node's described style changed and was applied. */
        virtual void componentStyleChanged (LayoutComponent& node) = 0;
    };

    /** Adds a listener (not owned). Message thread. */
    void addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }

    /** Removes a listener. Message thread. */
    void removeListener (Listener* listener) { listeners.removeAllInstancesOf (listener); }

    /** Tells the listeners that the node's style changed. Message thread. */
    void notifyStyleChanged();

    /** Clears the settings that the element's action attributes set, whatever their values (not the data
        source): a "controlAddress" or "controlAddressIn" empties the in-address list. Message thread. */
    void clearActionAttributes (const juce::XmlElement& element);

    /** Stores a template argument of the node's texts; true when it is new or changed. Message thread. */
    bool setTemplateArgument (const juce::String& key, const juce::String& value);

    /** The template arguments set so far. */
    const juce::StringPairArray& getTemplateArguments() const noexcept { return templateArguments; }

    /** Appends the placeholder names of the own texts of this node and its layout descendants, depth
        first. Message thread. */
    void collectTemplateKeys (juce::StringArray& keys) const;

    /** Fills the placeholders of the texts of this node and its layout descendants from the arguments;
        true when a resolved text changed. Message thread. */
    bool setTemplateArguments (const juce::StringPairArray& arguments);

    /** Takes ownership of the nodes of a tree built apart from the body (see
        LayoutManager::buildDetachedComponent); they go before the node. Message thread. */
    void adoptDescendants (juce::OwnedArray<LayoutComponent>& nodes);

    /** The scripts the element gave for a click and a double click on the node (may hold placeholders). */
    TemplatedString onClickScript, onDblClickScript;

    /** Takes the mouse cursor named by a cursor text ("pointer", "text", "crosshair", "move", "wait",
        "none"; anything else the normal cursor). Message thread. */
    void setCursorFromText (const juce::String& cursorText);

    /** The cursor text last given. */
    const juce::String& getCursorText() const noexcept { return cursorText; }

    /** Rebuilds the node's visual effects from the described style's effect. Message thread. */
    void rebuildEffects();

    /** How many times the effects were rebuilt. */
    int getEffectRebuildCount() const noexcept { return effectRebuilds; }

    /** The data source the node was read with ("dataSource"; writing it binds nothing anew). */
    juce::String dataSource;

    /** The script handlers of the node's action attributes. */
    TemplatedString onClick;
    juce::String onDblClick, onMouseEnter, onMouseExit, onMouseDrag, onItemDragEnter, onItemDragExit,
        onValueChanges, onSubmit, onDropped, onFileDropped, onResized, onVisibilityChanged;

    /** A plain script handler: its attribute, its name as a field, and the field. */
    struct HandlerText
    {
        const char* attribute;
        const char* field;
        juce::String LayoutComponent::*member;
    };

    /** The plain script handlers in the order the property panel shows them, then onResized and
        onVisibilityChanged. */
    static const std::vector<HandlerText>& getHandlerTexts();

    /** The switch the node is a case of ("switchId"), and its case ("switchCaseId"); empty when none. */
    juce::String switchId, switchCaseId;

private:
    std::unique_ptr<juce::Component> widget;
    juce::Component::SafePointer<juce::Component> borrowedWidget;
    TemplatedString text;
    TemplatedString id;
    juce::Array<int> desktopRequests;
    juce::StringArray controlAddresses;
    juce::Array<Listener*> listeners;
    juce::StringPairArray templateArguments{true};
    juce::String cursorText;
    int effectRebuilds = 0;
    juce::OwnedArray<LayoutComponent> ownedDescendants; // last, so that they go first

    JUCE_DECLARE_NON_COPYABLE (LayoutComponent)
};

} // namespace maquillage
