#pragma once

#include "skin/layout/LayoutManagerListener.h"
#include "skin/layout/SingletonSlot.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace maquillage
{

class SkinSource;

/** The process's owner of the default and the current skin source: the layout manager's singleton makes
    the current one the source it loads. This part holds the current-skin half. Message thread, except
    getInstance. */
class SkinManager : public LayoutManagerListener
{
public:
    /** The one manager, made on first use; null while it is being made. Any thread. */
    static SkinManager* getInstance();

    /** Deletes the manager. The message thread. */
    static void deleteInstance();

    ~SkinManager() override;

    /** Remembers the layout manager's internal settings store (not owned). */
    void setInternalSettings (void* store) noexcept { internalSettings = store; }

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
    SkinSource* getCurrentSkinSource() const noexcept { return currentSource; }

    /** The current skin index (-1: the source's default). */
    int getCurrentSkinIndex() const noexcept { return currentIndex; }

    /** Sets the current index without selecting; the layout manager's clear sets -1. */
    void setCurrentSkinIndex (int index) noexcept { currentIndex = index; }

    /** True without a current source, for a built-in source and for the default one. */
    bool isBuiltInSkin() const;

    /** Nothing to do after a build until skin parameters reach scripts. */
    void layoutInitializationComplete (LayoutManager*) override {}

    /** Nothing to do before a build. */
    void layoutWillBeReInitialized (LayoutManager*, SkinSource* const&) override {}

private:
    SkinManager() = default;

    void* internalSettings = nullptr;
    std::unique_ptr<SkinSource> defaultSource;
    SkinSource* currentSource = nullptr;
    int currentIndex = -1;

    static SingletonSlot<SkinManager> slot;
};

} // namespace maquillage
