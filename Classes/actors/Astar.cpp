#include "actors/Astar.h"

#include "actors/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

// The helpers below are inline: the game is built as position-independent
// code, where an out-of-line member call per neighbour cannot be folded into
// the search loop, and that call cost dominated the search.

Astar::Astar(Map* map) : _map(map) {}

Astar::~Astar() = default;

void Astar::reset()
{
    // The nodes stay in their slots for the next search; only the lists go.
    _open.clear();
    _closed.clear();
    _path.clear();
}

void Astar::beginRouteEpoch(std::uint64_t epoch)
{
    if (_keepRoutes && epoch == _epoch)
        return;
    _keepRoutes = true;
    _epoch = epoch;
    _keptCount = 0;
}

void Astar::findpath(int x1, int y1, int x2, int y2)
{
    reset();
    _startX = x1;
    _startY = y1;
    _endX = x2;
    _endY = y2;
    if (answerFromKeptRoute(x1, y1, x2, y2))
        return;
    ++_searchesRun;
    prepareSearch();

    const bool onGrid = x1 >= 0 && y1 >= 0 && x1 < _width && y1 < _height;
    const std::int32_t startIndex = onGrid ? y1 * _width + x1 : _width * _height;
    Node& start = _nodes[static_cast<size_t>(startIndex)];
    start.item.setpos(x1, y1);
    start.item.setg(0);
    start.item.seth(getH(x1, y1));
    start.item.setf(start.item.geth());
    start.item.setfid(0);
    start.stamp = _stamp;
    _open.push_back(HeapSlot::of(0, -1));  // slot 0: never compared
    _open.push_back(HeapSlot::of(start.item.getf(), startIndex));
    start.closed = false;

    while (_open.size() > 1) {
        fromopentoclose();
        const AstarItem& current = *_closed.back();
        if (current.getx() == _endX && current.gety() == _endY) {
            getpath();
            break;
        }
        starsearch(current, static_cast<int>(_closed.size()) - 1);
    }
    keepRoute();
}

void Astar::prepareSearch()
{
    const bool hasCells = _map && _map->cells();
    _width = hasCells ? _map->getWidth() : 0;
    _height = hasCells ? _map->getHeight() : 0;
    const size_t cells = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    if (_nodes.size() != cells + 1)
        _nodes.assign(cells + 1, Node());
    if (cells && (!_masksBuilt || _masksRevision != _map->revision() || _walkable.size() != cells))
        buildNeighbourMasks();
    if (++_stamp == 0) {
        // After 2^32 searches the stamps wrap: start every node afresh.
        for (Node& node : _nodes)
            node.stamp = 0;
        _stamp = 1;
    }
}

bool Astar::answerFromKeptRoute(int x1, int y1, int x2, int y2)
{
    if (!_keepRoutes)
        return false;
    const unsigned revision = _map ? _map->revision() : 0;
    if (revision != _keptRevision) {
        _keptRevision = revision;
        _keptCount = 0;
        return false;
    }
    for (size_t i = 0; i < _keptCount; ++i) {
        const KeptRoute& route = _kept[i];
        if (route.x1 != x1 || route.y1 != y1 || route.x2 != x2 || route.y2 != y2)
            continue;
        _replayed = route.steps;
        for (AstarItem& step : _replayed)
            _path.push_back(&step);
        ++_routesReused;
        return true;
    }
    return false;
}

void Astar::keepRoute()
{
    if (!_keepRoutes)
        return;
    if (_keptCount == _kept.size())
        _kept.emplace_back();
    KeptRoute& route = _kept[_keptCount++];
    route.x1 = _startX;
    route.y1 = _startY;
    route.x2 = _endX;
    route.y2 = _endY;
    route.steps.clear();
    for (const AstarItem* step : _path)
        route.steps.push_back(*step);
}

AstarItem* Astar::usingPath()
{
    if (_path.empty())
        return nullptr;
    AstarItem* step = _path.back();
    _path.pop_back();
    return step;
}

void Astar::showpath(Map* grid)
{
    showpath(grid, std::cout);
}

void Astar::showpath(Map* grid, std::ostream& out)
{
    while (AstarItem* step = usingPath()) {
        if (grid)
            grid->setstep(step->getx(), step->gety());
    }
    out << "the step:\n";
    if (grid)
        grid->printRows(out);
}

inline int Astar::getH(int x, int y) const
{
    // Single precision, truncated: exact for any grid a stage can have.
    return static_cast<int>(10.0f * std::fabs(static_cast<float>(_endX - x))
                            + 10.0f * std::fabs(static_cast<float>(_endY - y)));
}

inline bool Astar::checkmap(int x, int y) const
{
    const char* cells = _map ? _map->cells() : nullptr;
    return cells && _map->contains(x, y)
        && cells[static_cast<size_t>(y) * static_cast<size_t>(_map->getWidth()) + static_cast<size_t>(x)] == '1';
}

inline void Astar::place(size_t heapIndex, HeapSlot slot)
{
    _open[heapIndex] = slot;
}

