// The order in which blocks are initialised or executed. Nodes are block indices (positions in
// the patch's block list); an edge runs from a producer to a consumer and is strong or weak.
// OpenLoops breaks every feedback loop at a weak edge and refuses a loop made only of strong
// edges; ComputeOrder then gives each node a level (1 without incoming edges, else one more than
// its highest predecessor) and lists the nodes level by level. The graph knows nothing of blocks.
//
// Which edge of a loop is cut is that of a search that follows every path from the sources, in
// index order, records every cycle it closes and then, cycle by cycle, cuts the first weak edge
// (scanned from the edge that closed it) of each cycle not broken yet. The search here gives the
// same cuts without following every path, so graphs with many paths (chains of diamonds) stay
// cheap.
#pragma once

#include <memory>
#include <vector>

#include "platform/types.h"

class CGraph {
public:
    // Tables sized for block indices 0 to nSlots - 1; they grow for larger indices.
    explicit CGraph(int nSlots);
    CGraph(const CGraph&) = delete;
    CGraph& operator=(const CGraph&) = delete;
    ~CGraph();

    // Adds a node for the index unless it has one; negative indices are ignored.
    void AddNode(int nIndex);
    // Ignored unless both nodes exist. A second edge between the same two nodes, in the same
    // direction, joins the first: the edge stays weak only when both are weak.
    void AddEdge(int nFrom, int nTo, BOOL bWeak);

    // FALSE for a graph without a source (a node without incoming edges) and for a loop without a
    // weak edge; the cuts made before the refusal stay.
    BOOL OpenLoops();
    // Every node after all its predecessors over uncut edges; nodes left in an unbroken loop (and
    // those behind it) get no level and stay out of the order.
    void ComputeOrder();

    // Block indices in the order they were added.
    const std::vector<int>& GetNodes() const { return m_nodeList; }
    // Block indices in computed order.
    const std::vector<int>& GetOrder() const { return m_orderList; }
    // After ComputeOrder: the node's level; 0 when it has none (or no such node).
    int GetLevel(int nIndex) const;
    // Whether the edge exists and is weak, or cut.
    BOOL IsEdgeWeak(int nFrom, int nTo) const;
    BOOL IsEdgeCut(int nFrom, int nTo) const;

private:
    struct Node;
    struct Edge;
    class LoopSearch;

    Node* FindNode(int nIndex) const;
    Edge* FindEdge(int nFrom, int nTo) const;
    void Place(Node& node);

    std::vector<Node*> m_nodeTable;  // by block index; NULL where no node was added
    std::vector<std::unique_ptr<Node>> m_nodes;
    std::vector<std::unique_ptr<Edge>> m_edges;
    std::vector<int> m_nodeList;
    std::vector<int> m_orderList;
    std::vector<std::vector<Node*>> m_levelTable;  // entry L - 1: the nodes of level L
};
