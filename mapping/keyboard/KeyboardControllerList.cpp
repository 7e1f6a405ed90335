/*
 * Fills the process-wide list of keyboard controllers, custom ones before built-in ones, and
 * manages its lifetime; getInstance makes the list when there is none.
 */
#include "mapping/keyboard/KeyboardControllerList.h"

#include "mapping/controllers/BuiltinDocuments.h"
#include "mapping/controllers/ControllerFactory.h"

#include "control/ControllerKind.h"

namespace control
{

KeyboardControllerList::KeyboardControllerList()
{
    auto& factory = ControllerFactory::getInstance();
    factory.loadCustomControllers (keyboardController, *this);

    for (const auto* name : {"Mac QWERTY.mappings", "Mac AZERTY.mappings"})
        if (const auto* document = findBuiltinDocument (name))
            add (factory.createBuiltinController (document->data, document->size), false, false, false);
}

KeyboardControllerList::~KeyboardControllerList()
{
    // Clearing the pointer here covers deletion by deleteInstance and by the shut-down alike, so
    // the next getInstance makes a new list instead of returning a deleted one.
    if (instance == this)
        instance = nullptr;
}

void KeyboardControllerList::deleteInstance()
{
    delete instance;
}

KeyboardControllerList& KeyboardControllerList::getInstance()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (instance == nullptr)
        instance = new KeyboardControllerList();
    return *instance;
}

} // namespace control
