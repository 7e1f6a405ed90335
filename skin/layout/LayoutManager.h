#pragma once

#include "datasources/DataSourceRegistrar.h"
#include "skin/layout/InternalSettings.h"
#include "skin/layout/LayoutManagerListener.h"
#include "skin/layout/Request.h"
#include "skin/layout/SingletonSlot.h"
#include "skin/layout/SkinDescription.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/LayoutComponentFactory.h"
#include "skin/touchbar/TouchbarManager.h"

#include "foundation/core/Notifier.h"
#include "foundation/vice/MessageListener.h"

#include "control/AliasTranslator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace settings
{
class SettingsManager;
}

namespace maquillage
{

class TouchbarManager;
class LayoutDebugWindow;
class DebugBodyProxyComponent;

/** The skin's layout manager. This part holds the layout solver, which places every node of the skin tree
    by its described style (a box model of outer sizes with margins inside them and padding on the
    parent), and the lookup maps' rules. Message thread. */
class LayoutManager : public juce::ComponentListener,
                      public juce::ApplicationCommandTarget,
                      public core::Notifier<LayoutManager, LayoutManagerListener>,
                      public vice::MessageListener
{
public:
    /** A lookup map: key text to its entries in insertion order. */
    template <typename Entry> using LookupMap = std::unordered_map<juce::String, juce::Array<Entry*>>;

    /** Writes a resolved address into a node registered under an alias: (node, alias, address text). */
    using RewriteRule = std::function<void (LayoutComponent&, const juce::String&, const juce::String&)>;

    LayoutManager();
    ~LayoutManager() override;

    /** The program's layout manager, made on first use (null while it is being made). Only this one drives
        the skin manager. Any thread. */
    static LayoutManager* getInstance();

    /** Deletes the program's layout manager, then the skin manager. The message thread. */
    static void deleteInstance();

    /** Whether this is the program's layout manager. */
    bool isTheInstance() const noexcept { return slot.get() == this; }

    //==============================================================================================
    // Loading.

    /** The results of loadSkin. */
    enum LoadResult
    {
        loaded = 0,
        unreadable = 3
    };

    /** Loads the source's skin (-1: its default): the head's style classes with styles, the body with
        body; listeners hear layoutWillBeReInitialized before and layoutInitializationComplete after a
        build. 3 for an empty or unparsable application document ("Skin root, " + the error at level 4). */
    int loadSkin (SkinSource* source, int skinIndex, bool styles, bool scripts, bool body,
                  const SkinParameterValues* parameters);

    /** Rebuilds from the current source; false when a reload already runs or the load succeeded. */
    bool reload (bool styles, bool scripts, bool body, int skinIndex, bool keepParameters);

    /** Empties the parts the flags name. */
    void clear (bool styles, bool scripts, bool components, bool releaseSkin);

    /** Gives the host whose content the body becomes (not owned). */
    void setHostComponent (juce::Component* host) noexcept { hostComponent = host; }

    /** The body, or null before a build. */
    LayoutComponent* getBodyComponent() const noexcept { return body.get(); }

    /** Whether a body was built. */
    bool hasBody() const noexcept { return body != nullptr; }

    /** Builds the element and its children into a tree of nodes as the body's are built, owned by its root
        and entered into none of the manager's maps (no onLoad scripts run): the rows and parts a widget
        makes from skin text. Null when the element yields no node. The message thread. */
    std::unique_ptr<LayoutComponent> buildDetachedComponent (const juce::XmlElement& element);

    /** The factory that makes nodes for elements. */
    LayoutComponentFactory& getComponentFactory() noexcept { return componentFactory; }

    /** False when the element's feature attributes drop it (on the product's features). */
    bool isEnabledByFeatureAttributes (const juce::XmlElement& element) const;

    /** The settings given to initialise (the style conditions read theirs there), or null. */
    settings::SettingsManager* getSettingsManager() const noexcept { return settingsManager; }

    /** Enters the node into the name, id and type maps. */
    void registerComponent (LayoutComponent* node);

    /** Removes the node from every map. */
    void unregisterComponent (LayoutComponent* node);

    /** Installs the alias translator (not owned: it must outlive the manager or be unset with null) and
        moves the aliases it knows to their addresses. */
    void setAliasTranslator (const control::AliasTranslator* translator);

    /** Moves every in-address alias the translator now knows to its address; nothing without one. */
    void resolveAliases();

    /** The nodes registered under an in-address text ("@…") or a still unresolved alias. */
    juce::Array<LayoutComponent*> getComponentsByAddress (const juce::String& text) const;

    /** Reads an in-address: an address text ("@…") parsed as such, else an alias the translator knows;
        false (the nil address) otherwise. */
    bool translateAddress (const juce::String& text, control::ControlAddress& address) const;

    /** The nodes registered under the id, in registration order. */
    juce::Array<LayoutComponent*> getComponents (const juce::String& id) const;

    /** Lays the node's children out (null: the body; with fromParent its nearest layout ancestor), unless
        layout updates are held back and force is off; a stamp of 0 takes a new pass number. From another
        thread it is posted and runs on the message thread, after a running load; a node deleted meanwhile
        is skipped. Any thread. */
    void updateLayoutOf (LayoutComponent* node, bool animate, bool fromParent, bool force, int stamp);

    /** Resets the node's described style to its classes merged again (with recursive, its layout children
        too) and lets its widget apply it. Posted from another thread like updateLayoutOf. Any thread. */
    void reapplyStylesOf (LayoutComponent* node, bool recursive);

    /** Merges the named classes into the style (adding). The message thread. */
    void applyStyleClasses (LayoutComponentStyle& style, const juce::String& classText) const;

    /** Drops a deleted desktop node from the desktop lists. The message thread. */
    void componentBeingDeleted (juce::Component& component) override;

    /** Runs a posted operation by its PostedOperationType (0 updateLayoutOf, 1 reapplyStylesOf, 2 to 13 the
        tree edits) and frees its payload; other codes do nothing. The message thread. */
    void handleMessage (const Message& message) override;

    /** The style classes by name, and their names in definition order (repeats kept). */
    const StyleClassMap& getStyleClasses() const noexcept { return styleClasses; }
    const juce::StringArray& getStyleClassOrder() const noexcept { return styleClassOrder; }

    /** The documents read for the current layout: "" for the application document, then each include. */
    const juce::StringArray& getLoadedDocuments() const noexcept { return loadedDocuments; }

    /** The style sources met while loading styles, repeats kept. */
    const juce::StringArray& getStyleSources() const noexcept { return styleSources; }

    /** Whether each style source is enabled; kept across reloads. */
    const std::map<juce::String, bool>& getStyleSourceEnabled() const noexcept { return styleSourceEnabled; }

    /** Enables or disables a style source from the next style load on (the entry is made when missing). */
    void setStyleSourceEnabled (const juce::String& name, bool enabled)
    {
        styleSourceEnabled[name] = enabled;
    }

    /** The skin source of the last load, or null. */
    SkinSource* getCurrentSkinSource() const noexcept { return currentSource; }

    /** Whether a load or reload runs, and whether layout passes are held back. */
    bool isLoading() const noexcept { return loading; }
    bool areLayoutUpdatesPrevented() const noexcept { return layoutUpdatesPrevented; }

    /** The deepest chain of includes a layout may have. */
    static constexpr int kMaxIncludeDepth = 16;

    //==============================================================================================
    // Start-up, scripts, internal settings, state saving, commands and requests.

    /** The program's layout manager, or null; never makes one. Any thread. */
    static LayoutManager* getInstanceWithoutCreating() noexcept { return slot.get(); }

    /** The layout commands. */
    enum CommandIds
    {
        reloadLayoutAndStyleCommand = 0x2001,
        reloadLayoutCommand = 0x2002,
        reloadStyleCommand = 0x2003,
        openLayoutCommand = 0x2004,
        enableDebugTrackingCommand = 0x2005,
        disableDebugTrackingCommand = 0x2006
    };

    /** Binds the internal settings and the data-source selections to their settings (when a settings
        manager is given), takes the process's script layer with scripting, and the host (without one: a
        main window in the standalone program, and a command manager with this manager as its first
        target). With debug a new layout debug window and debug body proxy replace earlier ones; without,
        both go. */
    void initialise (juce::Component* host, settings::SettingsManager* settings, int internalSettingsId,
                     int dataSourceSettingsId, bool debug, bool scripting);

    /** The script layer, or null while scripting is off. */
    GuiActionManager* getGuiActionManager() const noexcept { return guiActionManager; }

    /** Runs the script synchronously (delay 0: its result text) or after the delay (empty); empty while
        scripting is off or before the script context exists. */
    juce::String executeScript (const juce::String& text, const juce::String& sourceName,
                                int delayMilliseconds);

    /** Runs a skin parameter's script asynchronously under "skinParameter"; met before a load's context
        exists, it waits with the load's other held scripts. Nothing while scripting is off. */
    void runParameterScript (const juce::String& text);

    /** Queues the script on the script thread, making the context first when none exists; nothing while
        scripting is off. */
    void queueScript (const juce::String& text, const juce::String& sourceName);

    /** Whether the script's result text is "true"; false while scripting is off and with a delay. */
    bool evaluateScriptCondition (const juce::String& text, const juce::String& sourceName,
                                  int delayMilliseconds);

    /** Holds back or lets through layout passes that are not forced. */
    void setPreventLayoutUpdate (bool prevent) noexcept { layoutUpdatesPrevented = prevent; }

    /** The internal settings store (this manager's own). */
    InternalSettings& getInternalSettings() noexcept { return *internalSettings; }

    /** Saves the skin's parameter values, the store with the persistent nodes' states and the
        data-source selections, in that order. */
    void saveState();

    /** The store's setText, getText and getXml. */
    void setInternalValue (const juce::String& key, const juce::String& text);
    juce::String getInternalValue (const juce::String& key) const;

    /** The store's text under key, or defaultText when the key is not stored. From another thread
        answered by the message thread (see ScopedSynchronousScriptCall). Any thread. */
    juce::String getInternalValueOr (const juce::String& key, const juce::String& defaultText);

    /** Stores the text under key; from another thread posted to the message thread. Any thread. */
    void storeInternalValue (const juce::String& key, const juce::String& text);
    std::unique_ptr<juce::XmlElement> getInternalXmlValue (const juce::String& key) const;

    /** Keeps the request (not owned) under its name unless one of that name is kept. */
    void registerRequest (Request* request);

    /** Forgets the named request; whether it was kept. */
    bool unregisterRequest (const juce::String& name);

    /** The named request's answer; false when none is kept under the name. */
    bool answerRequest (const juce::String& name, const juce::String& argument);

    /** Whether a logged message brings the developer console up (off from construction). */
    void setDeveloperConsolePopUp (bool popUp);

    /** The nodes whose described style asks for their state to be kept. */
    const juce::Array<LayoutComponent*>& getPersistentComponents() const noexcept
    {
        return persistentComponents;
    }

    /** The layout debug window, or null when initialised without debugging. */
    LayoutDebugWindow* getDebugWindow() const noexcept { return debugWindow.get(); }

    /** The component that holds the body under the debug overlay, or null without a debug window. */
    DebugBodyProxyComponent* getDebugBodyProxy() const noexcept { return debugBodyProxy.get(); }

    /** With a debug window and a body, names the body's top-level window after its size ("1280x720"). */
    void updateDebugTitle();

    /** The body resized: its displayed size follows, it is laid out and the debug title updated. */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** The host showing in a window for the first time gives the touch bars their peer. */
    void componentParentHierarchyChanged (juce::Component& component) override;
    void componentVisibilityChanged (juce::Component& component) override;

    /** The command manager made for a manager without host, or null. */
    juce::ApplicationCommandManager* getCommandManager() const noexcept { return commandManager.get(); }

    /** The Touch Bar documents and bars, or null before initialise. */
    TouchbarManager* getTouchbarManager() const noexcept { return touchbarManager; }

    /** No further target. */
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }

