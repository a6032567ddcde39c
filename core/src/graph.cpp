#include "zontara/core/graph.h"

#include <algorithm>
#include <cstddef>

struct CGraph::Node {
    int index = 0;                // block index
    int slot = 0;                 // position in m_nodes, for the search's own tables
    std::vector<Edge*> outEdges;  // in the order they were added
    int inEdgeCount = 0;          // incoming edges not cut
    int counter = 0;              // on-path count in OpenLoops, edges followed in ComputeOrder
    int mark = 0;                 // entered (1) in OpenLoops, level in ComputeOrder
};

struct CGraph::Edge {
    int id = 0;  // position in m_edges
    BYTE weak = 0;
    BYTE cut = 0;
    Node* source = nullptr;
    Node* target = nullptr;
};

// The cycle search of OpenLoops. It gives the cuts of a depth-first search that follows every
// path from each root in turn (over the edges uncut when the pass began), records every cycle it
// closes, and afterwards takes the recorded cycles in order and cuts the first weak edge of each
// one that is still intact. That search can follow exponentially many paths; this one does not:
// - A recorded cycle's fate depends only on the cuts made for the cycles recorded before it, so
//   each cycle is dealt with as soon as it is closed.
// - Before the search enters a node, it checks whether anything below could still close an
//   intact cycle (one with no edge cut so far); when nothing can, the whole exploration below is
//   skipped, since every cycle recorded there would be skipped. The check is exact in the
//   direction that matters (it never skips an intact cycle), and whenever it lets the search in,
//   a cycle is cut below (or the loop is refused): the search enters nodes at most (cuts + 1)
//   times the number of nodes, each check costing one walk over the graph.
// Something below can still close an intact cycle exactly when, over uncut edges and through
// nodes that are not on the path, the node leads back to a node of the path's uncut tail (the
// nodes joined to the node by uncut path edges), or the nodes it can reach (over the pass's edges,
// off the path) hold a loop of uncut edges.
class CGraph::LoopSearch {
public:
    explicit LoopSearch(CGraph& graph) : m_graph(graph) {}

    // One pass from each root in turn: FALSE at the first intact cycle without a weak edge. Marks
    // every node the pass enters (reaches from a root over the pass's edges) with 1.
    bool Run(const std::vector<Node*>& roots) {
        const std::size_t nodeCount = m_graph.m_nodes.size();
        m_passable.assign(m_graph.m_edges.size(), false);
        for (const auto& edge : m_graph.m_edges) {
            m_passable[static_cast<std::size_t>(edge->id)] = edge->cut == 0;
        }
        m_pathPosition.assign(nodeCount, 0);
        m_live.assign(nodeCount, false);
        m_seen.assign(nodeCount, false);
        m_pending.assign(nodeCount, 0);
        MarkEntered(roots);
        for (Node* root : roots) {
            if (!Explore(*root)) {
                return false;
            }
        }
        return true;
    }

private:
    struct Frame {
        Node* node;
        Edge* entry;  // the edge by which the node was entered; NULL for the root
        std::size_t nextEdge;
    };

    static std::size_t Slot(const Node& node) { return static_cast<std::size_t>(node.slot); }
    bool Passable(const Edge& edge) const { return m_passable[static_cast<std::size_t>(edge.id)]; }

    void MarkEntered(const std::vector<Node*>& roots) {
        std::vector<Node*> queue;
        for (Node* root : roots) {
            if (root->mark == 0) {
                root->mark = 1;
                queue.push_back(root);
            }
        }
        for (std::size_t i = 0; i < queue.size(); ++i) {
            for (const Edge* edge : queue[i]->outEdges) {
                if (Passable(*edge) && edge->target->mark == 0) {
                    edge->target->mark = 1;
                    queue.push_back(edge->target);
                }
            }
        }
    }

    bool Explore(Node& root) {
        if (!Enter(root, nullptr)) {
            return true;
        }
        while (!m_path.empty()) {
            Frame& frame = m_path.back();
            if (frame.nextEdge == frame.node->outEdges.size()) {
                Leave();
                continue;
            }
            Edge& edge = *frame.node->outEdges[frame.nextEdge++];
            if (!Passable(edge)) {
                continue;
            }
            Node& target = *edge.target;
            if (target.counter > 0) {
                if (!CutCycle(target, edge)) {
                    while (!m_path.empty()) {
                        Leave();
                    }
                    return false;
                }
            } else {
                Enter(target, &edge);
            }
        }
        return true;
    }

    // Puts the node on the path when something below it can still close an intact cycle.
    bool Enter(Node& node, Edge* entry) {
        m_pathPosition[Slot(node)] = m_path.size();
        m_path.push_back(Frame{&node, entry, 0});
        ++node.counter;
        if (MayCloseIntactCycle(node)) {
            return true;
        }
        m_path.pop_back();
        --node.counter;
        return false;
    }

    void Leave() {
        --m_path.back().node->counter;
        m_path.pop_back();
    }

