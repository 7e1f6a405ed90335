/*
 * Keeps one circuit object's id, name and class name and puts questions about its live counterpart
 * to the engine at the moment they are asked, so the answers are not cached here. News travels the
 * other way: a rename or a connection change is wrapped in a notification that carries the
 * listener method to call, and goes to the object's own listeners.
 */
#include "mapping/graph/GraphObjectModel.h"

#include "foundation/core/NullaryNotification.h"
#include "foundation/core/UnaryNotification.h"

namespace graph
{

namespace
{

    using ObjectNameChanged = core::NullaryNotification<GraphObjectModel, GraphObjectModelListener,
                                                        &GraphObjectModelListener::objectRenamed>;
    using ObjectConnectionAdded =
        core::UnaryNotification<GraphObjectModel, GraphObjectModelListener, const GraphConnectionModel*,
                                &GraphObjectModelListener::objectConnectionAdded>;
    using ObjectConnectionRemoved =
        core::UnaryNotification<GraphObjectModel, GraphObjectModelListener, const GraphConnectionModel*,
                                &GraphObjectModelListener::objectConnectionRemoved>;

} // namespace

// Only stores the values. The live counterpart is created when GraphModel::addObject hands this
// object to the engine, so the methods that ask the engine are meant for use after that.
GraphObjectModel::GraphObjectModel (graph_plugin::GraphEngine* objectEngine,
                                    const juce::String& objectClassName, const juce::String& objectName,
                                    const lube::Id& objectId)
    : engine (objectEngine), id (objectId), name (objectName), className (objectClassName)
{
}

void GraphObjectModel::setName (const juce::String& newName)
{
    if (newName == name)
        return;

    // The name is stored before the listeners are told, so one that calls getName during the
    // notification reads the new name.
    name = newName;
    listeners.notify (this, ObjectNameChanged());
}

void GraphObjectModel::notifyConnectionAdded (const GraphConnectionModel* connection)
{
    listeners.notify (this, ObjectConnectionAdded (connection));
}

void GraphObjectModel::notifyConnectionRemoved (const GraphConnectionModel* connection)
{
    listeners.notify (this, ObjectConnectionRemoved (connection));
}

void* GraphObjectModel::getEngineObject() const
{
    return engine->getObject (id);
}

const graph_plugin::PortDescriptionList& GraphObjectModel::getPortDescriptions() const
{
    return engine->getPortDescriptions (id);
}

void GraphObjectModel::openPopup() const
{
    engine->openObjectPopup (id);
}

bool GraphObjectModel::getPortValue (const juce::String& pinName, juce::String& valueText) const
{
    // Only null counts as a missing object or pin: an empty value text still answers true and
    // empties the argument.
    const char* value = engine->getPortValue (id, pinName.toRawUTF8());
    if (value == nullptr)
        return false;

    valueText = juce::String::fromUTF8 (value);
    return true;
}

void GraphObjectModel::setPortValue (const juce::String& pinName, const juce::String& valueText,
                                     bool propagate) const
{
    // Both raw pointers refer to the arguments' own text and are good only while those strings
    // live unchanged.
    engine->setPortValue (id, pinName.toRawUTF8(), valueText.toRawUTF8(), propagate);
}

int GraphObjectModel::getNumChildren() const
{
    return engine->getNumChildren (id);
}

bool GraphObjectModel::acceptsChildren() const
{
    return engine->acceptsChildren (id, nullptr);
}

int GraphObjectModel::getMaxNumChildren() const
{
    // Starting at -1 makes an engine that leaves the number alone read as no limit. The yes or no
    // answer is dropped, so ask acceptsChildren separately.
    int maximum = -1;
    engine->acceptsChildren (id, &maximum);
    return maximum;
}

bool GraphObjectModel::acceptsParent() const
{
    return engine->acceptsParent (id);
}

} // namespace graph
