#pragma once

#include "mapping/graph/GraphEngine.h"
#include "mapping/graph/PortDescriptionList.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace graph_plugin
{

/** A plugin of the graph boundary: a name and whether it extends another plugin. */
class GraphPluginBase
{
public:
    GraphPluginBase() = default;
    virtual ~GraphPluginBase() = default;

    /** Kept in its place doing nothing: nothing gives it a meaning. */
    virtual void reservedHook() {}

    /** The plugin's name, UTF-8. */
    virtual const char* getName() const = 0;

    /** Whether this is an extension plugin. */
    virtual bool isExtension() const = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (GraphPluginBase)
};

/** A plugin that creates graph engines and lists the classes of objects they create. It outlives every
    engine it created. Whoever keeps its address beyond a call keeps a juce::WeakReference to it. The
    building thread. */
class GraphPlugin : public GraphPluginBase
{
public:
    GraphPlugin() : classNames (std::make_unique<ClassNameList>()) {}
    ~GraphPlugin() override { masterReference.clear(); }

    bool isExtension() const override { return false; }

    /** The plugin's own list, emptied and refilled by listClassNames on every call. */
    const ClassNameList& getClassNames();

    /** The number of classes the plugin creates. */
    virtual int getNumClasses() const = 0;

    /** Appends every class name the plugin creates. */
    virtual void listClassNames (ClassNameList& list) const = 0;

    /** A new engine; the caller hands it back through destroyEngine. */
    virtual GraphEngine* createEngine() = 0;

    /** Destroys an engine this plugin created. */
    virtual void destroyEngine (GraphEngine* engine) = 0;

private:
    std::unique_ptr<ClassNameList> classNames;

    JUCE_DECLARE_WEAK_REFERENCEABLE (GraphPlugin)
};

/** A plugin that extends another; no plugin of the system is one. */
class GraphExtensionPlugin : public GraphPluginBase
{
public:
    bool isExtension() const override { return true; }

    /** The one operation of an extension, which nothing gives a meaning. */
    virtual void extend() = 0;
};

} // namespace graph_plugin
