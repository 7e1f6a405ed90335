#pragma once

#include "skin/layout/LayoutManagerListener.h"
#include "skin/layout/RefCountedDrawable.h"
#include "skin/layout/SingletonSlot.h"

#include "foundation/core/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <shared_mutex>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace maquillage
{

class InternalSettings;
class SkinSource;
struct SkinDescription;

/** The process's owner of the default and the current skin source: the layout manager's singleton makes
    the current one the source it loads. It lists the skins to choose from (the default source's, then the
    user's folders), keeps every skin's parameter values in the internal settings store and caches icons.
    Message thread, except getInstance and the icon lookups. */
class SkinManager : public LayoutManagerListener, public juce::ChangeListener
{
public:
    /** The one manager, made on first use; null while it is being made. Any thread. */
    static SkinManager* getInstance();

    /** The one manager, or null; never makes one. Any thread. */
    static SkinManager* getInstanceWithoutCreating() noexcept { return slot.get(); }

    /** Deletes the manager. The message thread. */
    static void deleteInstance();

    ~SkinManager() override;

    /** Remembers the layout manager's internal settings store (not owned). */
    void setInternalSettings (InternalSettings* store) noexcept { internalSettings = store; }

    /** Takes the program's built-in skin; the manager owns it. */
    void setDefaultSkinSource (std::unique_ptr<SkinSource> source);

    /** Makes the default source current with its default skin. */
    void useDefaultSkin();

    /** Makes the source and skin index current (owning the source unless it is the default one) and
        selects the skin in it; nothing when both are already current. */
    void setCurrentSkinSource (SkinSource* source, int index);

    /** Loads the current skin through the layout manager's singleton; false without a source or when the
        load fails. */
    bool loadCurrentSkin();

    /** Deletes the current source unless it is the default one; no current source, index -1. */
    void releaseCurrentSkin();

    /** The current source, or null. */
    SkinSource* getSkinSource() const noexcept { return currentSource; }

    /** The current source, or null. */
    SkinSource* getCurrentSkinSource() const noexcept { return currentSource; }

    /** The current skin index (-1: the source's default). */
    int getCurrentSkinIndex() const noexcept { return currentIndex; }

    /** Sets the current index without selecting; the layout manager's clear sets -1. */
    void setCurrentSkinIndex (int index) noexcept { currentIndex = index; }

    /** True without a current source, for a built-in source and for the default one. */
    bool isBuiltInSkin() const;

    /** Applies an edit of a row of the parameter panel to the current source. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Runs the current skin's script values, name(value) under "skinParameter". */
    void layoutInitializationComplete (LayoutManager*) override;

    /** Nothing to do before a build. */
    void layoutWillBeReInitialized (LayoutManager*, SkinSource* const&) override {}

    //==============================================================================================
    // Choosing and loading.

    /** Makes a folder or manifest skin current (an empty path: the default source) with the index. */
    void setSkinFromPath (const juce::String& path, int index);

    /** Loads the skin at the list position (a user entry's skin 0); false past the end or when the load
        fails. */
    bool loadSkinAt (int position);

    /** Copies the current skin into the folder and lists the folder; false without a current skin or when
        the copy fails. */
    bool exportCurrentSkin (const juce::File& destination);

    /** Whether the current source is not the default one. */
    bool isUserSkinSource() const noexcept { return currentSource != defaultSource.get(); }

    /** The current source's root path; empty without one and for the default source. */
    juce::String getCurrentSkinRootPath() const;

    /** The current skin's list position; -1 for a folder not listed, the number of built-in skins - 1
        with an empty user list. */
    int getCurrentListIndex() const;

    /** The current skin's document (empty name: its application document); empty without a source. */
    juce::String loadSkinText (const juce::String& name) const;

    /** The current skin's picture; null without a source or for an empty name. */
    juce::Image loadSkinImage (const juce::String& name) const;

    /** The current skin's drawing; null without a source or for an empty name. */
    std::unique_ptr<juce::Drawable> loadSkinDrawable (const juce::String& name) const;

    //==============================================================================================
    // The skin list.

    /** The built-in skins, plus the user's while the store is bound. */
    int getSkinCount() const;

    /** The skin's name; "Invalid Skin" when it cannot be described. */
    juce::String getSkinName (int position) const;

    /** The skin's description; empty for a built-in skin without one, "Invalid Skin" for a user entry
        that gives no skin or past the end. */
    juce::String getSkinDescriptionText (int position) const;

    /** The name of a skin of a folder or manifest (empty path: the default source); "Invalid Skin". */
    juce::String getSkinNameForPath (const juce::String& path, int skinIndex) const;

    /** A built-in skin's preview, or the "preview.png" beside a user entry's path; null otherwise. */
    juce::Image getSkinPreview (int position) const;

    /** Whether the position is a user entry. */
    bool isUserSkinAt (int position) const;

    /** Lists the path unless it is listed; true. */
    bool addUserSkin (const juce::String& path);

    /** Removes a user entry; false for a built-in position or past the end. */
    bool removeUserSkinAt (int position);

    //==============================================================================================
    // Parameter values.

    /** Stores the current skin's values under its identifier. */
    void saveParameterValues();

    /** Replaces the current skin's values by those stored under its identifier, running each script value
        under "skinParameter"; nothing when none are stored. */
    void restoreParameterValues();

    /** The script a script value becomes, name(value), or nothing (logged at level 3) for a name that is
        no identifier. A value that is true, false, null, a number or one quoted literal goes unchanged,
        any other as a string literal. Any thread. */
    static std::optional<juce::String> makeParameterCall (const juce::String& name,
                                                          const juce::String& value);

    /** The text of the stored values document of a source's identifier and values. Any thread. */
    static juce::String createValuesDocument (const juce::String& identifier,
                                              const juce::StringPairArray& keywords,
                                              const juce::StringPairArray& scripts);

    //==============================================================================================
    // The parameter panel.

    /** Adds a "Presets" section of the current skin's button presets (none when there is no such preset);
        false while the current skin has no description. */
    bool addPresetButtons (juce::PropertyPanel& panel);

    /** Adds a "Properties" section of the current skin's visible parameters that have an editor (none
        when there is no row); false while the current skin has no description. */
    bool addParameterProperties (juce::PropertyPanel& panel);

    //==============================================================================================
    // Icons.

    /** The icon the look-and-feel declares under the name, from the cache or loaded from the current skin;
        null when there is none. The reference is taken under the cache's lock, so the icon outlives a
        skin switch that empties the cache. Any thread. */
    core::Ref<RefCountedDrawable> getIcon (const juce::String& iconName);

    /** The cached icon of the key, newest first, or null; the reference is taken under the lock. Any
        thread. */
    core::Ref<RefCountedDrawable> findCachedIcon (juce::int64 key) const;

    /** Caches the icon under the key (nothing for a null one or one without a drawing). Any thread. */
    void cacheIcon (RefCountedDrawable* drawable, juce::int64 key);

    /** The icon's drawing loaded afresh, without the cache; null when there is none. Any thread. */
    std::unique_ptr<juce::Drawable> loadIconDrawable (const juce::String& iconName) const;

    /** The number of cached icons. Any thread. */
    int getNumCachedIcons() const;

private:
    SkinManager() = default;

    void releaseIcons();
    const SkinDescription* getCurrentDescription() const;
    void listenTo (juce::Component& row);
    void reloadAfterEdit();
    void runScriptValue (const juce::String& name, const juce::String& value) const;
    int getBuiltInCount() const;
    juce::StringArray getUserSkins() const;

    struct IconEntry
    {
        core::Ref<RefCountedDrawable> drawable;
        juce::int64 key = 0;
    };

    InternalSettings* internalSettings = nullptr;
    std::unique_ptr<SkinSource> defaultSource;
    SkinSource* currentSource = nullptr; // written on the message thread under sourceLock
    mutable std::mutex sourceLock;       // the current source against icon loads from other threads
    int currentIndex = -1;
    mutable std::shared_mutex iconLock; // lookups share it; adding and emptying take it alone
    std::vector<IconEntry> iconCache;

    static SingletonSlot<SkinManager> slot;
};

} // namespace maquillage