    /** Appends 0x2001 to 0x2006. */
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;

    /** Names, describes and files the layout commands; no default keys without a debug window. */
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override;

    /** Performs a reload or switches debug tracking; false for "Open layout" and unknown ids. */
    bool perform (const InvocationInfo& info) override;

    //==============================================================================================
    // The solver.

    /** A new pass number: every call gives a larger one. Any thread. */
    static int nextLayoutPass() noexcept;

    /** Places the node inside the parent (the node whose size and padding its percentages refer to) and
        with recurse 1 its children; a pass of 0 or less takes a new number. Nothing for a null node. */
    static void layoutComponent (LayoutManager& manager, int pass, LayoutComponent* component, bool animate,
                                 LayoutComponent* parent, int recurse);

    /** The position in pixels against the reference: pixels as they are, other units' positive values as
        a percentage (clamped to the int range), 0 or less unchanged. */
    static int resolvePosition (const LayoutPosition& position, int reference);

    /** The text's width in the default font of the height and style, + 1; 0 for an empty text. */
    static int getTextWidth (const juce::String& text, int fontHeight, int fontStyle);

    /** The font height, 0 for an empty text. */
    static int getTextHeight (const juce::String& text, int fontHeight);

    /** The summed widths of the node's visible tree children, pixel ones with their margins. */
    static int getChildrenWidth (int pass, LayoutComponent* component);

