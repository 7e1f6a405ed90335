#pragma once

#include "mapping/controllers/ControllerListBase.h"

#include <vector>

namespace control
{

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

    /** Whether a visible controller holds the id. */
    bool isVisibleId (uint32_t id) const;

protected:
    /** Tells every listener. */
    void notifyChanged();

private:
    std::vector<core::Ref<Controller>> visible;
    std::vector<core::Ref<Controller>> hidden;
};

} // namespace control
