#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace control
{

/** An index of (key, entry number) records for exact look-ups that only grows: a hash table of chains in
    which the newest record with a key comes first. One writer at a time inserts (the caller serialises
    writers); readers on any thread look up without a lock, without waiting and without allocating while
    the writer inserts. When the table fills up the writer builds one twice the size and publishes it;
    earlier tables and their chains stay readable, untouched, until the index is destroyed, so a reader
    never sees a record move. Hash (key) gives a 64-bit hash; keys compare with operator<. */
template <typename Key, typename Hash> class CatalogueHashIndex
{
public:
    /** Empty. Any thread. */
    CatalogueHashIndex() { publish (makeTable (initialBuckets)); }

    CatalogueHashIndex (const CatalogueHashIndex&) = delete;
    CatalogueHashIndex& operator= (const CatalogueHashIndex&) = delete;

    /** Inserts the record ahead of earlier ones with an equal key. One writer. */
    void insert (const Key& key, int32_t entry)
    {
        records.emplace_back (key, entry);
        auto* table = tables.back().get();

        if (records.size() > table->buckets.size())
        {
            // Twice the size, filled in insertion order so that the newest record of a key comes first.
            auto larger = makeTable (table->buckets.size() * 2);
            for (auto& record : records)
                link (*larger, record.first, record.second);
            publish (std::move (larger));
            return;
        }

        link (*table, key, entry);
    }

    /** The entry number of the newest record with an equal key, or -1. Any thread, non-blocking, no
        allocation. */
    int32_t findNewest (const Key& key) const noexcept
    {
        auto* table = current.load (std::memory_order_acquire);
        auto& bucket = table->buckets[bucketOf (*table, key)];
        for (auto* node = bucket.load (std::memory_order_acquire); node != nullptr; node = node->next)
            if (!(key < node->key) && !(node->key < key))
                return node->entry;
        return -1;
    }

private:
    static constexpr size_t initialBuckets = 64;

    struct Node
    {
        Key key;
        int32_t entry;
        Node* next; // set before the node is published, never changed after
    };

    struct Table
    {
        std::vector<std::atomic<Node*>> buckets;
        std::vector<std::unique_ptr<Node>> nodes;
    };

    std::atomic<Table*> current{nullptr};
    std::vector<std::unique_ptr<Table>> tables;   // writer only, with every table ever published
    std::vector<std::pair<Key, int32_t>> records; // writer only, in insertion order

    static std::unique_ptr<Table> makeTable (size_t size)
    {
        auto table = std::make_unique<Table>();
        table->buckets = std::vector<std::atomic<Node*>> (size);
        table->nodes.reserve (size);
        return table;
    }

    static size_t bucketOf (const Table& table, const Key& key) noexcept
    {
        // Bucket counts are powers of two.
        return (size_t)(Hash() (key) & (uint64_t)(table.buckets.size() - 1));
    }

    static void link (Table& table, const Key& key, int32_t entry)
    {
        auto& bucket = table.buckets[bucketOf (table, key)];
        table.nodes.push_back (
            std::make_unique<Node> (Node{key, entry, bucket.load (std::memory_order_relaxed)}));
        bucket.store (table.nodes.back().get(), std::memory_order_release);
    }

    void publish (std::unique_ptr<Table> table)
    {
        current.store (table.get(), std::memory_order_release);
        tables.push_back (std::move (table));
    }

    JUCE_LEAK_DETECTOR (CatalogueHashIndex)
};

} // namespace control
