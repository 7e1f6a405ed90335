/*
 * Builds a circuit from an XML document in two steps. The header step finds a plugin, has it make
 * an engine and wraps that in a new graph; the body step adds objects, then flow connections, then
 * child connections, an order that matters because connections look up their ends by id in the
 * graph. The full reads clear the problems and run both steps, while readHeader and readBody can
 * be called separately, header first, and add to the problems already listed.
 */
#include "mapping/graph/GraphXmlReader.h"

#include <cstdint>
#include <limits>

namespace graph
{

namespace
{

    // The first direct child with the name in any letter case, or null.
    const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const char* name)
    {
        // The search stops at the first match, so a second section of the same name is not read.
        for (const auto* child : parent.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (name))
                return child;
        return nullptr;
    }

    // An id the way atoi reads one (blanks, a sign, digits up to the first other character; no digits
    // give 0), saturating at the 32-bit limits, then widened with its sign.
    lube::Id readId (const juce::XmlElement& element, const char* attribute)
    {
        // A missing attribute reads as empty text and so gives 0; "12abc" gives 12.
        const auto text = element.getStringAttribute (attribute);
        auto p = text.getCharPointer();
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
            ++p;

        bool negative = false;
        // At most one sign is taken: "+-5" stops at the second sign and gives 0.
        if (*p == '+' || *p == '-')
            negative = *p++ == '-';

        int64_t magnitude = 0;
        while (*p >= '0' && *p <= '9')
        {
            // Capping at 4294967296 keeps long digit runs from overflowing 64 bits, yet stays
            // beyond both 32-bit limits, so the clamp below still saturates: "99999999999" is
            // capped here and ends as 2147483647.
            magnitude = std::min<int64_t> (magnitude * 10 + (*p++ - '0'), int64_t (1) << 32);
        }

        const auto value = negative ? -magnitude : magnitude;
        const auto limited = static_cast<int32_t> (std::clamp<int64_t> (
            value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        // Widening keeps the sign, so "-1" becomes 18446744073709551615, which is also how idText
        // prints it.
        return lube::Id (static_cast<uint64_t> (static_cast<int64_t> (limited)));
    }

    juce::String idText (const lube::Id& id)
    {
        return juce::String (static_cast<juce::uint64> (id.getValue()));
    }

    juce::String objectText (const lube::Id& id, const juce::String& name)
    {
        return "object " + idText (id) + " " + name.quoted();
    }

} // namespace

GraphXmlReader::GraphXmlReader (GraphPluginFactory* pluginFactory)
    : factory (pluginFactory), ownedNameProcessor (std::make_unique<InvariantNameProcessor>())
{
    // Set in the body because nameProcessor is declared before ownedNameProcessor and is therefore
    // initialized first, when there is no processor to point to yet.
    nameProcessor = ownedNameProcessor.get();
}

GraphXmlReader::GraphXmlReader (GraphPluginFactory* pluginFactory, GraphNameProcessor* processor)
    : factory (pluginFactory), nameProcessor (processor)
{
    // A null processor is replaced by an owned one that changes nothing, so the reading methods
    // can use nameProcessor without a check.
    if (nameProcessor == nullptr)
    {
        ownedNameProcessor = std::make_unique<InvariantNameProcessor>();
        nameProcessor = ownedNameProcessor.get();
    }
}

GraphXmlReader::~GraphXmlReader() = default;

// The document name stays in force from one read to the next until setDocumentName or a file read
// replaces it.
void GraphXmlReader::report (const juce::String& problem)
{
    problems.add ((documentName.isNotEmpty() ? documentName : juce::String ("circuit document")) + ": " +
                  problem);
}

std::unique_ptr<juce::XmlElement> GraphXmlReader::parse (const juce::String& text)
{
    juce::XmlDocument document (text);
    auto root = document.getDocumentElement();
    if (root == nullptr)
    {
        const auto error = document.getLastParseError();
        report ("not a circuit document: " +
                (error.isNotEmpty() ? error : juce::String ("no document element")));
    }
    return root;
}

std::unique_ptr<juce::XmlElement> GraphXmlReader::parseFile (const juce::File& file)
{
    // Named before the check, so that the problem of an unreadable file already carries its path.
    documentName = file.getFullPathName();
    if (!file.existsAsFile())
    {
        report ("the file cannot be read");
        return nullptr;
    }
    return parse (file.loadFileAsString());
}

bool GraphXmlReader::readText (const juce::String& text)
{
    // Cleared before parsing, not in readDocument, because parse lists its own failures and a
    // later clearing would lose them.
    problems.clear();
    const auto root = parse (text);
    return root != nullptr && readDocument (*root);
}

bool GraphXmlReader::readFile (const juce::File& file)
{
    problems.clear();
    const auto root = parseFile (file);
    return root != nullptr && readDocument (*root);
}

bool GraphXmlReader::read (const juce::XmlElement& root)
{
    problems.clear();
    return readDocument (root);
}

bool GraphXmlReader::readDocument (const juce::XmlElement& root)
{
    // Stopping here matters because graph may still hold the result of an earlier read, and the
    // body would be added to that one.
    if (!readHeader (root))
        return false;

    // Nothing that goes wrong inside the body changes the answer.
    readBody (root);
    return true;
}

// Parses the file for the header alone; readBody on the same file parses it again. Neither clears
// the problems.
bool GraphXmlReader::readHeader (const juce::File& file)
{
    const auto root = parseFile (file);
    return root != nullptr && readHeader (*root);
}

bool GraphXmlReader::readBody (const juce::File& file)
{
    const auto root = parseFile (file);
    return root != nullptr && readBody (*root);
}

bool GraphXmlReader::readHeader (const juce::XmlElement& root)
{
    const auto pluginName = root.getStringAttribute ("plugin");
    // A reader without a factory fails in the same way as one whose factory knows no such plugin.
    auto* plugin = factory != nullptr ? factory->findPlugin (pluginName) : nullptr;
    if (plugin == nullptr)
    {
        report ("no graph plugin for " + pluginName.quoted());
        return false;
    }

    auto* engine = plugin->createEngine();
    if (engine == nullptr)
    {
        report ("the graph plugin " + juce::String::fromUTF8 (plugin->getName()).quoted() +
                " made no engine");
        return false;
    }

    // Assigned only once plugin and engine are there, which is what keeps the earlier graph on
    // failure. The new graph owns the engine from here on.
    graph = new GraphModel (engine);
    // A root without a name attribute gives an empty name, which replaces the graph's "Untitled".
    graph->setName (root.getStringAttribute ("name"));
    return true;
}

bool GraphXmlReader::readBody (const juce::XmlElement& root)
{
    if (graph == nullptr)
        return false;

    // Without an objects section the connection sections are not looked at either, and the answer
    // is still true.
    const auto* objects = firstChildNamed (root, "objects");
    if (objects == nullptr)
        return true;

    for (const auto* element : objects->getChildIterator())
        if (element->getTagName().equalsIgnoreCase ("object"))
            readObject (*element);

    if (const auto* flows = firstChildNamed (root, "flow-connections"))
        for (const auto* element : flows->getChildIterator())
            if (element->getTagName().equalsIgnoreCase ("connection"))
                readFlowConnection (*element);

    if (const auto* children = firstChildNamed (root, "child-connections"))
        for (const auto* element : children->getChildIterator())
            if (element->getTagName().equalsIgnoreCase ("connection"))
                readChildConnection (*element);

    return true;
}

void GraphXmlReader::readObject (const juce::XmlElement& element)
{
    const auto id = readId (element, "id");
    auto name = element.getStringAttribute ("name");
    const auto className = element.getStringAttribute ("classname");
    nameProcessor->processObjectName (name);

    const auto described = objectText (id, name) + " of class " + className.quoted();
    // Asked before addObject, since afterwards the id finds the new object and would look taken
    // every time.
    const bool idTaken = graph->getObjectById (id) != nullptr;

    // The reference held here frees the object on return if the graph does not keep it.
    core::Ref<GraphObjectModel> object (new GraphObjectModel (graph->getEngine(), className, name, id));
    if (!graph->addObject (object.get()))
    {
        report (described + " was refused by the engine and dropped with its ports");
        return;
    }

    if (idTaken)
        report (described + " has the id of an earlier object: connections reach this one");

    for (const auto* port : element.getChildIterator())
    {
        if (!port->getTagName().equalsIgnoreCase ("port"))
            continue;

        // Pin names are processed together with the class name, so a processor can treat the same
        // pin name differently from class to class.
        auto pinName = port->getStringAttribute ("name");
        const auto value = port->getStringAttribute ("value");
        nameProcessor->processPortName (className, pinName);

        // The object would drop the engine's answer: the reader asks the engine itself to hear a refusal.
        if (!graph->getEngine()->setPortValue (id, pinName.toRawUTF8(), value.toRawUTF8(), false))
            report (objectText (id, name) + ": port " + pinName.quoted() + " refused the value " +
                    value.quoted());
    }
}

void GraphXmlReader::readFlowConnection (const juce::XmlElement& element)
{
    const auto id = readId (element, "id");
    const auto sourceId = readId (element, "source-object-id");
    auto sourceName = element.getStringAttribute ("source-name");
    const auto destinationId = readId (element, "destination-object-id");
    auto destinationName = element.getStringAttribute ("destination-name");

    // Put together before the name processor runs, so problems show the pin names as the document
    // writes them.
    const auto described = "flow connection " + idText (id) + " from " + sourceName.quoted() + " of object " +
                           idText (sourceId) + " to " + destinationName.quoted() + " of object " +
                           idText (destinationId);

    const auto source = graph->getObjectById (sourceId);
    const auto destination = graph->getObjectById (destinationId);
    // When both ends are missing, the problem names only the source's id.
    if (source == nullptr || destination == nullptr)
    {
        report (described + " was skipped: no object " +
                idText (source == nullptr ? sourceId : destinationId));
        return;
    }

    // The processor needs the class name of each end, which is why both objects are looked up
    // first.
    nameProcessor->processPortName (source->getClassName(), sourceName);
    nameProcessor->processPortName (destination->getClassName(), destinationName);

    core::Ref<GraphFlowConnectionModel> connection (
        new GraphFlowConnectionModel (id, sourceId, sourceName, destinationId, destinationName));
    if (!graph->addFlowConnection (connection.get()))
        report (described + " was refused by the engine");
}

void GraphXmlReader::readChildConnection (const juce::XmlElement& element)
{
    const auto id = readId (element, "id");
    const auto parentId = readId (element, "parent-object-id");
    const auto childId = readId (element, "child-object-id");
    const auto described = "child connection " + idText (id) + " of object " + idText (childId) +
                           " under object " + idText (parentId);

    const auto parent = graph->getObjectById (parentId);
    const auto child = graph->getObjectById (childId);
    if (parent == nullptr || child == nullptr)
    {
        report (described + " was dropped: no object " + idText (parent == nullptr ? parentId : childId));
        return;
    }

    // The index is the parent's present number of children, so each child goes last: under a
    // parent with two children, the next gets index 2. Siblings thus follow the order of the
    // document.
    core::Ref<GraphHierarchicalConnectionModel> connection (
        new GraphHierarchicalConnectionModel (id, parentId, childId, parent->getNumChildren()));

    // Both ends are asked before the graph is, so a parent or child that does not qualify is
    // reported apart from a refused insertion.
    if (!parent->acceptsChildren() || !child->acceptsParent())
        report (described + " was dropped: the engine takes no such child");
    else if (!graph->addHierarchicalConnection (connection.get()))
        report (described + " was dropped: the engine refused it");
}

} // namespace graph