    /** The summed heights of the node's visible tree children, pixel ones with their margins. */
    static int getChildrenHeight (int pass, LayoutComponent* component);

    /** The width one auto-sized flowing child of the parent gets. */
    static int getAutoWidth (int pass, LayoutComponent* parent);

    /** The height one auto-sized flowing child of the parent gets. */
    static int getAutoHeight (int pass, LayoutComponent* parent);

    /** The width of a node that may not have been laid out in this pass; a cycle gives 0. */
    static int computeWidth (int pass, LayoutComponent* component);

    /** The height of a node that may not have been laid out in this pass; a cycle gives 0. */
    static int computeHeight (int pass, LayoutComponent* component);

    /** How many times computeWidth and computeHeight have run in this process (for measurements). Message
        thread. */
    static long getSizeComputationCount() noexcept { return sizeComputations; }

    /** The summed widths of the preceding siblings flowing in the node's horizontal mode. */
    static int getFlowOffsetX (int pass, LayoutComponent* component);

    /** The summed heights of the preceding siblings flowing in the node's vertical mode. */
    static int getFlowOffsetY (int pass, LayoutComponent* component);

    /** The width after the style's min-width and max-width (the maximum wins). */
    static int clampWidth (int width, const LayoutComponentStyle& style, int reference);

