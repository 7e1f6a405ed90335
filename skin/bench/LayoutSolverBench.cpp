// One forced layout pass over a 5,000-node tree of mixed units and flows, with the number of size
// computations per node.

#include "skin/layout/LayoutManager.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Times layout passes over a tree of LayoutComponents built in code, without a skin. The
// constructor makes each node through add(), which keeps it in one owning vector and hangs it
// under its parent. BM_LayoutPass takes a new pass value per iteration, lays out the root's
// children with it and sums the size computations, which it reports per node.
struct Tree
{
    maquillage::LayoutManager manager;
    // Owns the nodes, while the component tree holds plain pointers to them. Being declared after
    // the manager, the nodes are destroyed before it.
    std::vector<std::unique_ptr<maquillage::LayoutComponent>> nodes;
    maquillage::LayoutComponent* root = nullptr;

    // A null parent makes a node with no parent, as for the root. The returned pointer stays valid
    // while the vector grows, because only the owning pointers move, not the nodes.
    maquillage::LayoutComponent* add (maquillage::LayoutComponent* parent,
                                      std::initializer_list<std::pair<const char*, const char*>> style)
    {
        nodes.push_back (std::make_unique<maquillage::LayoutComponent>());
        auto* node = nodes.back().get();

        // The style is complete before the node joins its parent.
        for (auto& [name, value] : style)
            node->describedStyle.setProperty (name, value);

        if (parent != nullptr)
            parent->addAndMakeVisible (*node);

        return node;
    }

    // 10 columns of 10 rows, each row holding 49 cells: 5,000 nodes with the root and the columns.
    Tree()
    {
        root = add (nullptr, {{"width", "1600"}, {"height", "1000"}});
        // The pass starts at the root's children, so the root is given its size here by hand,
        // equal to the width and height in its style.
        root->sizedByHost = true;
        root->setBounds (0, 0, 1600, 1000);

        for (int c = 0; c < 10; ++c)
        {
            // Columns 0, 3, 6 and 9 are "auto" wide; the other six take 10%.
            auto* column = add (root, {{"xPositionning", "left"},
                                       {"width", c % 3 == 0 ? "auto" : "10%"},
                                       {"height", "100%"},
                                       {"padding-left", "2"}});

            for (int r = 0; r < 10; ++r)
            {
                auto* row = add (column, {{"yPositionning", "top"},
                                          {"width", "100%"},
                                          {"height", r % 2 == 0 ? "auto" : "children"}});

                // The size check caps the tree: 1 root, 10 columns and 100 rows of 49 cells would
                // make 5,011 nodes, so the last row stops at 38 cells.
                for (int k = 0; k < 49 && nodes.size() < 5000; ++k)
                {
                    // The four kinds of cell alternate along a row; a full row of 49 has 13 of the
                    // first kind and 12 of each other.
                    switch (k % 4)
                    {
                    case 0:
                        add (row, {{"xPositionning", "left"},
                                   {"width", "auto"},
                                   {"height", "20"},
                                   {"margin-left", "1"}});
                        break;
                    case 1:
                        add (row, {{"xPositionning", "left"}, {"width", "12"}, {"height", "50%"}});
                        break;
                    case 2:
                        add (row, {{"xPositionning", "left"}, {"width", "100H"}, {"height", "18"}});
                        break;
                    default:
                        add (row, {{"xPositionning", "right"},
                                   {"width", "5%"},
                                   {"height", "auto"},
                                   {"min-width", "4"}});
                        break;
                    }
                }
            }
        }
    }
};

void BM_LayoutPass (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    Tree tree;
    long computations = 0;

    for (auto _ : state)
    {
        // The counter is a running total, so only the difference across the pass belongs to this
        // iteration.
        const auto before = maquillage::LayoutManager::getSizeComputationCount();
        // All children of the root are laid out under this one pass value.
        const auto pass = maquillage::LayoutManager::nextLayoutPass();

        for (int i = 0; i < tree.root->getNumLayoutChildren(); ++i)
            maquillage::LayoutManager::layoutComponent (
                tree.manager, pass,
                dynamic_cast<maquillage::LayoutComponent*> (tree.root->getLayoutChild (i)), false, tree.root,
                1);

        computations += maquillage::LayoutManager::getSizeComputationCount() - before;
    }

    state.counters["nodes"] = (double)tree.nodes.size();
    // For example, 45,000 computations over 3 iterations and 5,000 nodes give 3 per node. The node
    // count includes the root, although the loop does not hand it to layoutComponent itself.
    state.counters["sizeCallsPerNode"] =
        (double)computations / (double)state.iterations() / (double)tree.nodes.size();
}
} // namespace

BENCHMARK (BM_LayoutPass)->Unit (benchmark::kMillisecond);
