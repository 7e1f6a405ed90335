#include "mapping/circuit/ChipPin.h"

#include "mapping/circuit/Chip.h"

#include <algorithm>
#include <atomic>

namespace mapping
{

namespace
{

    std::atomic<uint64_t> pinsCreated{0};

    // How deeply traversals are nested on this thread.
    thread_local int traversalDepth = 0;

    // How many traversals the thread's current push has counted; the outermost traversal starts it afresh.
    thread_local int traversalsOfPush = 0;

    struct TraversalNesting
    {
        TraversalNesting() noexcept { ++traversalDepth; }
        ~TraversalNesting() { --traversalDepth; }
        TraversalNesting (const TraversalNesting&) = delete;
        TraversalNesting& operator= (const TraversalNesting&) = delete;
    };

} // namespace

ChipPin::ChipPin (Chip* ownerChip)
    : owner (ownerChip), creationNumber (pinsCreated.fetch_add (1, std::memory_order_relaxed) + 1)
{
}

ChipPin::~ChipPin() = default;

bool ChipPin::connect (ChipPin* target)
{
    if (target == nullptr || !canConnect (target))
        return false;

    const auto number = target->getCreationNumber();
    auto position = std::lower_bound (connections.begin(), connections.end(), number,
                                      [] (const Connection& c, uint64_t n) { return c.creationNumber < n; });

    if (position != connections.end() && position->creationNumber == number)
        return false;

    connections.insert (position, Connection{number, target});
    return true;
}

bool ChipPin::disconnect (ChipPin* target)
{
    auto position = std::find_if (connections.begin(), connections.end(),
                                  [target] (const Connection& c) { return c.target == target; });

    if (position == connections.end())
        return false;

    connections.erase (position);
    return true;
}

bool ChipPin::isConnectedTo (const ChipPin* target) const noexcept
{
    return std::any_of (connections.begin(), connections.end(),
                        [target] (const Connection& c) { return c.target == target; });
}

int ChipPin::getTraversalsOfPush() noexcept
{
    return traversalsOfPush;
}

void ChipPin::traverse()
{
    if (!enabled || traversalDepth >= kMaxTraversalDepth)
        return;

    if (traversalDepth == 0)
        traversalsOfPush = 0;
    if (traversalsOfPush >= kMaxTraversalsPerPush)
        return;
    ++traversalsOfPush;

    TraversalNesting nesting;

    // With no listener there is nothing pending either: changes wait only during a notification.
    if (listeners.getNumListeners() > 0)
        listeners.notify (this, Traversed());

    if (kind == output)
        deliver();
    else if (kind == input && owner != nullptr)
        owner->process (this);
}

void ChipPin::deliver()
{
    // The next target is looked up after each delivery returns: a delivery may connect or disconnect
    // targets of this pin, the one being served included.
    auto next = connections.begin();

    while (next != connections.end())
    {
        const auto served = next->creationNumber;
        next->target->receive (this);
        next = std::upper_bound (connections.begin(), connections.end(), served,
                                 [] (uint64_t n, const Connection& c) { return n < c.creationNumber; });
    }
}

} // namespace mapping