    // The cycle from `start` (on the path) to the path's end, closed by `closing`, which takes the
    // place of the edge by which `start` was entered. Scanned closing edge first.
    bool CutCycle(const Node& start, Edge& closing) {
        const std::size_t first = m_pathPosition[Slot(start)] + 1;
        if (closing.cut != 0) {
            return true;
        }
        for (std::size_t i = first; i < m_path.size(); ++i) {
            if (m_path[i].entry->cut != 0) {
                return true;
            }
        }
        Edge* weak = closing.weak != 0 ? &closing : nullptr;
        for (std::size_t i = first; weak == nullptr && i < m_path.size(); ++i) {
            if (m_path[i].entry->weak != 0) {
                weak = m_path[i].entry;
            }
        }
        if (weak == nullptr) {
            return false;
        }
        weak->cut = 1;
        --weak->target->inEdgeCount;
        return true;
    }

    // `node` has just been put at the end of the path.
    bool MayCloseIntactCycle(Node& node) {
        // The uncut tail of the path, the node included: a cycle closed onto one of these is
        // intact when the way back is.
        std::size_t tail = m_path.size() - 1;
        while (tail > 0 && m_path[tail].entry->cut == 0) {
            --tail;
        }
        for (std::size_t i = tail; i < m_path.size(); ++i) {
            m_live[Slot(*m_path[i].node)] = true;
        }
        const bool result = LeadsBackToTail(node) || ReachesUncutLoop(node);
        for (std::size_t i = tail; i < m_path.size(); ++i) {
            m_live[Slot(*m_path[i].node)] = false;
        }
        return result;
    }

    bool LeadsBackToTail(Node& node) {
        std::vector<Node*>& queue = m_queue;
        queue.assign(1, &node);
        bool found = false;
        for (std::size_t i = 0; i < queue.size() && !found; ++i) {
            for (const Edge* edge : queue[i]->outEdges) {
                Node& next = *edge->target;
                if (edge->cut != 0) {
                    continue;
                }
                if (next.counter > 0) {
                    if (m_live[Slot(next)]) {
                        found = true;
                        break;
                    }
                } else if (!m_seen[Slot(next)]) {
                    m_seen[Slot(next)] = true;
                    queue.push_back(&next);
                }
            }
        }
        for (std::size_t i = 1; i < queue.size(); ++i) {
            m_seen[Slot(*queue[i])] = false;
        }
        return found;
    }

    // Whether the nodes reached from `node` over the pass's edges, off the path, hold a loop of
    // uncut edges: what is left after repeatedly taking away nodes without an uncut incoming
    // edge from the reached set.
    bool ReachesUncutLoop(Node& node) {
        std::vector<Node*>& reached = m_queue;
        reached.clear();
        for (const Edge* edge : node.outEdges) {
            Node& next = *edge->target;
            if (Passable(*edge) && next.counter == 0 && !m_seen[Slot(next)]) {
                m_seen[Slot(next)] = true;
                reached.push_back(&next);
            }
        }
        for (std::size_t i = 0; i < reached.size(); ++i) {
            for (const Edge* edge : reached[i]->outEdges) {
                Node& next = *edge->target;
                if (Passable(*edge) && next.counter == 0 && !m_seen[Slot(next)]) {
                    m_seen[Slot(next)] = true;
                    reached.push_back(&next);
                }
            }
        }
        for (const Node* member : reached) {
            for (const Edge* edge : member->outEdges) {
                if (edge->cut == 0 && m_seen[Slot(*edge->target)]) {
                    ++m_pending[Slot(*edge->target)];
                }
            }
        }
        std::vector<Node*>& free = m_free;
        free.clear();
        for (Node* member : reached) {
            if (m_pending[Slot(*member)] == 0) {
                free.push_back(member);
            }
        }
        std::size_t taken = 0;
        for (std::size_t i = 0; i < free.size(); ++i, ++taken) {
            for (const Edge* edge : free[i]->outEdges) {
                const std::size_t next = Slot(*edge->target);
                if (edge->cut == 0 && m_seen[next] && --m_pending[next] == 0) {
                    free.push_back(edge->target);
                }
            }
        }
        for (const Node* member : reached) {
            m_seen[Slot(*member)] = false;
            m_pending[Slot(*member)] = 0;
        }
        return taken < reached.size();
    }

    CGraph& m_graph;
    std::vector<bool> m_passable;  // by edge id: uncut when the pass began
    std::vector<std::size_t> m_pathPosition;
    std::vector<Frame> m_path;
    // Scratch of the check, by node slot; all false and 0 between checks.
    std::vector<bool> m_live;
    std::vector<bool> m_seen;
    std::vector<int> m_pending;
    std::vector<Node*> m_queue;
    std::vector<Node*> m_free;
};

CGraph::CGraph(int nSlots) : m_nodeTable(static_cast<std::size_t>(std::max(nSlots, 0)), nullptr) {}

CGraph::~CGraph() = default;

