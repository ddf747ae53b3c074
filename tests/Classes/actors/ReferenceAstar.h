/*
 * Finds a route over a Map grid by A*, moving to eight neighbours at a cost of 10 straight and 14
 * diagonal. The open list is a binary heap ordered by f and rooted at index 1; each node taken
 * from it moves to the closed list, where its index serves as the parent link (fid) of later
 * nodes. When the goal is taken, those links are walked back into a stack. A new search deletes
 * the nodes of the last one, so pointers got from closed() are good only until then.
 */
#pragma once
// A literal A* search kept beside the production one: every node its own
// allocation, membership in the open and closed lists by linear scan, the
// heap and neighbour rules written out step by step. It is slow on purpose;
// tests compare routes and the order of expansion against it, and the
// path-finding bench measures against it.
#include "actors/Map.h"

#include <cmath>
#include <cstddef>
#include <stack>
#include <utility>
#include <vector>

namespace reference {

struct Node {
    int x = 0;
    int y = 0;
    int f = 0;
    int g = 0;
    int h = 0;
    int fid = 0;
};

class LiteralAstar {
public:
    explicit LiteralAstar(const Map* map) : _map(map) {}
    ~LiteralAstar() { reset(); }
    LiteralAstar(const LiteralAstar&) = delete;
    LiteralAstar& operator=(const LiteralAstar&) = delete;

    void reset()
    {
        for (Node* node : _open)
            delete node;
        for (Node* node : _closed)
            delete node;
        _open.clear();
        _closed.clear();
        // The path only borrows nodes from the closed list, so it is emptied without deleting
        // anything.
        _path = std::stack<Node*>();
    }

    void findpath(int x1, int y1, int x2, int y2)
    {
        reset();
        _endX = x2;
        _endY = y2;
        // Placeholder for index 0, so that the children of i are 2i and 2i+1. A list of size 1
        // therefore counts as empty.
        _open.push_back(new Node());
        auto* start = new Node();
        start->x = x1;
        start->y = y1;
        start->h = heuristic(x1, y1);
        start->f = start->h;
        _open.push_back(start);
        while (_open.size() > 1) {
            _closed.push_back(_open[1]);
            removeRoot();
            const Node* current = _closed.back();
            if (current->x == _endX && current->y == _endY) {
                _path.push(_closed.back());
                // Only the start has g 0, as each step adds at least 10. It is popped again below,
                // so a start equal to the goal leaves an empty route, just as an unreachable goal
                // does.
                while (_path.top()->g != 0)
                    _path.push(_closed[static_cast<std::size_t>(_path.top()->fid)]);
                _path.pop();
                return;
            }
            expand(current->x, current->y, static_cast<int>(_closed.size()) - 1);
        }
    }

    // The route, first step first.
    std::vector<std::pair<int, int>> route() const
    {
        std::stack<Node*> copy = _path;
        std::vector<std::pair<int, int>> cells;
        for (; !copy.empty(); copy.pop())
            cells.emplace_back(copy.top()->x, copy.top()->y);
        return cells;
    }
    const std::vector<Node*>& closed() const { return _closed; }
    std::size_t openCount() const { return _open.size() - 1; }

private:
    // From (0,0) to (3,2) this gives 50. A diagonal neighbour is put at 20 though the step costs
    // 14, so the cheapest route is not guaranteed.
    int heuristic(int x, int y) const
    {
        return static_cast<int>(10.0f * std::fabs(static_cast<float>(_endX - x))
                                + 10.0f * std::fabs(static_cast<float>(_endY - y)));
    }

    int stepCost(int x, int y, int parentIndex) const
    {
        const Node* parent = _closed[static_cast<std::size_t>(parentIndex)];
        return parent->g + (parent->x == x || parent->y == y ? 10 : 14);
    }

    // The caller must have saved the root first, because the last leaf takes its slot and sinks.
    void removeRoot()
    {
        Node* last = _open.back();
        _open.pop_back();
        if (_open.size() <= 1)
            return;
        _open[1] = last;
        std::size_t index = 1;
        while (2 * index < _open.size()) {
            std::size_t child = 2 * index;
            // On equal f the left child wins, which helps fix the order of expansion.
            if (child + 1 < _open.size() && _open[child + 1]->f < _open[child]->f)
                ++child;
            if (!(_open[child]->f < _open[index]->f))
                break;
            std::swap(_open[child], _open[index]);
            index = child;
        }
    }

    void siftUp(std::size_t index)
    {
        while (index > 1 && _open[index]->f < _open[index / 2]->f) {
            std::swap(_open[index], _open[index / 2]);
            index /= 2;
        }
    }

    void expand(int x, int y, int parentIndex)
    {
        // The order of this table also settles ties. A diagonal is taken even when both cells
        // beside it are blocked.
        static const int kNeighbours[8][2] = {
            {0, -1}, {-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1},
        };
        for (const auto& offset : kNeighbours) {
            const int nx = x + offset[0];
            const int ny = y + offset[1];
            if (!_map || !_map->contains(nx, ny) || _map->value(nx, ny) != '1')
                continue;
            std::size_t inOpen = 0;
            // Stops before index 0, so the placeholder is never matched and 0 can mean "not
            // found".
            for (std::size_t i = _open.size() - 1; i >= 1; --i)
                if (_open[i]->x == nx && _open[i]->y == ny) {
                    inOpen = i;
                    break;
                }
            if (inOpen) {
                Node* node = _open[inOpen];
                const int g = stepCost(nx, ny, parentIndex);
                // A cheaper way only lowers f, so sifting up is enough to restore the heap.
                if (g < node->g) {
                    node->g = g;
                    node->f = g + node->h;
                    node->fid = parentIndex;
                    siftUp(inOpen);
                }
                continue;
            }
            bool inClosed = false;
            for (const Node* node : _closed)
                if (node->x == nx && node->y == ny) {
                    inClosed = true;
                    break;
                }
            // Closed cells are never reopened, which keeps their g and parent link final.
            if (inClosed)
                continue;
            auto* node = new Node();
            node->x = nx;
            node->y = ny;
            node->fid = parentIndex;
            node->g = stepCost(nx, ny, parentIndex);
            node->h = heuristic(nx, ny);
            node->f = node->g + node->h;
            _open.push_back(node);
            siftUp(_open.size() - 1);
        }
    }

    const Map* _map = nullptr;
    int _endX = 0;
    int _endY = 0;
    std::stack<Node*> _path;
    std::vector<Node*> _open;
    std::vector<Node*> _closed;
};

} // namespace reference