    /** The height after the style's min-height and max-height (the maximum wins). */
    static int clampHeight (int height, const LayoutComponentStyle& style, int reference);

    /** The x after the raw min-x and max-x. */
    static int clampX (int x, const LayoutComponentStyle& style);

    /** The y after the raw min-y and max-y. */
    static int clampY (int y, const LayoutComponentStyle& style);

    /** Shows or hides the node, faded when asked and animations are on; nothing while motion is
        prevented. */
    static void applyVisibility (LayoutManager& manager, juce::Component* component, bool visible,
                                 bool animate);

    /** The size the window units of the component refer to: its window, else the process's first window,
        else the main display's user area. */
    static juce::Rectangle<int> getWindowArea (const juce::Component* component);

    //==============================================================================================
    // Lookup keys.

    /** Registers the entry under the key; nothing for an empty key or one with "{{". */
    template <typename Entry>
    static void addToLookupMap (Entry* entry, const juce::String& key, LookupMap<Entry>& map)
    {
        if (entry == nullptr || key.isEmpty() || key.contains ("{{"))
            return;

        map[key].add (entry);
    }

    /** Registers the node under an address text ("@…") in the address map, any other text in the alias
        map. */
    static void addToAddressMaps (LayoutComponent* node, const juce::String& key,
                                  LookupMap<LayoutComponent>& addressMap,
                                  LookupMap<LayoutComponent>& aliasMap);

    /** addToAddressMaps for each text without "{{". */
    static void addListToAddressMaps (LayoutComponent* node, const juce::StringArray& keys,
                                      LookupMap<LayoutComponent>& addressMap,
                                      LookupMap<LayoutComponent>& aliasMap);

    /** Removes every occurrence of the entry under the key and, with translations, under the key's
        address and that address's alias. */
    template <typename Entry>
    static void removeFromLookupMap (const control::AliasTranslator* translator, Entry* entry,
                                     const juce::String& key, LookupMap<Entry>& map, bool withTranslations)
    {
        for (auto& text : keysToRemove (translator, key, withTranslations))
        {
            auto found = map.find (text);

            if (found == map.end())
                continue;

            found->second.removeAllInstancesOf (entry);

            if (found->second.isEmpty())
                map.erase (found);
        }
    }

    /** removeFromLookupMap with translations for each text. */
    static void removeListFromLookupMap (const control::AliasTranslator* translator, LayoutComponent* node,
                                         const juce::StringArray& keys, LookupMap<LayoutComponent>& map);

    /** Moves every alias entry whose alias now resolves to the address map under its address, its nodes
        before those already there, and rewrites them; the others stay under their trimmed alias. */
    static void reResolveAliases (const control::AliasTranslator& translator,
                                  LookupMap<LayoutComponent>& aliasMap,
                                  LookupMap<LayoutComponent>& addressMap, const RewriteRule& rewrite);

    /** The rule for a node's list of address texts: the alias replaced by the address, or the address added.
     */
    static void rewriteAddressList (juce::StringArray& list, const juce::String& alias,
                                    const juce::String& address);

    //==============================================================================================
    // Document utilities.

    /** The nearest ancestor that is a layout node, or null. */
    static LayoutComponent* findParentLayoutComponent (const juce::Component* component);

    /** Follows element names separated by "/" from the element; null when one is missing. */
    static juce::XmlElement* getChildByPath (juce::XmlElement* element, const juce::String& path);

