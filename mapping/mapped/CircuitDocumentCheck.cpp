/*
 * Reads a circuit document's text into a graph and returns the problems found as lines of text.
 * The reader's own problems come first, followed by one line for each group of objects wired in a
 * loop. Loops are found on object ids alone, by a depth-first search over the flow connections,
 * and ids are turned into names only for the message. A loop is reported but does not stop the
 * check.
 */
#include "mapping/mapped/CircuitDocumentCheck.h"

#include "mapping/mapped/PluginHolder.h"

#include "mapping/circuit/ChipPin.h"
#include "mapping/graph/GraphModel.h"
#include "mapping/graph/GraphPluginFactory.h"
#include "mapping/graph/GraphXmlReader.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace mapped
{

namespace
{

    // The groups of two or more objects that reach each other through flow connections (the strongly
    // connected components of the object graph), each in ascending id order. A connection from an object to
    // itself is left out: a chip may feed its own input.
    std::vector<std::vector<uint64_t>> findObjectLoops (const graph::GraphModel& graph)
    {
        // Ordered containers merge parallel connections between two objects and make the result
        // the same on every run.
        std::map<uint64_t, std::set<uint64_t>> next;
        for (int i = 0; i < graph.getNumFlowConnections(); ++i)
            if (const auto* connection = graph.getFlowConnectionAt (i))
            {
                const auto from = connection->getSourceObjectId().getValue();
                const auto to = connection->getDestinationObjectId().getValue();
                if (from != to)
                    next[from].insert (to);
            }

        // Tarjan's algorithm: order is the visiting number, low the smallest number known to be
        // reachable within the open part of the search. With 1 to 2, 2 to 3, 3 to 1 and 3 to 4,
        // object 3 has order 2 and gets low 0 from object 1. Object 4 closes alone and is dropped;
        // object 1 then closes the group 1, 2, 3.
        std::map<uint64_t, int> order, low;
        std::vector<uint64_t> stack;
        std::set<uint64_t> onStack;
        std::vector<std::vector<uint64_t>> loops;
        int counter = 0;

        std::function<void (uint64_t)> visit = [&] (uint64_t id)
        {
            order[id] = low[id] = counter++;
            stack.push_back (id);
            onStack.insert (id);

            const auto targets = next.find (id);
            // An object without outgoing connections has no entry in next and gets an empty set.
            for (const auto target : targets != next.end() ? targets->second : std::set<uint64_t>())
            {
                if (order.count (target) == 0)
                {
                    visit (target);
                    low[id] = std::min (low[id], low[target]);
                }
                else if (onStack.count (target) != 0)
                    low[id] = std::min (low[id], order[target]);
            }

            // A lower number means the object belongs to a group opened earlier, so it stays on
            // the stack for that group's first object to collect.
            if (low[id] != order[id])
                return;

            std::vector<uint64_t> group;
            uint64_t member = 0;
            do
            {
                member = stack.back();
                stack.pop_back();
                onStack.erase (member);
                group.push_back (member);
            } while (member != id);
            if (group.size() > 1)
            {
                std::sort (group.begin(), group.end());
                loops.push_back (std::move (group));
            }
        };

        // Starting from sources is enough, since an object without outgoing connections cannot be
        // part of a loop.
        for (const auto& [id, targets] : next)
            if (order.count (id) == 0)
                visit (id);

        return loops;
    }

    juce::String nameOf (const graph::GraphModel& graph, uint64_t id)
    {
        // An id for which the graph has no object is still reported, as "#7" for id 7.
        if (const auto object = graph.getObjectById (lube::Id (id)))
            return object->getName().quoted();
        return "#" + juce::String (id);
    }

} // namespace

juce::StringArray describeObjectLoops (const graph::GraphModel& graph, const juce::String& documentName)
{
    juce::StringArray lines;
    for (const auto& loop : findObjectLoops (graph))
    {
        juce::StringArray names;
        for (const auto id : loop)
            names.add (nameOf (graph, id));
        lines.add ((documentName.isNotEmpty() ? documentName : juce::String ("circuit document")) +
                   ": the objects " + names.joinIntoString (", ") +
                   " are wired in a loop; a value sent around it is cut off after " +
                   juce::String (mapping::ChipPin::kMaxTraversalsPerPush) + " steps");
    }
    return lines;
}

juce::StringArray checkCircuitDocument (const juce::String& text, const juce::String& documentName)
{
    graph::SingleGraphPluginFactory factory (PluginHolder::getInstance()->getCurrentPlugin());
    graph::GraphXmlReader reader (&factory);
    reader.setDocumentName (documentName);
    reader.readText (text);
    auto problems = reader.getProblems();

    // Without a graph there is nothing to search, and the reader's problems are the whole answer.
    if (const auto graph = reader.getGraph())
        problems.addArray (describeObjectLoops (*graph, documentName));

    return problems;
}

} // namespace mapped