inline void Astar::addtoopen(Node& node, std::int32_t index, int x, int y, int g, int parentIndex)
{
    node.stamp = _stamp;
    node.closed = false;
    AstarItem& item = node.item;
    item.setpos(x, y);
    item.setfid(parentIndex);
    item.setg(g);
    item.seth(getH(x, y));
    item.setf(g + item.geth());
    const HeapSlot slot = HeapSlot::of(item.getf(), index);
    _open.push_back(slot);
    resetsort(_open.size() - 1, slot);
}

inline void Astar::fromopentoclose()
{
    Node& root = _nodes[static_cast<size_t>(_open[1].node())];
    _closed.push_back(&root.item);
    root.closed = true;
    removefromopen();
}

inline void Astar::removefromopen()
{
    // The root has already moved to the closed list: the last element takes
    // its slot and sinks. It is carried in hand, not written and read back.
    const HeapSlot last = _open.back();
    _open.pop_back();
    const size_t size = _open.size();
    if (size <= 1)
        return;
    size_t index = 1;
    while (2 * index < size) {
        size_t child = 2 * index;
        if (child + 1 < size && _open[child + 1].f() < _open[child].f())
            ++child;
        const HeapSlot moving = _open[child];
        if (!(moving.f() < last.f()))
            break;
        place(index, moving);
        index = child;
    }
    place(index, last);
}

inline void Astar::resetsort(size_t index, HeapSlot slot)
{
    while (index > 1) {
        const HeapSlot parent = _open[index / 2];
        if (!(slot.f() < parent.f()))
            break;
        place(index, parent);
        index /= 2;
    }
    place(index, slot);
}

namespace {

// The fixed order in which a node's neighbours are visited; the first four
// are straight steps, the rest diagonal.
constexpr int kNeighbours[8][2] = {
    {0, -1}, {-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1},
};

} // namespace

void Astar::buildNeighbourMasks()
{
    const char* cells = _map->cells();
    _walkable.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            std::uint8_t mask = 0;
            for (int k = 0; k < 8; ++k) {
                const int nx = x + kNeighbours[k][0];
                const int ny = y + kNeighbours[k][1];
                if (nx >= 0 && ny >= 0 && nx < _width && ny < _height
                    && cells[static_cast<size_t>(ny) * static_cast<size_t>(_width) + static_cast<size_t>(nx)] == '1')
                    mask = static_cast<std::uint8_t>(mask | (1u << k));
            }
            _walkable[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = mask;
        }
    _masksRevision = _map->revision();
    _masksBuilt = true;
}

inline void Astar::visitNeighbour(std::int32_t index, int nx, int ny, int g, int parentIndex)
{
    Node& node = _nodes[static_cast<size_t>(index)];
    if (node.stamp != _stamp) {
        addtoopen(node, index, nx, ny, g, parentIndex);
        return;
    }
    if (node.closed)  // checkclose
        return;
    // checkopen: already in the heap, perhaps now reached more cheaply.
    AstarItem& item = node.item;
    if (g < item.getg()) {
        item.setg(g);
        item.setf(g + item.geth());
        item.setfid(parentIndex);
        // Rare enough (a cheaper way round to a cell already seen) that the
        // heap is searched for it rather than every move of every slot
        // being recorded in its node.
        size_t at = _open.size() - 1;
        while (at > 1 && _open[at].node() != index)
            --at;
        resetsort(at, HeapSlot::of(item.getf(), index));
    }
}

inline void Astar::starsearch(const AstarItem& current, int parentIndex)
{
    if (_walkable.empty())
        return;
    const int x = current.getx();
    const int y = current.gety();
    const int parentG = current.getg();
    // checkmap, for all eight at once: which neighbours can be stood on. A
    // start off the grid has its mask worked out here.
    unsigned mask = 0;
    if (x >= 0 && y >= 0 && x < _width && y < _height) {
        mask = _walkable[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
    } else {
        for (unsigned k = 0; k < 8; ++k)
            if (checkmap(x + kNeighbours[k][0], y + kNeighbours[k][1]))
                mask |= 1u << k;
    }
    for (; mask; mask &= mask - 1) {
        const unsigned k = static_cast<unsigned>(__builtin_ctz(mask));
        const int nx = x + kNeighbours[k][0];
        const int ny = y + kNeighbours[k][1];
        visitNeighbour(ny * _width + nx, nx, ny, parentG + (k < 4 ? kStraightCost : kDiagonalCost), parentIndex);
    }
}

void Astar::getpath()
{
    _path.push_back(_closed.back());
    // Parents always sit earlier in the closed list, so the walk ends at the
    // start; the bound only guards against a corrupted list.
    for (size_t guard = 0; _path.back()->getg() != 0 && guard < _closed.size(); ++guard) {
        const int fid = _path.back()->getfid();
        if (fid < 0 || static_cast<size_t>(fid) >= _closed.size())
            break;
        _path.push_back(_closed[static_cast<size_t>(fid)]);
    }
    _path.pop_back();
}
