// The execution graph: where loops are cut, when they are refused, and the order and levels.
#include "zontara/core/graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int S = 0;
constexpr int A = 1;
constexpr int B = 2;
constexpr int C = 3;

struct EdgeSpec {
    int from;
    int to;
    bool weak;
};

void Build(CGraph& graph, int nodes, const std::vector<EdgeSpec>& edges) {
    for (int index = 0; index < nodes; ++index) {
        graph.AddNode(index);
    }
    for (const EdgeSpec& edge : edges) {
        graph.AddEdge(edge.from, edge.to, edge.weak ? TRUE : FALSE);
    }
}

struct OrderCase {
    std::string name;
    int nodes;
    std::vector<EdgeSpec> edges;
    std::vector<std::pair<int, int>> cut;  // the edges expected cut; no other is
    std::vector<int> order;
    std::vector<int> levels;  // by block index
};

TEST(GraphTest, CutsLoopsAtWeakEdgesAndOrdersByLevel) {
    const std::vector<OrderCase> cases = {
        {"chain", 3, {{S, A, false}, {A, B, false}}, {}, {S, A, B}, {1, 2, 3}},
        {"diamond",
         4,
         {{S, A, false}, {S, B, false}, {A, C, false}, {B, C, false}},
         {},
         {S, A, B, C},
         {1, 2, 2, 3}},
        {"shortcut puts the consumer after the longer path",
         3,
         {{S, A, false}, {A, B, false}, {S, B, false}},
         {},
         {S, A, B},
         {1, 2, 3}},
        {"weak back edge is cut",
         3,
         {{S, A, false}, {A, B, false}, {B, A, true}},
         {{B, A}},
         {S, A, B},
         {1, 2, 3}},
        // The scan starts at the closing edge B->A (strong) and goes on along the path.
        {"weak forward edge is cut; its consumer moves to level 1",
         3,
         {{S, A, false}, {A, B, true}, {B, A, false}},
         {{A, B}},
         {S, B, A},
         {1, 2, 1}},
        {"weak self loop is cut", 2, {{S, A, false}, {A, A, true}}, {{A, A}}, {S, A}, {1, 2}},
        {"closed weak loop that no source reaches is cut in the second search",
         3,
         {{A, B, true}, {B, A, true}},
         {{B, A}},
         {S, A, B},
         {1, 1, 2}},
        // Two loops share the weak edge C->A: one cut opens both.
        {"one cut opens every loop through it",
         4,
         {{S, A, false}, {A, B, false}, {B, C, false}, {A, C, false}, {C, A, true}},
         {{C, A}},
         {S, A, B, C},
         {1, 2, 3, 4}},
        // Placement within a level follows the last incoming edge followed: C (index 3) is
        // reached from S before B is freed by A.
        {"within a level, nodes come as their last incoming edge is followed",
         4,
         {{S, A, false}, {S, C, false}, {A, B, false}},
         {},
         {S, A, C, B},
         {1, 2, 3, 2}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGraph graph(c.nodes);
        Build(graph, c.nodes, c.edges);
        ASSERT_TRUE(graph.OpenLoops());
        for (const EdgeSpec& edge : c.edges) {
            const bool expected = std::find(c.cut.begin(), c.cut.end(),
                                            std::make_pair(edge.from, edge.to)) != c.cut.end();
            EXPECT_EQ(graph.IsEdgeCut(edge.from, edge.to) != FALSE, expected)
                << edge.from << "->" << edge.to;
        }
        graph.ComputeOrder();
        EXPECT_EQ(graph.GetOrder(), c.order);
        for (int index = 0; index < c.nodes; ++index) {
            EXPECT_EQ(graph.GetLevel(index), c.levels[static_cast<std::size_t>(index)])
                << "level of " << index;
        }
    }
}

TEST(GraphTest, RefusesLoopsWithoutAWeakEdgeAndGraphsWithoutASource) {
    const std::vector<std::pair<std::string, std::vector<EdgeSpec>>> cases = {
        {"strong loop behind a source", {{S, A, false}, {A, B, false}, {B, A, false}}},
        {"every node has an incoming edge",
         {{S, A, true}, {A, B, true}, {B, S, true}, {B, C, true}}},
        {"strong loop that no source reaches", {{A, B, false}, {B, A, false}}},
        {"a weak loop opened, then a strong one refused",
         {{S, A, false}, {A, S, true}, {A, B, false}, {B, C, false}, {C, B, false}}},
    };
    for (const auto& [name, edges] : cases) {
        SCOPED_TRACE(name);
        CGraph graph(4);
        Build(graph, 4, edges);
        EXPECT_FALSE(graph.OpenLoops());
    }
}

TEST(GraphTest, ParallelLinksMakeOneEdgeThatStaysWeakOnlyWhenBothAre) {
    CGraph graph(3);
    Build(graph, 3, {{S, A, false}, {S, A, true}, {A, B, true}, {A, B, true}, {B, A, true}});
    EXPECT_FALSE(graph.IsEdgeWeak(S, A));
    EXPECT_TRUE(graph.IsEdgeWeak(A, B));
    ASSERT_TRUE(graph.OpenLoops());
    graph.ComputeOrder();
    // One edge S->A: A is freed as soon as B->A is cut, not left waiting for a second edge.
    EXPECT_EQ(graph.GetOrder(), (std::vector<int>{S, A, B}));
}

TEST(GraphTest, NodesAreBlockIndicesAddedOnceAndTablesGrow) {
    CGraph graph(2);
    graph.AddNode(7);
    graph.AddNode(3);
    graph.AddNode(7);
    graph.AddNode(-1);
    graph.AddEdge(7, 3, FALSE);
    graph.AddEdge(3, 5, FALSE);  // no node 5: ignored
    EXPECT_EQ(graph.GetNodes(), (std::vector<int>{7, 3}));
    ASSERT_TRUE(graph.OpenLoops());
    graph.ComputeOrder();
    EXPECT_EQ(graph.GetOrder(), (std::vector<int>{7, 3}));
    EXPECT_EQ(graph.GetLevel(5), 0);
}

// 2^80 paths from the source to the last node: a search that follows each of them would never
// end. The loop closed by the weak edge back to the start is still cut there.
TEST(GraphTest, ManyPathsStayCheap) {
    constexpr int kDiamonds = 80;
    CGraph graph(3 * kDiamonds + 2);
    const int source = 3 * kDiamonds + 1;
    graph.AddNode(source);
    for (int index = 0; index <= 3 * kDiamonds; ++index) {
        graph.AddNode(index);
    }
    graph.AddEdge(source, 0, FALSE);
    for (int d = 0; d < kDiamonds; ++d) {
        const int top = 3 * d;
        graph.AddEdge(top, top + 1, FALSE);
        graph.AddEdge(top, top + 2, FALSE);
        graph.AddEdge(top + 1, top + 3, FALSE);
        graph.AddEdge(top + 2, top + 3, FALSE);
    }
    graph.AddEdge(3 * kDiamonds, 0, TRUE);
    ASSERT_TRUE(graph.OpenLoops());
    EXPECT_TRUE(graph.IsEdgeCut(3 * kDiamonds, 0));
    graph.ComputeOrder();
    EXPECT_EQ(graph.GetOrder().size(), static_cast<std::size_t>(3 * kDiamonds + 2));
    EXPECT_EQ(graph.GetLevel(3 * kDiamonds), 2 * kDiamonds + 2);
}

}  // namespace