CGraph::Node* CGraph::FindNode(int nIndex) const {
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_nodeTable.size()) {
        return nullptr;
    }
    return m_nodeTable[static_cast<std::size_t>(nIndex)];
}

CGraph::Edge* CGraph::FindEdge(int nFrom, int nTo) const {
    const Node* source = FindNode(nFrom);
    if (source == nullptr) {
        return nullptr;
    }
    for (Edge* edge : source->outEdges) {
        if (edge->target->index == nTo) {
            return edge;
        }
    }
    return nullptr;
}

void CGraph::AddNode(int nIndex) {
    if (nIndex < 0 || FindNode(nIndex) != nullptr) {
        return;
    }
    if (static_cast<std::size_t>(nIndex) >= m_nodeTable.size()) {
        m_nodeTable.resize(static_cast<std::size_t>(nIndex) + 1, nullptr);
    }
    auto node = std::make_unique<Node>();
    node->index = nIndex;
    node->slot = static_cast<int>(m_nodes.size());
    m_nodeTable[static_cast<std::size_t>(nIndex)] = node.get();
    m_nodes.push_back(std::move(node));
    m_nodeList.push_back(nIndex);
}

void CGraph::AddEdge(int nFrom, int nTo, BOOL bWeak) {
    Node* source = FindNode(nFrom);
    Node* target = FindNode(nTo);
    if (source == nullptr || target == nullptr) {
        return;
    }
    if (Edge* existing = FindEdge(nFrom, nTo)) {
        existing->weak = (existing->weak != 0 && bWeak) ? 1 : 0;
        return;
    }
    auto edge = std::make_unique<Edge>();
    edge->id = static_cast<int>(m_edges.size());
    edge->weak = bWeak ? 1 : 0;
    edge->source = source;
    edge->target = target;
    source->outEdges.push_back(edge.get());
    ++target->inEdgeCount;
    m_edges.push_back(std::move(edge));
}

BOOL CGraph::OpenLoops() {
    std::vector<Node*> roots;
    for (Node* node : m_nodeTable) {
        if (node != nullptr) {
            node->counter = 0;
            node->mark = 0;
            if (node->inEdgeCount == 0) {
                roots.push_back(node);
            }
        }
    }
    if (roots.empty()) {
        return FALSE;
    }
    LoopSearch search(*this);
    if (!search.Run(roots)) {
        return FALSE;
    }
    // Loops that no source leads into, and what lies behind them.
    roots.clear();
    for (Node* node : m_nodeTable) {
        if (node != nullptr && node->mark == 0) {
            node->counter = 0;
            roots.push_back(node);
        }
    }
    if (!roots.empty() && !search.Run(roots)) {
        return FALSE;
    }
    return TRUE;
}

void CGraph::ComputeOrder() {
    m_levelTable.clear();
    m_orderList.clear();
    for (const auto& node : m_nodes) {
        node->counter = 0;
        node->mark = 0;
    }
    for (Node* node : m_nodeTable) {
        if (node != nullptr && node->inEdgeCount == 0) {
            node->mark = 1;
            Place(*node);
        }
    }
    for (const auto& level : m_levelTable) {
        for (const Node* node : level) {
            m_orderList.push_back(node->index);
        }
    }
}

// Puts the node on its level, then follows its uncut edges depth first, in out-edge order; a
// node is placed once the last of its uncut incoming edges has been followed.
void CGraph::Place(Node& node) {
    struct Frame {
        Node* node;
        std::size_t nextEdge;
    };
    std::vector<Frame> stack;
    const auto put = [&](Node& placed) {
        const auto level = static_cast<std::size_t>(placed.mark);
        if (m_levelTable.size() < level) {
            m_levelTable.resize(level);
        }
        m_levelTable[level - 1].push_back(&placed);
        stack.push_back(Frame{&placed, 0});
    };
    put(node);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.nextEdge == frame.node->outEdges.size()) {
            stack.pop_back();
            continue;
        }
        Edge& edge = *frame.node->outEdges[frame.nextEdge++];
        if (edge.cut != 0) {
            continue;
        }
        Node& target = *edge.target;
        target.mark = std::max(target.mark, frame.node->mark + 1);
        if (++target.counter == target.inEdgeCount) {
            put(target);
        }
    }
}

int CGraph::GetLevel(int nIndex) const {
    const Node* node = FindNode(nIndex);
    // A node is placed exactly when all its uncut incoming edges have been followed; one left in
    // an unbroken loop may have a level raised by its predecessors but was never placed.
    return node != nullptr && node->counter == node->inEdgeCount ? node->mark : 0;
}

BOOL CGraph::IsEdgeWeak(int nFrom, int nTo) const {
    const Edge* edge = FindEdge(nFrom, nTo);
    return edge != nullptr && edge->weak != 0;
}

BOOL CGraph::IsEdgeCut(int nFrom, int nTo) const {
    const Edge* edge = FindEdge(nFrom, nTo);
    return edge != nullptr && edge->cut != 0;
}