    /** The text without spaces, tabs, line feeds and carriage returns at either end. */
    static juce::String trimLayoutText (const juce::String& text);

    //==============================================================================================

    /** While true the solver computes every displayed style but moves, fades and hides nothing. */
    std::atomic<bool> componentMotionPrevented{false};

    /** Whether moves and visibility changes may be animated. */
    bool animationsEnabled = true;

    /** The look-and-feel given to nodes put on the desktop. */
    juce::LookAndFeel* lookAndFeel = nullptr;

    /** The nodes put on the desktop, and the parent each had when it was laid out. */
    juce::Array<LayoutComponent*> desktopComponents;
    juce::Array<LayoutComponent*> desktopComponentParents;

    //==============================================================================================
    // Run-time edits of the built tree. Ids and names that match nothing change nothing. Called away from
    // the message thread, an edit posts itself to the manager and runs when the message thread handles it,
    // in posting order; a node named by pointer that is deleted meanwhile is skipped.

    /** The codes of the operations posted to handleMessage; 8, 10, 11 and codes above 13 do nothing. */
    enum PostedOperationType
    {
        updateLayoutOperation = 0,
        reapplyStylesOperation = 1,
        invokeMethodOperation = 2,
        addClassOperation = 3,
        removeClassOperation = 4,
        modifyClassesOperation = 5,
        setVisibleOperation = 6,
        setTemplateArgumentOperation = 7,
        appendChildOperation = 9,
        removeChildOperation = 12,
        removeAllChildrenOperation = 13
    };

    /** How long a synchronous invokeMethod and a query from another thread wait for the message thread. */
    static constexpr int kMessageThreadWaitMs = 1000;

    /** registerComponent, then with resolve resolveAliases. The message thread. */
    void registerComponent (LayoutComponent* node, bool resolve);

    /** unregisterComponent, with recursive first for every layout child, depth first. The message thread. */
    void unregisterComponent (LayoutComponent* node, bool recursive);

    /** Lays the body's children out. Any thread. */
    void updateLayout (int stamp, bool animate);

    /** The first node named by the id calls the widget method with the argument text. From another thread,
        unless asynchronous or a skin is loading, waits at most kMessageThreadWaitMs for it. Any thread. */
    void invokeMethod (const juce::String& id, const juce::String& method, const juce::String& arguments,
                       bool asynchronous);

    /** Adds the classes (whitespace-separated, quoted ones whole) to the first node named by the id unless
        already there, restyles it and with updateLayout lays it out from its parent. Any thread. */
    void addClass (const juce::String& id, const juce::String& classes, bool updateLayout, bool animate);

    /** Removes every entry of the classes from the first node named by the id, restyles it and with
        updateLayout lays its layout parent out. Any thread. */
    void removeClass (const juce::String& id, const juce::String& classes, bool updateLayout, bool animate);

    /** removeClass of toRemove without layout, then addClass of toAdd. Any thread. */
    void modifyClasses (const juce::String& id, const juce::String& toRemove, const juce::String& toAdd,
                        bool updateLayout, bool animate);

    /** Sets the node's described visibility and lays its layout parent out. Any thread. */
    void setComponentVisible (LayoutComponent* node, bool visible, bool animate);

    /** Sets a template argument of the node: false for a null node, true when posted, else the node's
        answer. Any thread. */
    bool setComponentTemplateArgument (LayoutComponent* node, const juce::String& name,
                                       const juce::String& value);

    /** Builds the element text (wrapped in a block; text that does not parse changes nothing) into the first
        node named by the id, lays it out and resolves aliases. Any thread. */
    void appendChild (const juce::String& id, const juce::String& elementText);

    /** Deletes the first node named by the id, faded out over the time. Any thread. */
    void removeChild (const juce::String& id, int fadeMilliseconds);

    /** Deletes every layout child of the first node named by the id but its own widget. Any thread. */
    void removeAllChildren (const juce::String& id, int fadeMilliseconds);

    /** Shows or hides the component (faded over 300 ms when asked and animations are on); nothing while
        motion is prevented. The message thread. */
    void showComponent (juce::Component* component, bool visible, bool animate);

    /** The first node registered under the key; with preferNamed the first whose current name is not
        empty. From another thread answered by the message thread (see ScopedSynchronousScriptCall). Any
        thread. */
    LayoutComponent* getComponent (const juce::String& key, bool preferNamed);

    /** Copies of the lists under the key. The message thread. */
    juce::Array<LayoutComponent*> getComponentsByName (const juce::String& key) const;
    juce::Array<LayoutComponent*> getComponentsById (const juce::String& key) const;
    juce::Array<juce::Component*> getComponentsByType (const juce::String& typeName) const;

