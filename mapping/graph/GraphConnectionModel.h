#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/lube/Id.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace graph
{

/** A connection between two objects of a circuit graph, under an id of the connections' own number
    space. One thread at a time. */
class GraphConnectionModel : public core::RefCounted
{
public:
    explicit GraphConnectionModel (const lube::Id& connectionId) noexcept : id (connectionId) {}

    const lube::Id& getId() const noexcept { return id; }

    /** The class's kind number: 1 for a flow connection, 2 for a hierarchical one. */
    virtual int getKind() const = 0;

private:
    const lube::Id id;
};

/** A connection from an output pin of one object to an input pin of another. */
class GraphFlowConnectionModel : public GraphConnectionModel
{
public:
    static constexpr int kind = 1;

    GraphFlowConnectionModel (const lube::Id& connectionId, const lube::Id& sourceId,
                              const juce::String& source, const lube::Id& destinationId,
                              const juce::String& destination)
        : GraphConnectionModel (connectionId), sourceObjectId (sourceId), sourceName (source),
          destinationObjectId (destinationId), destinationName (destination)
    {
    }

    int getKind() const override { return kind; }

    const lube::Id& getSourceObjectId() const noexcept { return sourceObjectId; }
    const juce::String& getSourceName() const noexcept { return sourceName; }
    const lube::Id& getDestinationObjectId() const noexcept { return destinationObjectId; }
    const juce::String& getDestinationName() const noexcept { return destinationName; }

private:
    const lube::Id sourceObjectId;
    const juce::String sourceName;
    const lube::Id destinationObjectId;
    const juce::String destinationName;
};

/** A connection that makes one object a child of another at a position, which the graph model moves by
    one as siblings come and go. */
class GraphHierarchicalConnectionModel : public GraphConnectionModel
{
public:
    static constexpr int kind = 2;

    GraphHierarchicalConnectionModel (const lube::Id& connectionId, const lube::Id& parentId,
                                      const lube::Id& childId, int32_t childIndex)
        : GraphConnectionModel (connectionId), parentObjectId (parentId), childObjectId (childId),
          index (childIndex)
    {
    }

    int getKind() const override { return kind; }

    const lube::Id& getParentObjectId() const noexcept { return parentObjectId; }
    const lube::Id& getChildObjectId() const noexcept { return childObjectId; }
    int32_t getIndex() const noexcept { return index; }
    void incrementIndex() noexcept { ++index; }
    void decrementIndex() noexcept { --index; }

private:
    const lube::Id parentObjectId;
    const lube::Id childObjectId;
    int32_t index;
};

} // namespace graph
