#include "reference_graph.h"

#include <algorithm>
#include <cstddef>

ReferenceGraph::ReferenceGraph(int nSlots) {
    const auto slots = static_cast<std::size_t>(nSlots);
    m_present.assign(slots, false);
    m_out.assign(slots, {});
    m_inCount.assign(slots, 0);
    m_counter.assign(slots, 0);
    m_mark.assign(slots, 0);
    m_placed.assign(slots, false);
}

bool ReferenceGraph::Has(int nIndex) const {
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_present.size() &&
           m_present[static_cast<std::size_t>(nIndex)];
}

void ReferenceGraph::AddNode(int nIndex) {
    if (nIndex >= 0) {
        m_present[static_cast<std::size_t>(nIndex)] = true;
    }
}

int ReferenceGraph::FindEdge(int nFrom, int nTo) const {
    if (!Has(nFrom)) {
        return -1;
    }
    for (int edge : m_out[static_cast<std::size_t>(nFrom)]) {
        if (m_edges[static_cast<std::size_t>(edge)].to == nTo) {
            return edge;
        }
    }
    return -1;
}

void ReferenceGraph::AddEdge(int nFrom, int nTo, bool bWeak) {
    if (!Has(nFrom) || !Has(nTo)) {
        return;
    }
    const int existing = FindEdge(nFrom, nTo);
    if (existing >= 0) {
        Edge& edge = m_edges[static_cast<std::size_t>(existing)];
        edge.weak = edge.weak && bWeak;
        return;
    }
    m_out[static_cast<std::size_t>(nFrom)].push_back(static_cast<int>(m_edges.size()));
    m_edges.push_back(Edge{nFrom, nTo, bWeak, false});
    ++m_inCount[static_cast<std::size_t>(nTo)];
}

void ReferenceGraph::Search(int nNode, int nDepth) {
    const auto node = static_cast<std::size_t>(nNode);
    m_counter[node] += 1;
    m_mark[node] = nDepth;
    for (int edge : m_out[node]) {
        const Edge& e = m_edges[static_cast<std::size_t>(edge)];
        if (e.cut) {
            continue;
        }
        const auto on = std::find_if(m_path.begin(), m_path.end(),
                                     [&](const auto& step) { return step.first == e.to; });
        if (on != m_path.end()) {
            Cycle cycle{edge};
            for (auto step = on + 1; step != m_path.end(); ++step) {
                cycle.push_back(step->second);
            }
            m_cycles.push_back(cycle);
            continue;
        }
        m_path.emplace_back(e.to, edge);
        Search(e.to, nDepth + 1);
        m_path.pop_back();
    }
    m_mark[node] = 1;
    m_counter[node] -= 1;
}

bool ReferenceGraph::CutCycles() {
    for (const Cycle& cycle : m_cycles) {
        const bool intact = std::none_of(cycle.begin(), cycle.end(), [&](int edge) {
            return m_edges[static_cast<std::size_t>(edge)].cut;
        });
        if (!intact) {
            continue;
        }
        const auto weak = std::find_if(cycle.begin(), cycle.end(), [&](int edge) {
            return m_edges[static_cast<std::size_t>(edge)].weak;
        });
        if (weak == cycle.end()) {
            return false;
        }
        Edge& cut = m_edges[static_cast<std::size_t>(*weak)];
        cut.cut = true;
        --m_inCount[static_cast<std::size_t>(cut.to)];
    }
    return true;
}

bool ReferenceGraph::OpenLoops() {
    std::fill(m_counter.begin(), m_counter.end(), 0);
    std::fill(m_mark.begin(), m_mark.end(), 0);
    std::vector<int> sources;
    for (int index = 0; static_cast<std::size_t>(index) < m_present.size(); ++index) {
        if (Has(index) && m_inCount[static_cast<std::size_t>(index)] == 0) {
            sources.push_back(index);
        }
    }
    if (sources.empty()) {
        return false;
    }
    m_cycles.clear();
    for (int source : sources) {
        m_path.assign(1, {source, -1});
        Search(source, 1);
    }
    if (!CutCycles()) {
        return false;
    }
    std::vector<int> unentered;
    for (int index = 0; static_cast<std::size_t>(index) < m_present.size(); ++index) {
        if (Has(index) && m_mark[static_cast<std::size_t>(index)] == 0) {
            unentered.push_back(index);
        }
    }
    if (unentered.empty()) {
        return true;
    }
    m_cycles.clear();
    for (int root : unentered) {
        m_counter[static_cast<std::size_t>(root)] = 0;
    }
    for (int root : unentered) {
        m_path.assign(1, {root, -1});
        Search(root, 1);
    }
    return CutCycles();
}

void ReferenceGraph::Place(int nNode) {
    const auto node = static_cast<std::size_t>(nNode);
    m_placed[node] = true;
    const auto level = static_cast<std::size_t>(m_mark[node]);
    if (m_levels.size() < level) {
        m_levels.resize(level);
    }
    m_levels[level - 1].push_back(nNode);
    for (int edge : m_out[node]) {
        if (!m_edges[static_cast<std::size_t>(edge)].cut) {
            Follow(edge, m_mark[node] + 1);
        }
    }
}

void ReferenceGraph::Follow(int nEdge, int nLevel) {
    const auto node = static_cast<std::size_t>(m_edges[static_cast<std::size_t>(nEdge)].to);
    m_mark[node] = std::max(m_mark[node], nLevel);
    m_counter[node] += 1;
    if (m_counter[node] == m_inCount[node]) {
        Place(static_cast<int>(node));
    }
}

void ReferenceGraph::ComputeOrder() {
    m_levels.clear();
    m_order.clear();
    std::fill(m_counter.begin(), m_counter.end(), 0);
    std::fill(m_mark.begin(), m_mark.end(), 0);
    std::fill(m_placed.begin(), m_placed.end(), false);
    for (int index = 0; static_cast<std::size_t>(index) < m_present.size(); ++index) {
        if (Has(index) && m_inCount[static_cast<std::size_t>(index)] == 0) {
            m_mark[static_cast<std::size_t>(index)] = 1;
            Place(index);
        }
    }
    for (const auto& level : m_levels) {
        m_order.insert(m_order.end(), level.begin(), level.end());
    }
}

int ReferenceGraph::GetLevel(int nIndex) const {
    return Has(nIndex) && m_placed[static_cast<std::size_t>(nIndex)]
               ? m_mark[static_cast<std::size_t>(nIndex)]
               : 0;
}

int ReferenceGraph::IsEdgeCut(int nFrom, int nTo) const {
    const int edge = FindEdge(nFrom, nTo);
    return edge < 0 ? -1 : (m_edges[static_cast<std::size_t>(edge)].cut ? 1 : 0);
}