    /** The first widget of the type, or null. The message thread. */
    juce::Component* getFirstComponentOfType (const juce::String& typeName) const;

    /** The first node, from the start (null: the body) through children last to first, depth first, whose
        switch and case ids are the given ones; null for an empty id or without a body. The message thread. */
    LayoutComponent* findSwitchCase (const juce::String& switchId, const juce::String& caseId,
                                     juce::Component* start) const;

    /** Removes the node from its parent, the maps and the desktop, and deletes it with its subtree; with a
        fade time it fades out from a snapshot. Any thread. */
    void deleteComponent (juce::Component* component, int fadeOutMilliseconds);

    /** Moves the first node named name into a shown node of the new parent id, right after the node named
        afterId, else just before the one named secondId, else last, and lays the parent's children out.
        Nothing when the parent is the node or inside it. Any thread. */
    void moveComponent (const juce::String& name, const juce::String& newParentId,
                        const juce::String& afterId, const juce::String& secondId);

    /** Shows another case of a switch, handing the old case's widgets to the new one by id. Any thread. */
    void switchCase (const juce::String& switchId, const juce::String& caseId);

    /** The case of the switch shown now (empty when none is recorded). The message thread. */
    juce::String getCurrentSwitchCase (const juce::String& switchId) const;

    /** Moves the node (animated over 300 ms when asked and animations are on); nothing for a null node,
        while motion is prevented or for a node on the desktop in mode 2 or more. The message thread. */
    void setComponentBounds (LayoutComponent* node, int x, int y, int width, int height, bool animate);

    /** Ends the component's running animation at its final place (with recursive its children's first).
        The message thread. */
    static void cancelAnimations (juce::Component* component, bool recursive);

    /** Holds back, or lets again, every layout pass that is not forced. Any thread. */
    void setPreventLayoutUpdates (bool prevent) noexcept { layoutUpdatesPrevented = prevent; }

    /** Holds back, or lets again, every move, fade and visibility change. Any thread. */
    void setPreventComponentMotion (bool prevent) noexcept { componentMotionPrevented = prevent; }

    /** Lets moves and visibility changes be animated, or not. The message thread. */
    void setAnimationsEnabled (bool enabled) noexcept { animationsEnabled = enabled; }

    /** Keeps a ready-made component as the widget of the first element of each build with the id; the first
        registration of an id wins. The message thread. */
    void registerComponentType (std::unique_ptr<juce::Component> prototype, const juce::String& id);

    /** Whether the mouse is over the widget of the first node of the name or one of its children, or the
        last mouse source is over the widget itself. Answered like getComponent. Any thread. */
    bool isMouseOver (const juce::String& name);

    /** Whether the node and every node above it up to the first non-node parent are described visible. */
    static bool isVisibleInTree (const LayoutComponent* node);

    /** Whether a skin was loaded and not cleared since. */
    bool isSkinLoaded() const noexcept { return skinLoaded; }

    /** The ids the current skin's body declares, with those of included documents (owned by the caller);
        null when the skin manager has no current skin. The message thread. */
    std::unique_ptr<juce::StringArray> getSkinComponentIds() const;

    /** The same for the skin at a path: a manifest (".xml") or folder, or a ".zip"; null for anything else.
        The message thread. */
    static std::unique_ptr<juce::StringArray> getSkinComponentIds (const juce::String& path);

    /** The ids the source's application body declares; empty when it has none. The message thread. */
    static juce::StringArray listSkinComponentIds (SkinSource& source);

    /** Sets a template argument of the first node of the name. Any thread. */
    bool setTemplateArgument (const juce::String& name, const juce::String& key, const juce::String& value);

    /** Gives the Touch Bar manager the bar forwards go to (not owned; null: none). The message thread. */
    void setTouchbarManager (TouchbarManager* manager) noexcept { touchbarManager = manager; }

    /** Activates the Touch Bars of the name. Any thread. */
    void setActiveTouchbar (const juce::String& name);

    /** The name of the active Touch Bar; empty without a Touch Bar manager. Answered like getComponent. Any
        thread. */
    juce::String getActiveTouchbar();

    /** Marks the message thread as blocked in a synchronous script call for the scope: queries from other
        threads then read the maps at once instead of waiting for the message thread. Leaving the scope
        waits for a query that is reading them. */
    class ScopedSynchronousScriptCall
    {
    public:
        /** Marks the manager's message thread blocked. The message thread. */
        explicit ScopedSynchronousScriptCall (LayoutManager& m) : manager (m)
        {
            const std::lock_guard lock (manager.blockedCallLock);
            ++manager.scriptCallsBlocking;
        }

