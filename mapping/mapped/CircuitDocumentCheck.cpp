#include "mapping/mapped/CircuitDocumentCheck.h"

#include "mapping/mapped/PluginHolder.h"

#include "mapping/graph/GraphPluginFactory.h"
#include "mapping/graph/GraphXmlReader.h"

namespace mapped
{

juce::StringArray checkCircuitDocument (const juce::String& text, const juce::String& documentName)
{
    graph::SingleGraphPluginFactory factory (PluginHolder::getInstance()->getCurrentPlugin());
    graph::GraphXmlReader reader (&factory);
    reader.setDocumentName (documentName);
    reader.readText (text);
    return reader.getProblems();
}

} // namespace mapped
