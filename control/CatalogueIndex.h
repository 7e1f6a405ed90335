#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace control
{

/** A sorted index of (key, entry number) records that only grows: a skip list whose nodes are never
    moved or freed before the index is destroyed. One writer at a time inserts (the caller serialises
    writers); readers on any thread search it without a lock and without waiting while the writer inserts,
    and see each record either not yet or whole. Keys are ordered by their operator<. */
template <typename Key> class CatalogueIndex
{
public:
    /** Empty. Any thread. */
    CatalogueIndex() = default;

    CatalogueIndex (const CatalogueIndex&) = delete;
    CatalogueIndex& operator= (const CatalogueIndex&) = delete;

    /** Inserts before the records with an equal key, so that the newest comes first. One writer. */
    void insertFirst (const Key& key, int32_t entry) { insert (key, entry, true); }

    /** Inserts after the records with an equal key, so that equal keys keep their insertion order. One
        writer. */
    void insertLast (const Key& key, int32_t entry) { insert (key, entry, false); }

    /** The entry number of the first record with an equal key, or -1. Any thread, non-blocking, no
        allocation. */
    int32_t findFirst (const Key& key) const noexcept
    {
        auto* node = lowerBound (key);
        return node != nullptr && !(key < node->key) ? node->entry : -1;
    }

    /** Calls visit (entry number) for every record with an equal key, in index order. Any thread,
        non-blocking. */
    template <typename Visitor> void forEachEqual (const Key& key, Visitor&& visit) const
    {
        for (auto* node = lowerBound (key); node != nullptr && !(key < node->key);
             node = node->links()[0].load (std::memory_order_acquire))
            visit (node->entry);
    }

private:
    static constexpr int maxHeight = 16;

    struct Node;
    using Link = std::atomic<Node*>;

    // One block per node: the record, then its links, as many as the node's height.
    struct alignas (Link) Node
    {
        Node (const Key& nodeKey, int32_t nodeEntry) : key (nodeKey), entry (nodeEntry) {}

        const Key key;
        const int32_t entry;

        Link* links() noexcept { return reinterpret_cast<Link*> (this + 1); }
        const Link* links() const noexcept { return reinterpret_cast<const Link*> (this + 1); }

        static Node* create (const Key& key, int32_t entry, int height)
        {
            auto* block =
                static_cast<char*> (::operator new (sizeof (Node) + sizeof (Link) * (size_t)height));
            auto* node = new (block) Node (key, entry);
            for (int level = 0; level < height; ++level)
                new (node->links() + level) Link (nullptr);
            return node;
        }

        // Links are trivially destructible atomics of pointers.
        struct Deleter
        {
            void operator() (Node* node) const noexcept
            {
                node->~Node();
                ::operator delete (static_cast<void*> (node));
            }
        };
    };

    // The head holds no record; its links start every level.
    std::array<Link, maxHeight> head{};
    std::vector<std::unique_ptr<Node, typename Node::Deleter>> nodes;
    uint32_t randomState = 0x9e3779b9u;

    const Link& link (const Node* node, int level) const noexcept
    {
        return node == nullptr ? head[(size_t)level] : node->links()[level];
    }

    Link& link (Node* node, int level) noexcept
    {
        return node == nullptr ? head[(size_t)level] : node->links()[level];
    }

    // The first node whose key is not less than the key. It is the node the bottom level stopped at:
    // loading the link once more could give a node the writer put in since, with a smaller key.
    const Node* lowerBound (const Key& key) const noexcept
    {
        const Node* before = nullptr;
        const Node* next = nullptr;
        for (int level = maxHeight; --level >= 0;)
        {
            for (next = link (before, level).load (std::memory_order_acquire);
                 next != nullptr && next->key < key;
                 next = link (before, level).load (std::memory_order_acquire))
                before = next;
        }
        return next;
    }

    int randomHeight() noexcept
    {
        // xorshift32; each further level with probability 1/4.
        randomState ^= randomState << 13;
        randomState ^= randomState >> 17;
        randomState ^= randomState << 5;
        int height = 1;
        for (auto bits = randomState; height < maxHeight && (bits & 3u) == 0; bits >>= 2)
            ++height;
        return height;
    }

    void insert (const Key& key, int32_t entry, bool beforeEqualKeys)
    {
        std::array<Node*, maxHeight> before{};
        Node* at = nullptr;
        for (int level = maxHeight; --level >= 0;)
        {
            for (auto* next = link (at, level).load (std::memory_order_relaxed); next != nullptr;
                 next = link (at, level).load (std::memory_order_relaxed))
            {
                bool goesAfter = beforeEqualKeys ? next->key < key : !(key < next->key);
                if (!goesAfter)
                    break;
                at = next;
            }
            before[(size_t)level] = at;
        }

        auto height = randomHeight();
        std::unique_ptr<Node, typename Node::Deleter> owned (Node::create (key, entry, height));
        auto* node = owned.get();
        nodes.push_back (std::move (owned));

        // The node is complete before it is linked in; linking bottom-up publishes it to readers.
        for (int level = 0; level < height; ++level)
            node->links()[level].store (link (before[(size_t)level], level).load (std::memory_order_relaxed),
                                        std::memory_order_relaxed);
        for (int level = 0; level < height; ++level)
            link (before[(size_t)level], level).store (node, std::memory_order_release);
    }

    JUCE_LEAK_DETECTOR (CatalogueIndex)
};

} // namespace control
