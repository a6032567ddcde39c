// The execution graph's loop cutting and ordering done the plain way: the cycle search follows
// every path from every source, records every cycle, and only then cuts. Too slow for big graphs,
// it is the oracle for the graph's own search on small random graphs.
#pragma once

#include <vector>

class ReferenceGraph {
public:
    explicit ReferenceGraph(int nSlots);

    void AddNode(int nIndex);
    void AddEdge(int nFrom, int nTo, bool bWeak);
    bool OpenLoops();
    void ComputeOrder();

    const std::vector<int>& GetOrder() const { return m_order; }
    int GetLevel(int nIndex) const;
    // -1 without such an edge, else 0 or 1.
    int IsEdgeCut(int nFrom, int nTo) const;

private:
    struct Edge {
        int from;
        int to;
        bool weak;
        bool cut;
    };
    // A recorded cycle: the edges in scan order (closing edge first).
    using Cycle = std::vector<int>;

    bool Has(int nIndex) const;
    int FindEdge(int nFrom, int nTo) const;
    void Search(int nNode, int nDepth);
    bool CutCycles();
    void Follow(int nEdge, int nLevel);
    void Place(int nNode);

    std::vector<bool> m_present;
    std::vector<std::vector<int>> m_out;  // edge numbers in the order they were added
    std::vector<int> m_inCount;
    std::vector<int> m_counter;
    std::vector<int> m_mark;
    std::vector<bool> m_placed;
    std::vector<Edge> m_edges;
    std::vector<std::pair<int, int>> m_path;  // node, entry edge (-1 for the root)
    std::vector<Cycle> m_cycles;
    std::vector<std::vector<int>> m_levels;
    std::vector<int> m_order;
};
