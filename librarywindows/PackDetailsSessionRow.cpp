/*
 * Shows one session of a pack as a grid thumbnail and turns clicks into changes: a plain click
 * makes the session the default, a right click opens a menu to delete, duplicate or resize it.
 * Notices from the session only trigger an async update, which drops a deleted session and
 * repaints. Rows are reused for other sessions, so replacing or clearing one goes through
 * dropSession, which ends the listening first.
 */
#include "librarywindows/PackDetailsSessionRow.h"

#include "librarywindows/GridThumbnail.h"
#include "librarywindows/PackDialogVocabulary.h"
#include "librarywindows/PackSessionCreation.h"
#include "librarywindows/PackSizeMenu.h"

#include "library/SamplePack.h"
#include "library/SampleSession.h"

namespace torvane_engine
{

PackDetailsSessionRow::PackDetailsSessionRow()
{
    setInterceptsMouseClicks (true, false);
}

PackDetailsSessionRow::~PackDetailsSessionRow()
{
    cancelPendingUpdate();
    dropSession();
}

void PackDetailsSessionRow::setPackAndSession (const samples::SamplePack& packRow,
                                               const samples::SampleSession& sessionRow)
{
    // The row makes its own objects from the items and does not keep the references it was given.
    pack = std::make_unique<samples::SamplePack> (packRow.getItem());
    dropSession();
    session = std::make_unique<samples::SampleSession> (sessionRow.getItem());
    session->addListener (this);
    sizeText =
        juce::String ((int)session->getColumnCount()) + "x" + juce::String ((int)session->getRowCount());
    repaint();
}

void PackDetailsSessionRow::clear()
{
    pack.reset();
    dropSession();
    sizeText.clear();
    repaint();
}

// The listener goes before the object does. The noted pointer is cleared too, because a later
// session could be allocated at the same address and be taken for the deleted one.
void PackDetailsSessionRow::dropSession()
{
    if (session != nullptr)
        session->removeListener (this);
    session.reset();
    deletedSession = nullptr;
}

juce::PopupMenu PackDetailsSessionRow::makeMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (kDeleteItem, TRANS ("Delete"));
    menu.addSubMenu (TRANS ("Duplicate to"), PackSizeMenu::makeSizeMenu (kDuplicateBase, pack.get()));
    menu.addSubMenu ("Resize to", PackSizeMenu::makeSizeMenu (kResizeBase, pack.get()));
    return menu;
}

void PackDetailsSessionRow::menuItemChosen (int result)
{
    if (result == 0 || pack == nullptr || session == nullptr)
        return;

    // Size items pack columns and rows into one id, each raised by the base of its submenu. The
    // delete id is tested first, then ids from 250 x 65536 = 16384000 up count as resizing, and
    // what remains is a duplicate.
    constexpr auto factor = PackSizeMenu::kColumnFactor;
    if (result == kDeleteItem)
    {
        // A plug-in's host may delete the dialog while a box is up: the boxes go with the row.
        const auto asked = session->getId();
        // The row may be given another session while a box is open. If the question was about
        // session 7 and the row now shows 9, the answer is dropped.
        const auto stillAsked = [this, asked] { return session != nullptr && session->getId() == asked; };
        alerts.show (juce::MessageBoxIconType::NoIcon, TRANS ("Delete session ?"),
                     TRANS ("Are you sure you want to delete the " + sizeText + " session?"),
                     {TRANS ("OK"), TRANS ("Cancel")},
                     [this, stillAsked] (int sure)
                     {
                         if (sure == 0 || !stillAsked())
                             return;
                         alerts.show (juce::MessageBoxIconType::WarningIcon, TRANS ("Remove tracks"),
                                      TRANS ("Remove tracks from database ?"),
                                      {TRANS ("Remove"), TRANS ("Keep")},
                                      [this, stillAsked] (int removeTracks)
                                      {
                                          // The session is removed on either answer; this one only
                                          // decides whether its tracks go too.
                                          if (stillAsked())
                                              session->removeWithContents (removeTracks != 0, false);
                                      });
                     });
    }
    else if (result >= 250 * factor)
    {
        session->setColumnCount (result / factor - kResizeBase, true);
        session->setRowCount (result % factor - kResizeBase, true);
        session->flushPendingSave();
        sizeText =
            juce::String ((int)session->getColumnCount()) + "x" + juce::String ((int)session->getRowCount());
        repaint();
    }
    else if (auto* database = session->getItem() != nullptr ? session->getItem()->getDatabase() : nullptr)
    {
        juce::NamedValueSet overrides;
        overrides.set ("columnCount", result / factor - kDuplicateBase);
        overrides.set ("rowCount", result % factor - kDuplicateBase);
        // Keeps the copy of a default session from claiming to be the default as well.
        overrides.set ("isDefault", false);
        auto* original = session.get();
        // The overrides are captured by reference, so the copying has to take place before this
        // call returns.
        PackSessionCreation::writeInTransaction (*database, "the copy of the " + sizeText + " session",
                                                 [original, &overrides]
                                                 { return original->duplicate (overrides); });
    }
}

