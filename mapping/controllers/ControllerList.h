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
    void editInfo (const core::Ref<Controller>& controller, juce::LookAndFeel* lookAndFeel) override;

    /** Edits a record in place, the window in the parent (when given) with the look-and-feel (when not
        null); true on OK. */
    using InfoEditor =
        std::function<bool (ControllerInfo& record, juce::Component* parent, juce::LookAndFeel*)>;

    /** Replaces how records are edited (by default the info window, run modally). */
    void setInfoEditor (InfoEditor editor) { infoEditor = std::move (editor); }

    /** Edits the record as editInfo and the toolbar do. */
    bool editRecord (ControllerInfo& record, juce::Component* parent, juce::LookAndFeel* lookAndFeel);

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
