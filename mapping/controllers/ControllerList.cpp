/*
 * Holds visible and hidden controllers in two vectors and presents them as one index range. Adding
 * settles the id first, then the place, and notifies last; remove and clear also notify after the
 * vectors have changed, so a listener can read the new state at once. Ids are kept unique against
 * the visible controllers alone. Record edits work on a copy in a window that outlasts the call,
 * and reach the document only once they are accepted.
 */
#include "mapping/controllers/ControllerList.h"

#include "mapping/editor/ControllerInfoWindow.h"

#include "control/ControllerDocument.h"

#include "foundation/core/NullaryNotification.h"

#include <algorithm>
#include <limits>

namespace control
{

namespace
{
    juce::String trimmedProperty (const core::Ref<Controller>& controller, int index)
    {
        return controller->getDocument()->getInfo().getPropertyValue (index).trim();
    }
} // namespace

int ControllerList::indexOf (const core::Ref<Controller>& controller) const
{
    for (size_t i = 0; i < visible.size(); ++i)
        if (visible[i] == controller)
            return int (i);

    // Hidden indexes follow the visible ones: with 3 visible controllers, hidden[1] has the index
    // 4. getController reverses this sum.
    for (size_t i = 0; i < hidden.size(); ++i)
        if (hidden[i] == controller)
            return int (visible.size() + i);

    return -1;
}

core::Ref<Controller> ControllerList::getController (int index) const
{
    if (index < 0)
        return nullptr;

    const auto i = size_t (index);

    if (i < visible.size())
        return visible[i];

    // The subtraction cannot wrap, since an index below visible.size() has already returned.
    if (i - visible.size() < hidden.size())
        return hidden[i - visible.size()];

    return nullptr;
}

core::Ref<Controller> ControllerList::findById (uint32_t id) const
{
    // The order matters: a hidden controller may share its id with a visible one, and the visible
    // one must win.
    for (const auto* entries : {&visible, &hidden})
        for (const auto& controller : *entries)
            if (controller->getId() == id)
                return controller;

    return nullptr;
}

int ControllerList::getNumControllers (bool includeHidden) const
{
    return int (visible.size() + (includeHidden ? hidden.size() : 0));
}

bool ControllerList::isVisibleId (uint32_t id) const
{
    return std::any_of (visible.begin(), visible.end(), [id] (const auto& c) { return c->getId() == id; });
}

uint32_t ControllerList::uniqueId (uint32_t id) const
{
    return isVisibleId (id) ? nextFreeId() : id;
}

uint32_t ControllerList::nextFreeId() const
{
    constexpr auto top = std::numeric_limits<uint32_t>::max();
    uint32_t largest = 0;

    for (const auto& controller : visible)
        largest = std::max (largest, controller->getId());

    uint32_t candidate = 0;

    if (largest != top)
    {
        // The usual case: ids 3, 8 and 5 give 9, and an empty list gives 1.
        candidate = largest + 1;
    }
    else
    {
        // With the highest id taken, one more would wrap to 0, so a gap between neighbours is
        // sought in list order, which need not be sorted. The ids 1, 7, 2, top give 2 (below 7);
        // as 2 is held further on, the loop below moves to 3. When no gap is found, the candidate
        // stays 0 and becomes the first free id from 1 up.
        for (size_t i = 0; i + 1 < visible.size(); ++i)
        {
            const auto next = visible[i]->getId() + 1u;

            if (next < visible[i + 1]->getId())
            {
                candidate = next;
                break;
            }
        }
    }

    // The walk may land on 0, which means no controller, or on an id a later controller holds: the next
    // free id after it serves instead. Fewer ids are held than there are candidates, so this ends.
    while (candidate == 0 || isVisibleId (candidate))
        ++candidate;

    return candidate;
}

void ControllerList::add (const core::Ref<Controller>& controller, bool isHidden, bool saveIfRenumbered,
                          bool grouped)
{
    if (controller == nullptr)
        return;

    const auto id = controller->getId();
    // The id is settled before the controller enters a vector; afterwards its own id would count
    // as taken. A hidden controller is checked against the visible ids too.
    const auto unique = uniqueId (id);

    if (unique != id)
    {
        auto* document = controller->getDocument();
        document->setId (unique);
        juce::Logger::writeToLog ("Controllers: " + document->describePlace() + ": the id " +
                                  juce::String (id) + " is another controller's; it now has the id " +
                                  juce::String (unique));

        // A read-only document, or one without a file, carries its new id in memory only.
        if (saveIfRenumbered && !controller->isReadOnly() && document->getFile() != juce::File())
            document->save (false, false);
    }

    if (isHidden)
    {
        hidden.push_back (controller);
    }
    else if (!grouped)
    {
        visible.push_back (controller);
    }
    else
    {
        const auto model = trimmedProperty (controller, ControllerInfo::model);
        // The same model is the closer relation, so it is tried first; the maker is searched only
        // when no model matches.
        auto place = std::find_if (visible.begin(), visible.end(),
                                   [&] (const auto& c)
                                   { return trimmedProperty (c, ControllerInfo::model) == model; });

        const auto maker =
            controller->getDocument()->getInfo().getPropertyValue (ControllerInfo::manufacturer);

        if (place == visible.end() && maker.isNotEmpty())
            place =
                std::find_if (visible.begin(), visible.end(),
                              [&] (const auto& c)
                              { return trimmedProperty (c, ControllerInfo::manufacturer) == maker.trim(); });

        // Insertion goes before the first match: adding a second B to A, B, C gives A, new B, old
        // B, C. Without a match the place is the end, and the controller is appended.
        visible.insert (place, controller);
    }

    notifyChanged();
}

void ControllerList::remove (const core::Ref<Controller>& controller)
{
    // At most one entry goes, and hidden is searched only when visible lacks the controller.
    // Listeners are told even when neither held it.
    if (auto found = std::find (visible.begin(), visible.end(), controller); found != visible.end())
        visible.erase (found);
    else if (auto hiddenFound = std::find (hidden.begin(), hidden.end(), controller);
             hiddenFound != hidden.end())
        hidden.erase (hiddenFound);

    notifyChanged();
}

void ControllerList::clear()
{
    visible.clear();
    hidden.clear();
    notifyChanged();
}

void ControllerList::notifyChanged()
{
    notify (this, core::NullaryNotification<ControllerListBase, ControllerListBaseListener,
                                            &ControllerListBaseListener::controllerListChanged>());
}

void ControllerList::editRecord (const ControllerInfo& record, juce::Component* parent,
                                 juce::LookAndFeel* lookAndFeel, OwnedInfoWindow& owner, Accepted accepted)
{
    // A replaced editor knows nothing of the owner, so guard ties the callback to the owner's
    // life; the owner's own window takes the callback as it is.
    if (infoEditor != nullptr)
        infoEditor (record, parent, lookAndFeel, owner.guard (std::move (accepted)));
    else
        owner.show (record, parent, lookAndFeel, std::move (accepted));
}

void ControllerList::editInfo (const core::Ref<Controller>& controller, juce::LookAndFeel* lookAndFeel,
                               OwnedInfoWindow& owner)
{
    auto* document = controller != nullptr ? controller->getDocument() : nullptr;
    if (document == nullptr)
        return;

    // The document is looked up again on OK: the controller may have lost it while the window was up.
    editRecord (document->getInfo(), nullptr, lookAndFeel, owner,
                [this, controller] (const ControllerInfo& edited)
                {
                    // The callback keeps the controller alive through its reference but holds the
                    // list by plain pointer, so the list must still exist when OK is pressed.
                    if (auto* edits = controller->getDocument())
                    {
                        edits->setInfo (edited);
                        notifyChanged();
                    }
                });
}

} // namespace control