void PackDetailsSessionRow::makeDefault()
{
    if (pack == nullptr || session == nullptr)
        return;
    // The pack holds session objects of its own, separate from the row's, so the one to pass on is
    // found by id.
    for (int i = 0; i < pack->getNumSessions(); ++i)
        if (auto* candidate = pack->getSession (i);
            candidate != nullptr && candidate->getId() == session->getId())
            pack->setDefaultSession (candidate);
}

void PackDetailsSessionRow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (PackDialogVocabulary::kEditorBackground));
    if (session == nullptr)
        return;

    GridThumbnail::draw (g, getHeight(), (int)session->getColumnCount(), (int)session->getRowCount());
    if (!session->isDefault())
        return;

    // The tick is drawn on a small grid, scaled to half the row height and set a quarter in from
    // the right and the top. In a row 38 high, b is 19 and q is 9, so its area starts 28 from the
    // right edge and the scale is about 2.1.
    const auto b = getHeight() / 2;
    const auto q = getHeight() / 4;
    juce::Path tick;
    tick.startNewSubPath (1.5f, 3.0f);
    tick.lineTo (3.0f, 6.0f);
    tick.lineTo (8.0f, 0.0f);
    tick.applyTransform (
        juce::AffineTransform::scale ((float)b / 9.0f).translated ((float)(getWidth() - b - q), (float)q));
    g.setColour (juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (2.5f));
}

void PackDetailsSessionRow::mouseUp (const juce::MouseEvent& event)
{
    if (pack == nullptr || session == nullptr)
        return;
    // The event of a mouse-up still names the button that was released, so this tells the two
    // clicks apart.
    if (!event.mods.isRightButtonDown())
    {
        makeDefault();
        return;
    }

    // No loop of its own: a plug-in's host may delete the dialog while the menu is up.
    openMenu.show (makeMenu(), juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                   [this] (int chosen) { menuItemChosen (chosen); });
}

void PackDetailsSessionRow::elementChanged (samples::CollectionGenericElement*)
{
    triggerAsyncUpdate();
}

// Only notes the pointer. Destroying the session here would delete it while it is still calling
// its listeners.
void PackDetailsSessionRow::elementDeleted (samples::CollectionGenericElement* element)
{
    deletedSession = element;
    triggerAsyncUpdate();
}

void PackDetailsSessionRow::handleAsyncUpdate()
{
    // Reads and clears the note in one step. The pointer is compared but not followed, so a note
    // about a session the row no longer holds does no harm.
    if (auto* gone = deletedSession.exchange (nullptr); gone != nullptr && gone == session.get())
    {
        dropSession();
        sizeText.clear();
    }
    repaint();
}

} // namespace torvane_engine
