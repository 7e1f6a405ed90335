#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace graph_plugin
{

/** What a port carries, as an editor would show it. */
enum class PortKind : int32_t
{
    Trigger = 0,
    Logic = 1,
    Enum = 2,
    Value = 3,
    Other = 4
};

/** One port of an object as an editor would list it: its pin name, its direction (1 input, 2 output),
    its kind and, for enumeration ports, the choices. */
class PortDescription
{
public:
    PortDescription (const char* portName, int32_t portDirection, PortKind portKind);

    const juce::String& getName() const noexcept { return name; }
    int32_t getDirection() const noexcept { return direction; }
    PortKind getKind() const noexcept { return kind; }
    int getNumChoices() const noexcept { return choices.size(); }

    /** The choice at the index, or the empty text outside the list. */
    juce::String getChoice (int index) const { return choices[index]; }

private:
    friend class PortDescriptionList;

    juce::String name;
    int32_t direction;
    PortKind kind;
    juce::StringArray choices;
};

/** The ports of one object, in the order the engine described them. The building thread. */
class PortDescriptionList
{
public:
    /** Each appends a port of its kind without choices and returns the port's index. Names are UTF-8. */
    int addTriggerPort (const char* name, int32_t direction)
    {
        return add (name, direction, PortKind::Trigger);
    }
    int addLogicPort (const char* name, int32_t direction) { return add (name, direction, PortKind::Logic); }
    int addEnumPort (const char* name, int32_t direction) { return add (name, direction, PortKind::Enum); }
    int addValuePort (const char* name, int32_t direction) { return add (name, direction, PortKind::Value); }
    int addOtherPort (const char* name, int32_t direction) { return add (name, direction, PortKind::Other); }

    /** Appends a choice to the port at the index and returns the choice's index; -1 for no such port. */
    int addChoice (int portIndex, const char* text);

    int getNumPorts() const noexcept { return ports.size(); }

    /** The port at the index, or null outside the list. */
    const PortDescription* getPort (int index) const noexcept { return ports[index]; }

    /** Deletes every port. */
    void clear() { ports.clear(); }

private:
    juce::OwnedArray<PortDescription> ports;

    int add (const char* name, int32_t direction, PortKind kind);
};

/** Class names, in the order they were added. The building thread. */
class ClassNameList
{
public:
    /** Appends a UTF-8 name. */
    void add (const char* name) { names.add (juce::String::fromUTF8 (name != nullptr ? name : "")); }

    int size() const noexcept { return names.size(); }

    /** The name at the index, or the empty text outside the list. */
    juce::String get (int index) const { return names[index]; }

    void clear() { names.clear(); }

private:
    juce::StringArray names;
};

} // namespace graph_plugin
