#pragma once

#include "mapping/controllers/ControllerListBase.h"

#include <functional>
#include <vector>

namespace juce
{
class Component;
} // namespace juce

namespace control
{

class ControllerInfo;

/** The controllers of one kind: visible ones, which the list box shows, then hidden ones; indexes run over
    both in that order. Message thread. */
class ControllerList : public ControllerListBase
{
public:
    int indexOf (const core::Ref<Controller>& controller) const override;
    core::Ref<Controller> getController (int index) const override;
    core::Ref<Controller> findById (uint32_t id) const override;
    int getNumControllers (bool includeHidden) const override;
    void add (const core::Ref<Controller>& controller, bool hidden, bool saveIfRenumbered,
              bool grouped) override;
    void remove (const core::Ref<Controller>& controller) override;
    void clear() override;
    uint32_t uniqueId (uint32_t id) const override;
    uint32_t nextFreeId() const override;
    void editInfo (const core::Ref<Controller>& controller, juce::LookAndFeel* lookAndFeel,
                   OwnedInfoWindow& owner) override;

    /** Gets the edited copy of a record. */
    using Accepted = std::function<void (const ControllerInfo& edited)>;

    /** Edits a copy of a record, the window in the parent (when given) with the look-and-feel (when not
        null), and returns; accepted is called on OK. */
    using InfoEditor = std::function<void (const ControllerInfo& record, juce::Component* parent,
                                           juce::LookAndFeel*, Accepted accepted)>;

    /** Replaces how records are edited (by default the owner's info window). */
    void setInfoEditor (InfoEditor editor) { infoEditor = std::move (editor); }

    /** Edits a copy of the record as editInfo and the toolbar do, and returns: the window is the owner's and
        goes with it; accepted gets the edits on OK, never once the owner went. */
    void editRecord (const ControllerInfo& record, juce::Component* parent, juce::LookAndFeel* lookAndFeel,
                     OwnedInfoWindow& owner, Accepted accepted);

    /** Tells every listener that the list changed (a controller's record was edited). */
    void notifyListChanged() { notifyChanged(); }

    /** Whether a visible controller holds the id. */
    bool isVisibleId (uint32_t id) const;

protected:
    /** Tells every listener. */
    void notifyChanged();

private:
    std::vector<core::Ref<Controller>> visible;
    std::vector<core::Ref<Controller>> hidden;
    InfoEditor infoEditor;
};

} // namespace control
