// The graph's loop search against the plain search that follows every path, on random graphs:
// same result, same cuts, same order and levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "reference_graph.h"
#include "zontara/core/graph.h"

namespace {

struct RandomEdge {
    int from;
    int to;
    bool weak;
};

struct RandomGraph {
    int slots = 0;
    std::vector<int> nodes;  // in the order they are added
    std::vector<RandomEdge> edges;
};

// Sparse block indices, nodes added in any order, self loops and repeated edges, some edges to
// indices without a node; dense enough for many loops, small enough for the plain search.
RandomGraph MakeRandomGraph(std::mt19937& random) {
    RandomGraph graph;
    graph.slots = std::uniform_int_distribution<int>(1, 9)(random);
    std::bernoulli_distribution present(0.85);
    for (int index = 0; index < graph.slots; ++index) {
        if (present(random)) {
            graph.nodes.push_back(index);
        }
    }
    std::shuffle(graph.nodes.begin(), graph.nodes.end(), random);
    const double density = std::uniform_real_distribution<double>(0.05, 0.35)(random);
    const double weakness = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    std::bernoulli_distribution linked(density);
    std::bernoulli_distribution weak(weakness);
    std::bernoulli_distribution twice(0.1);
    for (int from = 0; from < graph.slots; ++from) {
        for (int to = 0; to < graph.slots; ++to) {
            if (linked(random)) {
                graph.edges.push_back({from, to, weak(random)});
                if (twice(random)) {
                    graph.edges.push_back({from, to, weak(random)});
                }
            }
        }
    }
    std::shuffle(graph.edges.begin(), graph.edges.end(), random);
    return graph;
}

TEST(GraphOracleTest, CutsAndOrdersMatchTheSearchThatFollowsEveryPath) {
    constexpr int kGraphs = 20000;
    std::mt19937 random(20240611);
    int opened = 0;
    int refused = 0;
    int withCuts = 0;
    for (int round = 0; round < kGraphs; ++round) {
        const RandomGraph spec = MakeRandomGraph(random);
        CGraph graph(spec.slots / 2);  // the tables grow
        ReferenceGraph reference(spec.slots);
        for (int index : spec.nodes) {
            graph.AddNode(index);
            reference.AddNode(index);
        }
        for (const RandomEdge& edge : spec.edges) {
            graph.AddEdge(edge.from, edge.to, edge.weak ? TRUE : FALSE);
            reference.AddEdge(edge.from, edge.to, edge.weak);
        }
        const bool expected = reference.OpenLoops();
        ASSERT_EQ(graph.OpenLoops() != FALSE, expected) << "round " << round;
        (expected ? opened : refused) += 1;
        bool cut = false;
        for (const RandomEdge& edge : spec.edges) {
            const int expectedCut = reference.IsEdgeCut(edge.from, edge.to);
            if (expectedCut < 0) {
                continue;
            }
            cut = cut || expectedCut == 1;
            ASSERT_EQ(graph.IsEdgeCut(edge.from, edge.to) != FALSE, expectedCut == 1)
                << "round " << round << ", edge " << edge.from << "->" << edge.to;
        }
        withCuts += cut ? 1 : 0;
        graph.ComputeOrder();
        reference.ComputeOrder();
        ASSERT_EQ(graph.GetOrder(), reference.GetOrder()) << "round " << round;
        for (int index = 0; index < spec.slots; ++index) {
            ASSERT_EQ(graph.GetLevel(index), reference.GetLevel(index))
                << "round " << round << ", node " << index;
        }
    }
    // The mix covers what matters: graphs opened with cuts, and refusals.
    EXPECT_GT(withCuts, kGraphs / 10);
    EXPECT_GT(refused, kGraphs / 10);
    EXPECT_GT(opened, kGraphs / 10);
}

}  // namespace
