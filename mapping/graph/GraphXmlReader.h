#pragma once

#include "mapping/graph/GraphModel.h"
#include "mapping/graph/GraphPluginFactory.h"

#include "foundation/core/Ref.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace graph
{

/** Passes every object and pin name of a circuit document before the reader uses it. */
class GraphNameProcessor
{
public:
    virtual void processObjectName (juce::String& objectName) = 0;
    virtual void processPortName (const juce::String& className, juce::String& pinName) = 0;

protected:
    ~GraphNameProcessor() = default;
};

/** Leaves every name as it is. */
class InvariantNameProcessor final : public GraphNameProcessor
{
public:
    void processObjectName (juce::String&) override {}
    void processPortName (const juce::String&, juce::String&) override {}
};

/** Reads a circuit document into a graph model whose engine, from the factory's plugin, holds the live
    objects: reading is building the circuit. Element names match in any letter case, attribute names
    exactly. Whole-document failures (text that does not parse, no plugin, no engine) answer false and
    build nothing; inside the body each element fails on its own and the rest is still read. The reader
    logs nothing: each failure is listed, naming the document and the element, for the caller to read
    with getProblems. One thread; no lock. */
class GraphXmlReader
{
public:
    /** A reader on the factory (not owned) with a name processor of its own that changes nothing. */
    explicit GraphXmlReader (GraphPluginFactory* pluginFactory);

    /** A reader on the factory with the given processor; neither is owned. */
    GraphXmlReader (GraphPluginFactory* pluginFactory, GraphNameProcessor* processor);

    ~GraphXmlReader();

    /** The name the problems give the document; readFile gives the file's path. */
    void setDocumentName (const juce::String& name) { documentName = name; }

    /** Parses the text, then reads it; the problems list starts afresh. */
    bool readText (const juce::String& text);

    /** Parses the file, then reads it, naming the document by its path; the problems list starts afresh. */
    bool readFile (const juce::File& file);

    /** The header, then the body when the header succeeded; the answer is the header's. The problems list
        starts afresh. */
    bool read (const juce::XmlElement& root);

    /** Makes the graph from the root's plugin and name; false, the graph kept, without plugin or engine. */
    bool readHeader (const juce::XmlElement& root);
    bool readHeader (const juce::File& file);

    /** Adds the document's objects and connections to the graph of the last header; false without one. */
    bool readBody (const juce::XmlElement& root);
    bool readBody (const juce::File& file);

    /** The graph of the last successful header, or null. */
    core::Ref<GraphModel> getGraph() const { return graph; }

    /** One text per failure since the last read started. */
    const juce::StringArray& getProblems() const noexcept { return problems; }

private:
    core::Ref<GraphModel> graph;
    GraphPluginFactory* const factory;
    GraphNameProcessor* nameProcessor;
    std::unique_ptr<InvariantNameProcessor> ownedNameProcessor;
    juce::String documentName;
    juce::StringArray problems;

    std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
    std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
    bool readDocument (const juce::XmlElement& root);
    void readObject (const juce::XmlElement& element);
    void readFlowConnection (const juce::XmlElement& element);
    void readChildConnection (const juce::XmlElement& element);
    void report (const juce::String& problem);

    JUCE_DECLARE_NON_COPYABLE (GraphXmlReader)
};

} // namespace graph
