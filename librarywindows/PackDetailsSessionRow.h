#pragma once

#include "library/CollectionGenericElement.h"
#include "program/OwnedAlerts.h"

#include "foundation/vice/OwnedPopupMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace samples
{
class SamplePack;
class SampleSession;
} // namespace samples

namespace torvane_engine
{

/** A row of the pack details dialog's session list: the session's grid thumbnail and, for the pack's
    default session, a white tick. A left click makes the session the default one; a right click offers
    "Delete", "Duplicate to" and "Resize to". The row keeps row objects of its own for the pack and the
    session and follows the session's row. Message thread (row notices may come on any thread; the row
    acts on them on the message thread). */
class PackDetailsSessionRow : public juce::Component,
                              public samples::CollectionGenericElement::Listener,
                              private juce::AsyncUpdater
{
public:
    /** The base of the "Duplicate to" size menu's item ids. */
    static constexpr int kDuplicateBase = 100;
    /** The base of the "Resize to" size menu's item ids. */
    static constexpr int kResizeBase = 300;
    /** The menu id of "Delete". */
    static constexpr int kDeleteItem = 1;

    /** An empty row. */
    PackDetailsSessionRow();
    ~PackDetailsSessionRow() override;

    /** Shows the session of the pack with row objects of its own, and repaints. */
    void setPackAndSession (const samples::SamplePack& pack, const samples::SampleSession& session);

    /** Drops the pack and the session (an empty row) and repaints. */
    void clear();

    /** The row's session object, null without one. */
    samples::SampleSession* getSession() const noexcept { return session.get(); }

    /** The grid size text ("8x8"), empty without a session. */
    const juce::String& getSizeText() const noexcept { return sizeText; }

    /** The right-click menu: "Delete", "Duplicate to" (size menu of base 100), "Resize to" (base 300). */
    juce::PopupMenu makeMenu() const;

    /** Carries out the menu's result: 1 deletes after two boxes (the second: remove the tracks or keep
        them), a "Resize to" item resizes the session at once, another item duplicates it to that size, 0
        does nothing. The boxes return at once and run no modal loop of their own: they go with the row,
        unanswered, and delete nothing once the row shows another session. */
    void menuItemChosen (int result);

    /** Whether one of the delete boxes is up. */
    bool isAsking() const noexcept { return alerts.isShowing(); }

    /** Makes the row's session the pack's only default session. */
    void makeDefault();

    /** Fills the row, draws the thumbnail and the default session's tick. */
    void paint (juce::Graphics& g) override;

    /** A right button shows the menu and returns at once (the choice is taken when the menu closes, and
        nothing once the row went: the menu goes with it); a left one makes the session the default. */
    void mouseUp (const juce::MouseEvent& event) override;

    /** The session's row changed: repaint. */
    void elementChanged (samples::CollectionGenericElement* element) override;

    /** The session's row went: the row drops its object (later, never inside the object's own call). */
    void elementDeleted (samples::CollectionGenericElement* element) override;

private:
    void handleAsyncUpdate() override;
    void dropSession();

    std::unique_ptr<samples::SamplePack> pack;
    std::unique_ptr<samples::SampleSession> session;
    juce::String sizeText;
    std::atomic<samples::CollectionGenericElement*> deletedSession{nullptr};
    program::OwnedAlerts alerts;
    vice::OwnedPopupMenu openMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackDetailsSessionRow)
};

} // namespace torvane_engine
