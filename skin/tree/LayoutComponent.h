#pragma once

#include "foundation/vice/MessageListener.h"
#include "foundation/vice/OwnedPopupMenu.h"
#include "skin/layout/TemplatedString.h"
#include "skin/style/LayoutComponentDisplayedStyle.h"
#include "skin/style/LayoutComponentStyle.h"

#include "control/ControlAddress.h"
#include "control/ControlValue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace maquillage
{

class BackgroundPainter;
class BorderPainter;
class ComponentAdditionalBehaviour;
class DataSourceListener;
class LayoutComponentProxy;
class SkinSource;
class VirtualDataSource;

/** One node of the skin tree: a component that may wrap a widget, with its described and displayed
    styles, its text and id, its listeners, its effects and cursor, and, when its style asks for
    "overflow", a scroll container holding its layout children. Message thread, unless stated; the setters
    of single style values and setText may be called from any thread, and off the message thread they
    post their work to the node. */
class LayoutComponent : public juce::Component,
                        public juce::ComponentListener,
                        public juce::DragAndDropTarget,
                        public juce::FileDragAndDropTarget,
                        public juce::FocusChangeListener,
                        public vice::MessageListener,
                        public juce::Timer
{
public:
    class DropForwarder;
    class NativeProxyComponent;
    class Window;

    /** A node wrapping the widget (may be null) with the style: the node owns the widget, while its child
        nodes belong to whoever built the tree (the layout manager). */
    explicit LayoutComponent (std::unique_ptr<juce::Component> widget = nullptr,
                              const LayoutComponentStyle& style = {});

    /** A node built from a style (null: no widget is attached, even when one is given, and no scroll
        container is built) with the skin source of its images and cursors (may be null). With owns true
        the node deletes every child, the widget included; otherwise it takes its layout children off
        when it goes, deletes the nodes among them, and leaves the widget alive. */
    LayoutComponent (juce::Component* widget, const LayoutComponentStyle* style, SkinSource* source,
                     bool owns);

    /** Unregisters the node (and its subtree) from the layout manager first, then lets go of the widget,
        the effects, the data source and the children. */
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

    /** Forgets the widget without removing it from the children: it stops sending mouse and component
        events to the node, and the caller owns it. A borrowed widget stays with the node (null). */
    juce::Component* detachComponent();

    /** Whether the node takes clicks itself, on the node and then on the widget. */
    void setHandlesMouseEvents (bool handles);

    /** Whether the node deletes every child when it goes. */
    bool getOwnsChildren() const noexcept { return ownsChildren; }

    /** The widget as a skin widget, or null. */
    ComponentAdditionalBehaviour* getBehaviour() const noexcept;

    /** The number of layout children: the node's own children, then those of its scroll content node,
        then those of its native proxy. */
    int getNumLayoutChildren() const;

    /** The layout child at the index in the order of getNumLayoutChildren, null past the end. */
    juce::Component* getLayoutChild (int index) const;

    /** The scroll container, or null when the style asked for no "overflow". */
    juce::Viewport* getViewport() const noexcept { return viewport.get(); }

    /** The content node of the scroll container, or null. */
    LayoutComponentProxy* getScrollContent() const noexcept { return scrollContent; }

    /** Whether scroll bars may appear ("overflow-visible"). */
    bool areScrollbarsAllowed() const noexcept { return scrollbarsAllowed; }

    /** The widget's text when it is a skin widget, else the node's own. */
    juce::String getText() const;

    /** The node's own text, its placeholders filled from the template arguments. Any thread. */
    juce::String getOwnText() const;

    /** Stores the node's own text (it may hold "{{key}}" placeholders) without telling anyone. */
    void setOwnText (const juce::String& newText);

    /** Stores the node's own text on the calling thread, then textChanged. Any thread. */
    void setText (const juce::String& newText);

    /** Gives the own text to the widget when the widget's text differs, then tells the listeners; off
        the message thread it is posted to the node. Any thread. */
    void textChanged();

    /** Stores the tooltip and gives it to a widget that takes tooltips, on the message thread (posted from
        elsewhere). Any thread. */
    void setTooltip (const juce::String& newTooltip);

    /** The tooltip. Any thread. */
    juce::String getTooltip() const;

    /** Gives the tooltip to a widget that takes tooltips. */
    void applyTooltip();

    //==============================================================================================
    // Behaviour in the window: mouse, keys, painting, sizes, children, focus, drag and drop.

    /** Mouse notices to the listeners: a press or release by its button (right first, then left, then
        middle; no button: none). A drag starts an item drag first when the node has a drag description
        and a drag container above it. */
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

    /** A change of the modifier keys reaches the action manager as a key press with key code 43. */
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

    /** The widget follows the node's enablement. */
    void enablementChanged() override;

    /** Closing the node's window hides the node: "visible" false, described and displayed. */
    void userTriedToCloseWindow() override;

    /** Paints nothing: the node's look is its widget's. */
    void paint (juce::Graphics&) override {}

    /** The drop highlight, background then border, while something is dragged over the node. */
    void paintOverChildren (juce::Graphics& g) override;

    /** The widget and the scroll container fill the node; the scroll bars follow what the children need
        and the view keeps its relative position. */
    void resized() override;
    void moved() override;

    /** Children added to a scrolled node move into its content node, those of a native view into its
        native proxy; "FromParent" cursors below take the node's. */
    void childrenChanged() override;

    /** The content node and the native proxy follow; one scroll step is one child. */
    void childBoundsChanged (juce::Component* child) override;

    /** In the single-display presentation mode the keyboard focus goes back to the focus window. */
    void globalFocusChanged (juce::Component* focused) override;

    /** One tick of the scroll animations at the millisecond counter. */
    void timerCallback() override;

    /** Moves the running scroll animations to where they are at the time (a millisecond counter), runs
        the end script of those that finished and stops the timer when none runs any more. */
    void tickScrollAnimation (juce::uint32 now);

    /** Item drags: the "isInterestedInDrop" script answering "true" accepts. */
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    /** Whether an entering item is forbidden: the "canDrag" script answering "false". */
    bool isItemDragEnterForbidden (const SourceDetails& details);

    /** File drags: the "isInterestedInFileDrop" script answering "true" accepts. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Whether something is being dragged over the node. */
    bool isDragOver() const noexcept { return dragOver; }

    /** The described cursor takes the text (its "FromParent" mark kept), is applied, and goes on to the
        "FromParent" nodes below. */
    void applyInheritedCursor (const juce::String& parentCursor);

    /** Tells the listeners that what the widget shows changed. */
    void sendTextChanged();

    //==============================================================================================
    // Data source.

    /** Attaches the widget to the source named by "dataSource": a virtual source of every name when
        the names are separated by commas, the widget told at once. */
    void bindDataSource();

    /** Detaches the widget from its source, deleting the virtual source. */
    void unbindDataSource();

    /** The virtual source made for several names, or null. */
    VirtualDataSource* getVirtualDataSource() const noexcept { return virtualDataSource.get(); }

    //==============================================================================================
    // Drop and drag highlights.

    void createDropHighlightPainters();
    void createDragImagePainter();
    void setDropHighlightStyle (const LayoutComponentStyle& style, SkinSource* source);
    void setDragImageStyle (const LayoutComponentStyle& style, SkinSource* source);
    bool hasDropHighlightPainter() const noexcept { return dropHighlightBackground != nullptr; }
    bool hasDragImagePainter() const noexcept { return dragImagePainter != nullptr; }
    BackgroundPainter* getDropHighlightBackground() const noexcept { return dropHighlightBackground.get(); }
    BorderPainter* getDropHighlightBorder() const noexcept { return dropHighlightBorder.get(); }
    BackgroundPainter* getDragImagePainter() const noexcept { return dragImagePainter.get(); }
    bool isDragImageStyled() const noexcept { return dragImageStyled; }

    /** The window laid over the node while something is dragged over it, or null. */
    Window* getDragHighlightWindow() const noexcept { return dragHighlightWindow.get(); }

    /** Deletes the drag highlight window. */
    void deleteDragHighlightWindow();

    /** The native proxy of a native-view widget, or null. */
    NativeProxyComponent* getNativeProxy() const noexcept { return nativeProxy.get(); }

    //==============================================================================================
    // Scrolling.

    bool hasViewport() const noexcept { return viewport != nullptr; }

    /** The view position of the scroll container; 0 without one. */
    int getViewportX() const;
    int getViewportY() const;

    /** Scrolls to the position, at once (duration 0) or animated over the duration in milliseconds, then
        runs the end script; nothing when already there. */
    void setViewportX (int x, int durationMs, const juce::String& endScript);
    void setViewportY (int y, int durationMs, const juce::String& endScript);

    //==============================================================================================
    // Desktop placement.

    /** Applies a desktop mode: 0 in the tree, 1 a window at desktopBounds, 2 full screen on the display
        of the node's centre, 3 on another display than the body's, 4 likewise or on the one display
        keeping the keyboard focus with the focus window. Off the message thread it is posted. Any
        thread. */
    void setOnDesktop (int mode, bool force);

    /** Whether the node gives the keyboard focus back to the focus window (mode 4 on one display). */
    bool keepsFocusWithFocusWindow() const noexcept { return focusListenerRegistered; }

    /** setOnDesktop with the current mode, forced. */
    void refreshDesktopPlacement();

    /** Sets the level of the window holding the node's widget (11 on top, 4 normal) and the application's
        presentation options; menuBarMode 1 adds auto-hide dock and disable-process-switching, 0 takes
        them back, -1 leaves them. Message thread. */
    static void setWindowMode (LayoutComponent* node, bool onDesktop, bool presentationReset,
                               int menuBarMode);

    /** The pop-up menu of the screens that do not hold the point, by display index + 1. */
    static juce::PopupMenu makeScreenMenu (const juce::Array<juce::Rectangle<int>>& areas,
                                           juce::Point<int> body);

    /** The desktop modes asked for so far, in order. */
    const juce::Array<int>& getDesktopRequests() const noexcept { return desktopRequests; }

    /** Window bounds saved by the desktop placement, as juce::Rectangle<int>::toString. */
    juce::String desktopBounds;

    //==============================================================================================

    /** Gives the control value to the widget; a String value on a node whose width is "text" then lays
        its parent out again, animated. */
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value);

    /** The widget's value for the address; an empty value when the widget is not a skin widget. */
    control::ControlValue getControlValue (const control::ControlAddress& address) const;

    //==============================================================================================
    // Appearance.

    /** Hands the described style to the widget, sets the opacity of widget and node (forceOpaque, else
        the widget's) and tells the listeners; no layout pass follows. */
    void applyStyle (SkinSource* source);

    /** applyStyle with the node's own skin source. */
    void reapplyStyle() { applyStyle (skinSource); }

    /** Gives the widget the component effect the style's "effect" names (opacity, glow, shadow or
        desaturate); an unset effect removes it, an unknown one keeps the current one. */
    void applyEffect();

    /** The widget loses its component effect and the effect objects go. */
    void clearEffects();

    /** clearEffects, then applyEffect. */
    void resetEffect();

    /** Takes the style's cursor (the normal one when unset) for the widget and the node. */
    void applyCursor();

    /** The cursor last applied. */
    const juce::MouseCursor& getCursor() const noexcept { return cursor; }

    /** The glow, shadow and desaturation objects, each null unless in use or kept for reuse. */
    juce::GlowEffect* getGlowEffect() const noexcept { return glowEffect.get(); }
    juce::DropShadowEffect* getShadowEffect() const noexcept { return shadowEffect.get(); }
    juce::ImageEffectFilter* getDesaturateEffect() const noexcept { return desaturateEffect.get(); }

    /** Tells the widget it was placed in the tree. */
    void notifyAddedToLayout();

    /** Tells the widget the solver laid it out. */
    void notifyLaidOut();

    /** The skin source images and cursors come from (may be null). */
    SkinSource* getSkinSource() const noexcept { return skinSource; }

    /** Changes the skin source. */
    void setSkinSource (SkinSource* source) noexcept { skinSource = source; }

    //==============================================================================================
    // Style setters: on the message thread they store the value (unset values unset the property) and
    // start the follow-up that shows it; elsewhere they post it to the node and return. Any thread.

    void setBackgroundImage (const LayoutString& value);
    void setDesktopFlags (const LayoutInt& value);
    void setMarginTop (const LayoutInt& value);
    void setMarginBottom (const LayoutInt& value);
    void setMarginLeft (const LayoutInt& value);
    void setMarginRight (const LayoutInt& value);
    void setPaddingTop (const LayoutInt& value);
    void setPaddingBottom (const LayoutInt& value);
    void setPaddingLeft (const LayoutInt& value);
    void setPaddingRight (const LayoutInt& value);
    void setWidth (const LayoutPosition& value, bool animate);
    void setMaxWidth (const LayoutPosition& value);
    void setMinWidth (const LayoutPosition& value);
    void setHeight (const LayoutPosition& value, bool animate);
    void setMaxHeight (const LayoutPosition& value);
    void setMinHeight (const LayoutPosition& value);
    void setX (const LayoutPosition& value, bool animate);
    void setMaxX (const LayoutPosition& value);
    void setMinX (const LayoutPosition& value);
    void setY (const LayoutPosition& value, bool animate);
    void setMaxY (const LayoutPosition& value);
    void setMinY (const LayoutPosition& value);
    void setBorderColor (const LayoutColor& value);
    void setBorderColorOver (const LayoutColor& value);
    void setBackgroundColor (const LayoutColor& value);
    void setBackgroundColorActive (const LayoutColor& value);
    void setBackgroundOverlayColor (const LayoutColor& value);
    void setBackgroundOverlayColorActive (const LayoutColor& value);

    /** Gives the keyboard focus to the node, on the message thread. Any thread. */
    void grabKeyboardFocusAsync();

    /** Scrolls the scroll container to the stored fractions of the content node's size. */
    void restoreViewPosition();

    /** The view position of the scroll container as fractions of the content node's width and height. */
    float scrollRatioX = 0.0f, scrollRatioY = 0.0f;

    /** The codes of the node's posted messages; others are ignored. */
    enum MessageType
    {
        grabKeyboardFocusMessage = 0,
        setOnDesktopMessage = 1,
        textChangedMessage = 2,
        backgroundImageMessage = 3,
        desktopFlagsMessage = 4,
        marginTopMessage = 5,
        marginBottomMessage = 6,
        marginLeftMessage = 7,
        marginRightMessage = 8,
        paddingTopMessage = 9,
        paddingBottomMessage = 10,
        paddingLeftMessage = 11,
        paddingRightMessage = 12,
        widthMessage = 13,
        maxWidthMessage = 14,
        minWidthMessage = 15,
        heightMessage = 16,
        maxHeightMessage = 17,
        minHeightMessage = 18,
        xMessage = 19,
        maxXMessage = 20,
        minXMessage = 21,
        yMessage = 22,
        maxYMessage = 23,
        minYMessage = 24,
        borderColorMessage = 25,
        borderColorOverMessage = 26,
        backgroundColorMessage = 27,
        backgroundColorActiveMessage = 28,
        backgroundOverlayColorMessage = 29,
        backgroundOverlayColorActiveMessage = 30,
        applyTooltipMessage = 100
    };

    /** A style value copied for a property message; the message owns it. */
    struct PostedValue;

    /** Posts a property message of the type with the copy (owned by the message) and the flag to the node
        itself. Any thread. */
    void postPropertyMessage (int type, std::unique_ptr<PostedValue> property, bool value);

    /** Runs a posted operation by its MessageType. */
    void handleMessage (const vice::MessageListener::Message& message) override;

    /** Forgets the cursor target or the widget when it goes. */
    void componentBeingDeleted (juce::Component& component) override;

    /** The node's id. */
    const TemplatedString& getId() const noexcept { return id; }

    /** Reads the element's control attributes (in-addresses of "controlAddress" and "controlAddressIn",
        split at ";" with double quotes keeping a part whole; the gestures' out-addresses; "mappingHint",
        "Toggler Button" when nothing gave one; "learnable"), then its script attributes (those of the
        presses and releases only when not empty), then "dataSource". A drag description or a drop test
        makes the node take clicks. Unknown attributes are ignored. */
    void readActionAttributes (const juce::XmlElement& element);

    /** The in-addresses: address texts ("@…") or aliases. */
    juce::StringArray& getControlAddresses() noexcept { return controlAddresses; }

    //==============================================================================================
    // Saved state.

    /** The node's state as a document (header, "UTF-8", lines wrapped at 60) whose root is named after
        getComponentName (made a valid element name): the displayed x, y, height and width and the
        described isOnDesktop in property-set layout, the desktop bounds taken first for a node on the
        desktop; empty while the displayed height is 0 or less. */
    juce::String createStateText();

    /** Applies a saved state's position, size and mode to the described style and desktopBounds; nothing
        for null, a size of 0 or less, or the one-display presentation mode with one display. */
    void restoreState (const juce::XmlElement* state);

    /** A node on the desktop takes its displayed bounds from its window (mode 1) or desktopBounds. */
    void updateDisplayedBoundsFromDesktop();

    //==============================================================================================

    LayoutComponentStyle describedStyle;
    LayoutComponentDisplayedStyle displayedStyle;

    /** Set on the body: the solver takes its size from its bounds. */
    bool sizedByHost = false;

    //==============================================================================================
    // What run-time edits of the tree read and change.

    /** Hears a node's mouse, drag, style and text events; every operation does nothing by default. A
        listener may remove itself or others, or delete the node, while it is told. Message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        virtual void leftMouseUp (LayoutComponent*) {}
        virtual void leftMouseDown (LayoutComponent*) {}
        virtual void rightMouseUp (LayoutComponent*) {}
        virtual void rightMouseDown (LayoutComponent*) {}
        virtual void middleMouseUp (LayoutComponent*) {}
        virtual void middleMouseDown (LayoutComponent*) {}
        virtual void mouseEnter (LayoutComponent*) {}
        virtual void mouseExit (LayoutComponent*) {}
        virtual void mouseDoubleClick (LayoutComponent*) {}
        virtual void mouseDrag (LayoutComponent*) {}
        virtual void itemDragEnter (LayoutComponent*) {}
        virtual void itemDragExit (LayoutComponent*) {}

        /** The style was applied again or a colour changed. */
        virtual void styleChanged (LayoutComponent*) {}

        /** The node's text changed. */
        virtual void textChanged (LayoutComponent*) {}
    };

    /** Adds a listener (not owned); null and listeners already there are ignored. Message thread. */
    void addListener (Listener* listener);

    /** Removes a listener, keeping the order of the others. Message thread. */
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    /** Tells every listener, the last registered first, with the notification. Message thread. */
    void notifyListeners (void (Listener::*notification) (LayoutComponent*));

    /** Tells the listeners that the node's style changed. Message thread. */
    void notifyStyleChanged();

    /** Clears the settings that the element's action attributes set, whatever their values (not the data
        source): a "controlAddress" or "controlAddressIn" empties the in-address list. Message thread. */
    void clearActionAttributes (const juce::XmlElement& element);

    /** setTemplateArguments with the one pair. Message thread. */
    bool setTemplateArgument (const juce::String& key, const juce::String& value);

    /** The template arguments last applied. */
    const juce::StringPairArray& getTemplateArguments() const noexcept { return templateArguments; }

    /** Appends the placeholder names of the own text, the classes and the templated scripts of this node
        and of its layout descendants and their widgets, depth first; the id's are not collected. Message
        thread. */
    void collectTemplateKeys (juce::StringArray& keys) const;

    /** Fills the placeholders of this node, its layout descendants and their widgets from the arguments;
        a templated id names the node once, for good. True when a resolved text changed, after which the
        classes are applied again ("visible" kept) and the listeners told. Message thread. */
    bool setTemplateArguments (const juce::StringPairArray& arguments);

    /** Takes ownership of the nodes of a tree built apart from the body (see
        LayoutManager::buildDetachedComponent); they go before the node. Message thread. */
    void adoptDescendants (juce::OwnedArray<LayoutComponent>& nodes);

    /** The scripts the element gave for a click and a double click on the node (may hold placeholders). */
    TemplatedString onClickScript, onDblClickScript;

    /** The templated scripts of the left and right button's release, and the drag description. */
    TemplatedString onLeftMouseUp, onRightMouseUp, dragDescription;

    /** The out-addresses the gestures send commands to (address or alias texts; empty when unset). */
    juce::String clickAddressOut, doubleClickAddressOut, leftDownAddressOut, leftUpAddressOut,
        rightDownAddressOut, rightUpAddressOut, mouseEnterAddressOut, mouseExitAddressOut,
        mouseDragAddressOut, itemDragEnterAddressOut, itemDragExitAddressOut;

    /** The out-addresses a changed value is sent to. */
    juce::StringArray valueChangedAddressesOut;

    /** Whether the node may be learned to a controller, and how a learned controller drives it. */
    bool learnable = true;
    juce::String mappingHint;

    /** The data source the node was read with ("dataSource"; writing it binds nothing anew). */
    juce::String dataSourceName;

    /** The scripts of the mouse presses, the escape key, and the drop tests and drag permission. */
    juce::String onLeftMouseDown, onRightMouseDown, onEscape, isInterestedInDrop, isInterestedInFileDrop,
        canDrag;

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
    template <typename Value> struct PostedStyleValue;

    /** One axis of the scroll animation, with its own clock. */
    struct ScrollAnimation
    {
        int start = -1, target = -1, duration = 0;
        juce::uint32 lastTick = 0;
        double elapsed = 0.0;
        bool running = false;
        juce::String endScript;
    };
    enum class FollowUp;

    template <typename Value>
    void setStyleValue (Value LayoutComponentStyle::*property, const Value& value, MessageType type,
                        bool animate);
    void followUp (MessageType type, bool animate);
    void relayoutParent (bool animate);
    void changeSize (const LayoutPosition& size, bool horizontal, bool animate);
    void buildScrollContainer();
    void attach (juce::Component* newWidget);
    void stopListeningToWidget();
    void deleteEffectsExcept (const void* kept);
    void stopFollowingCursorTarget();
    void followCursorTarget (juce::Component* target);
    void giveCursorBack();
    void moveChildrenIntoContainers();
    void inheritCursorBelow();
    void updateScrollBars();
    void setViewPositionOn (bool horizontal, int position);
    bool tickScroll (ScrollAnimation& axis, bool horizontal, juce::uint32 now);
    void scrollTo (bool horizontal, int position, int durationMs, const juce::String& endScript);
    juce::String runScript (const juce::String& script, const juce::String& sourceName, bool synchronous);
    void placeOnDesktop (int mode, bool force);
    void leaveFullScreen (int previous);
    void coverDisplay (juce::Point<int> reference, bool focusHandling);
    void stopFocusHandling();
    bool isInsideWindow() const;

    std::unique_ptr<juce::GlowEffect> glowEffect;
    std::unique_ptr<juce::DropShadowEffect> shadowEffect;
    std::unique_ptr<juce::ImageEffectFilter> desaturateEffect;
    SkinSource* skinSource = nullptr;
    std::unique_ptr<juce::Component> widget;
    juce::Component::SafePointer<juce::Component> borrowedWidget;
    juce::SpinLock textLock; // text and tooltip, which scripts write from their own thread
    TemplatedString text;
    juce::String tooltip;
    TemplatedString id;
    juce::Array<int> desktopRequests;
    juce::StringArray controlAddresses;
    juce::Array<Listener*> listeners;
    juce::StringPairArray templateArguments{true};
    std::unique_ptr<juce::Viewport> viewport;
    LayoutComponentProxy* scrollContent = nullptr; // the viewport's
    bool scrollbarsAllowed = true;
    bool ownsChildren = false;
    bool childNodesOwnedElsewhere = true;
    juce::MouseCursor cursor{juce::MouseCursor::NormalCursor};
    juce::Component* cursorTarget = nullptr;
    bool dragOver = false;
    bool focusListenerRegistered = false;
    bool dragImageStyled = false;
    int verticalBarPadding = 0, horizontalBarPadding = 0; // what the scroll bars took from the padding
    ScrollAnimation scrollX, scrollY;
    std::unique_ptr<BackgroundPainter> dropHighlightBackground;
    std::unique_ptr<BorderPainter> dropHighlightBorder;
    std::unique_ptr<BackgroundPainter> dragImagePainter;
    std::unique_ptr<Window> dragHighlightWindow;
    std::unique_ptr<VirtualDataSource> virtualDataSource;
    std::unique_ptr<NativeProxyComponent> nativeProxy;
    // The menu of screens; a node that goes takes it down, unanswered.
    vice::OwnedPopupMenu screenMenu;
    juce::OwnedArray<LayoutComponent> ownedDescendants; // last, so that they go first

    JUCE_DECLARE_NON_COPYABLE (LayoutComponent)
};

/** The content node of a scroll container: a node without widget or skin source that owns its
    children, sizes itself to them and keeps its relative view position. Message thread. */
class LayoutComponentProxy : public LayoutComponent
{
public:
    explicit LayoutComponentProxy (const LayoutComponentStyle& style);
    ~LayoutComponentProxy() override;

    /** A vertical wheel step scrolls by the first child's height. */
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    /** The viewport keeps the owner's relative view position. */
    void resized() override;

    /** The content sizes itself to its children, at least to what shows it. */
    void childBoundsChanged (juce::Component* child) override;

    /** Never smaller than what shows it. */
    void parentSizeChanged() override;

    /** The rectangle holding the children's displayed bounds; with reduceWidth a "100%" wide child of a
        node with scroll bars allowed counts the vertical bar's thickness less. */
    juce::Rectangle<int> computeChildrenBounds (bool reduceWidth) const;

    /** The wheel delta the viewport turns into one single step (it multiplies by 14 steps). */
    static constexpr float kOneStepWheelDelta = 1.0f / 14.0f;

    /** The number of content nodes alive. Any thread. */
    static int getInstanceCount() noexcept { return instances.load(); }

private:
    static inline std::atomic<int> instances{0};
};

} // namespace maquillage