        ~ScopedSynchronousScriptCall()
        {
            const std::lock_guard lock (manager.blockedCallLock);
            --manager.scriptCallsBlocking;
        }

    private:
        LayoutManager& manager;
        JUCE_DECLARE_NON_COPYABLE (ScopedSynchronousScriptCall)
    };

    //==============================================================================================
    // Style classes and attributes at run time.

    /** Whether the first node of the name has a stylable widget and the class in its list. Answered like
        getComponent. Any thread. */
    bool hasClass (const juce::String& name, const juce::String& className);

    /** Sets one property of a class and restyles every node using it, descendants before ancestors; an
        unsupported property is reported and changes no look. Any thread. */
    void editStyleClass (const juce::String& className, const juce::String& propertyName,
                         const juce::String& value);

    /** The restyling walk of editStyleClass from start (null: the body, which also stores the style as the
        class's record). The message thread. */
    void applyEditedStyleClass (const juce::String& className, const LayoutComponentStyle& style,
                                LayoutComponent* start);

    /** Applies the root element's action attributes and classes to every node of the id. The message
        thread. */
    void addAttributes (const juce::String& id, const juce::String& xmlText);

    /** Revokes the root element's classes and clears the bindings its action attributes name. The message
        thread. */
    void removeAttributes (const juce::String& id, const juce::String& xmlText);

    /** Gives the node's drop-highlight painters the style of the classes; nothing for a node without them.
        Any thread. */
    void setDropHighlightClass (LayoutComponent* node, const juce::String& classText);

    //==============================================================================================
    // The tree from other threads.

    /** The query's answer from the message thread: run at once there, and also on the caller while the
        message thread is blocked in a synchronous script call; otherwise posted, waiting at most
        kMessageThreadWaitMs, and the fallback when the time runs out (the query still runs later, on
        copies of what it captured). Any thread. */
    template <typename Result> Result answerOnMessageThread (std::function<Result()> query, Result fallback);

    /** Runs the work at once on the message thread; elsewhere posts it there, in the one queue of posted
        operations, to run after a load that is running. Any thread. */
    void runOnMessageThread (std::function<void()> work);

private:
    void loadStyles (const juce::XmlElement& element);
    void defineClasses (const juce::XmlElement& set);
    void buildBody (const juce::XmlElement* element);
    void buildChildren (const juce::XmlElement& element, LayoutComponent& parent,
                        std::map<juce::String, juce::String>& defaults, juce::StringArray& includeChain,
                        int nesting);
    LayoutComponent* buildElement (const juce::XmlElement& element, LayoutComponent& parent,
                                   std::map<juce::String, juce::String>& defaults,
                                   juce::StringArray& includeChain, int nesting);

    void deleteTree();
    void reapplyStyles();
    bool postIfElsewhere (int type, LayoutComponent* node, bool first, bool second, bool third, int stamp);

    static void stampValue (LayoutPosition& position, int value, int pass)
    {
        position = value;
        position.setLayoutPass (pass);
    }

    LookupMap<LayoutComponent> componentsByName, componentsById;
    LookupMap<juce::Component> componentsByType;
    LookupMap<LayoutComponent> componentsByAddressIn, componentsByAliasIn;
    const control::AliasTranslator* aliasTranslator = nullptr;
    StyleClassMap styleClasses;
    juce::StringArray styleClassOrder;
    juce::StringArray styleSources;
    std::map<juce::String, bool> styleSourceEnabled;
    juce::String currentStyleSourceName;
    std::map<juce::String, juce::String> switchCases;
    juce::StringArray loadedDocuments;
    std::unique_ptr<LayoutComponent> body;
    juce::OwnedArray<LayoutComponent> ownedNodes;
    std::unique_ptr<LayoutComponent> screenComponent;
    juce::Component* hostComponent = nullptr;
    std::unique_ptr<LayoutDebugWindow> debugWindow;
    std::unique_ptr<DebugBodyProxyComponent> debugBodyProxy;
    std::vector<std::unique_ptr<juce::Component>> prebuiltComponents;
    LayoutComponentFactory componentFactory;
    SkinSource* currentSource = nullptr;
    settings::SettingsManager* settingsManager = nullptr;
    std::atomic<bool> layoutUpdatesPrevented{false};
    bool skinLoaded = false;
    std::atomic<bool> loading{false};
    bool reloading = false;
    bool ownsDeveloperTools = false; // the program's manager deletes the developer window and console
    juce::OwnedArray<LayoutComponent>* detachedNodes = nullptr; // set while a detached tree is built

