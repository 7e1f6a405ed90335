#pragma once

#include "skin/widgets/StylableImageButtonComponent.h"

#include <memory>
#include <vector>

namespace skin_testing
{

/** Records its id when it hears the button's value (or, when told, its state) and may then delete the
    button, to show the order of the listeners and where their walk stops. */
struct OrderedButtonEar : maquillage::StylableImageButtonComponent::Listener
{
    void buttonValueChanged (maquillage::StylableImageButtonComponent*) override
    {
        if (!hearsStates)
            hear();
    }

    void buttonStateChanged (maquillage::StylableImageButtonComponent*) override
    {
        if (hearsStates)
            hear();
    }

    void hear()
    {
        heard->push_back (id);
        if (deletes != nullptr)
            deletes->reset();
    }

    std::vector<int>* heard = nullptr;
    int id = 0;
    bool hearsStates = false;
    std::unique_ptr<maquillage::StylableImageButtonComponent>* deletes = nullptr;
};

} // namespace skin_testing