    //==============================================================================================
    // Run-time edits of the built tree.

    /** Runs closures posted from other threads on the message thread, in the one queue of posted messages. */
    class ClosurePort : public vice::MessageListener
    {
    public:
        struct Closure : Message
        {
            std::function<void()> run;
        };

        void handleMessage (const Message& message) override
        {
            if (auto* closure = dynamic_cast<const Closure*> (&message))
                if (closure->run)
                    closure->run();
        }
    };

    bool postClosureIfElsewhere (std::function<void()> run);
    void postClosure (std::function<void()> run);
    void handleTreeEditMessage (const Message& message);
    LayoutComponent* editClasses (const juce::String& id, const juce::String& classes, bool adding,
                                  bool updateLayout);
    void takeOutOfOwnership (juce::Component& component, juce::Array<LayoutComponent*>& taken);
    void registerAgainKeepingOrder (LayoutComponent* node);

    TouchbarManager* touchbarManager = nullptr;
    std::mutex blockedCallLock;  // held by a query reading the maps for a blocked message thread
    int scriptCallsBlocking = 0; // under blockedCallLock

    // Scripts, settings and start-up.
    void loadScripts (const juce::XmlElement& head, const juce::String& documentName);
    void loadLookAndFeels (const juce::XmlElement& element);
    void loadTouchbars (const juce::XmlElement& element);
    void offerPeerToTouchbars();
    void runHeadOfInclude (const juce::XmlElement& head, const juce::String& documentName);
    void runOrHoldScript (const juce::String& text, const juce::String& sourceName, bool hold);
    void runHeldScripts();
    void runPrelude();
    void restorePersistentState (LayoutComponent& node);
    void sendInitialControlValues (LayoutComponent& node);
    /** Makes the action manager hear the node's events, and its size and visibility when it has scripts
        for them. */
    void listenToNode (LayoutComponent& node);

    struct HeldScript
    {
        juce::String text, sourceName;
    };

    // Stops listening to the host when the manager goes, unless the host went first.
    struct HostListening
    {
        ~HostListening() { stop(); }
        void listenTo (juce::Component* newHost, juce::ComponentListener* listener);
        void stop();

        juce::Component::SafePointer<juce::Component> host;
        juce::ComponentListener* owner = nullptr;
    };

    std::unique_ptr<InternalSettings> internalSettings = std::make_unique<InternalSettings>();
    std::unique_ptr<DataSourceRegistrar> dataSourceRegistrar = std::make_unique<DataSourceRegistrar>();
    GuiActionManager* guiActionManager = nullptr;
    std::unique_ptr<GuiActionManager> ownedGuiActionManager;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<juce::Component> ownedHost;
    std::unique_ptr<TouchbarManager> ownedTouchbarManager;
    std::map<juce::String, Request*> requests;
    juce::Array<LayoutComponent*> persistentComponents;
    juce::String bodyOnLoadScript;
    juce::Array<HeldScript> heldScripts;
    HostListening hostListening;

    static juce::StringArray keysToRemove (const control::AliasTranslator* translator,
                                           const juce::String& key, bool withTranslations);
    static void layoutOnDesktop (LayoutManager& manager, LayoutComponent& component, LayoutComponent* parent);

    static inline long sizeComputations = 0;
    static inline SingletonSlot<LayoutManager> slot;

    // Last, so that it goes first: closures still queued are withdrawn before anything they name.
    ClosurePort closurePort;

    JUCE_DECLARE_NON_COPYABLE (LayoutManager)
};

template <typename Result>
Result LayoutManager::answerOnMessageThread (std::function<Result()> query, Result fallback)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();

    if (messages == nullptr || messages->isThisTheMessageThread())
        return query();

    {
        // While the message thread waits for a synchronous script call it touches nothing, so the maps
        // can be read here; waiting for it instead would only run out the time. The check and the walk
        // share the lock that the message thread takes before it leaves the call.
        const std::lock_guard lock (blockedCallLock);

        if (scriptCallsBlocking > 0)
            return query();
    }

    auto answer = std::make_shared<std::optional<Result>>();
    auto* closure = new ClosurePort::Closure();
    closure->run = [answer, query = std::move (query)] { *answer = query(); };

    if (closurePort.postMessageAndWait (vice::MessageListener::MessagePtr (closure), kMessageThreadWaitMs) &&
        answer->has_value())
        return **answer;

    return fallback;
}

} // namespace maquillage
