#include "actors/Astar.h"

#include "actors/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

// The helpers below are inline: the game is built as position-independent
// code, where an out-of-line member call per neighbour cannot be folded into
// the search loop, and that call cost dominated the search.

AstarItem::~AstarItem()
{
    _f = _g = _h = _fid = 0;
}

Astar::Astar(Map* map) : _map(map) {}

Astar::~Astar() = default;

void Astar::reset()
{
    // The nodes stay in the pool for the next search; only the lists go.
    _open.clear();
    _closed.clear();
    _path.clear();
    _poolUsed = 0;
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

    _open.push_back(HeapSlot{0, -1, newNode()});  // slot 0: never compared
    AstarItem* start = newNode();
    start->setpos(x1, y1);
    start->setg(0);
    start->seth(getH(x1, y1));
    start->setf(start->geth());
    start->setfid(0);
    _open.emplace_back();
    putInHeap(1, HeapSlot{start->getf(), cellOf(x1, y1), start});

    while (_open.size() > 1) {
        fromopentoclose();
        const AstarItem* current = _closed.back();
        if (current->getx() == _endX && current->gety() == _endY) {
            getpath();
            break;
        }
        starsearch(current->getx(), current->gety(), static_cast<int>(_closed.size()) - 1);
    }
    keepRoute();
}

void Astar::prepareSearch()
{
    const size_t cells = _map && _map->cells()
        ? static_cast<size_t>(_map->getWidth()) * static_cast<size_t>(_map->getHeight())
        : 0;
    if (_pool.size() < cells + 2)
        _pool.resize(cells + 2);
    if (_cells.size() != cells)
        _cells.assign(cells, CellState());
    _width = cells ? _map->getWidth() : 0;
    _height = cells ? _map->getHeight() : 0;
    if (cells && (!_masksBuilt || _masksRevision != _map->revision() || _walkable.size() != cells))
        buildNeighbourMasks();
    if (++_stamp == 0) {
        // After 2^32 searches the stamps wrap: start every cell afresh.
        std::fill(_cells.begin(), _cells.end(), CellState());
        _stamp = 1;
    }
}

inline AstarItem* Astar::newNode()
{
    AstarItem* item = &_pool[_poolUsed++];
    *item = AstarItem();
    return item;
}

inline Astar::CellState* Astar::stateOf(int x, int y)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return nullptr;
    return &_cells[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

inline const Astar::CellState* Astar::stateOf(int x, int y) const
{
    return const_cast<Astar*>(this)->stateOf(x, y);
}

inline std::int32_t Astar::cellOf(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return -1;
    return y * _width + x;
}

inline void Astar::putInHeap(size_t index, const HeapSlot& slot)
{
    _open[index] = slot;
    if (slot.cell >= 0) {
        CellState& state = _cells[static_cast<size_t>(slot.cell)];
        state.stamp = _stamp;
        state.heapIndex = static_cast<std::int32_t>(index);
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
        if (_pool.size() < route.steps.size())
            _pool.resize(route.steps.size());
        for (const AstarItem& step : route.steps) {
            AstarItem* item = &_pool[_poolUsed++];
            *item = step;
            _path.push_back(item);
        }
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

inline int Astar::getG(int x, int y, int parentIndex) const
{
    const AstarItem* parent = _closed[static_cast<size_t>(parentIndex)];
    const bool straight = parent->getx() == x || parent->gety() == y;
    return parent->getg() + (straight ? kStraightCost : kDiagonalCost);
}

inline bool Astar::checkmap(int x, int y) const
{
    const char* cells = _map ? _map->cells() : nullptr;
    return cells && _map->contains(x, y)
        && cells[static_cast<size_t>(y) * static_cast<size_t>(_map->getWidth()) + static_cast<size_t>(x)] == '1';
}

inline size_t Astar::checkopen(int x, int y) const
{
    const CellState* state = stateOf(x, y);
    return state && state->stamp == _stamp && state->heapIndex > 0 ? static_cast<size_t>(state->heapIndex) : 0;
}

inline bool Astar::checkclose(int x, int y) const
{
    const CellState* state = stateOf(x, y);
    return state && state->stamp == _stamp && state->heapIndex == kClosed;
}

inline void Astar::addtoopen(int x, int y, int parentIndex)
{
    AstarItem* item = newNode();
    item->setpos(x, y);
    item->setfid(parentIndex);
    item->setg(getG(x, y, parentIndex));
    item->seth(getH(x, y));
    item->setf(item->getg() + item->geth());
    _open.emplace_back();
    putInHeap(_open.size() - 1, HeapSlot{item->getf(), cellOf(x, y), item});
    resetsort(_open.size() - 1);
}

inline void Astar::fromopentoclose()
{
    const HeapSlot& root = _open[1];
    _closed.push_back(root.item);
    if (root.cell >= 0) {
        CellState& state = _cells[static_cast<size_t>(root.cell)];
        state.stamp = _stamp;
        state.heapIndex = kClosed;
    }
    removefromopen();
}

inline void Astar::removefromopen()
{
    // The root has already moved to the closed list: the last element takes
    // its slot and sinks.
    const HeapSlot last = _open.back();
    _open.pop_back();
    if (_open.size() <= 1)
        return;
    size_t index = 1;
    const size_t size = _open.size();
    while (2 * index < size) {
        size_t child = 2 * index;
        if (child + 1 < size && _open[child + 1].f < _open[child].f)
            ++child;
        if (!(_open[child].f < last.f))
            break;
        putInHeap(index, _open[child]);
        index = child;
    }
    putInHeap(index, last);
}

inline void Astar::resetsort(size_t index)
{
    const HeapSlot slot = _open[index];
    while (index > 1 && slot.f < _open[index / 2].f) {
        putInHeap(index, _open[index / 2]);
        index /= 2;
    }
    putInHeap(index, slot);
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
    _walkable.assign(_cells.size(), 0);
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

inline void Astar::visitNeighbour(int nx, int ny, size_t cell, int g, int parentIndex)
{
    const CellState& state = _cells[cell];
    if (state.stamp == _stamp && state.heapIndex > 0) {  // checkopen
        HeapSlot& slot = _open[static_cast<size_t>(state.heapIndex)];
        AstarItem* item = slot.item;
        if (g < item->getg()) {
            item->setg(g);
            item->setf(g + item->geth());
            item->setfid(parentIndex);
            slot.f = item->getf();
            resetsort(static_cast<size_t>(state.heapIndex));
        }
        return;
    }
    if (state.stamp == _stamp && state.heapIndex == kClosed)  // checkclose
        return;
    addtoopen(nx, ny, parentIndex);
}

inline void Astar::starsearch(int x, int y, int parentIndex)
{
    if (_cells.empty())
        return;
    const int parentG = _closed[static_cast<size_t>(parentIndex)]->getg();
    if (x >= 0 && y >= 0 && x < _width && y < _height) {
        // checkmap, for all eight at once: which neighbours can be stood on.
        const size_t here = static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
        const std::ptrdiff_t width = _width;
        const std::ptrdiff_t step[8] = {-width, -1, width, 1, -width - 1, -width + 1, width - 1, width + 1};
        for (unsigned mask = _walkable[here], k = 0; mask; mask >>= 1, ++k) {
            if (!(mask & 1u))
                continue;
            const int g = parentG + (k < 4 ? kStraightCost : kDiagonalCost);
            visitNeighbour(x + kNeighbours[k][0], y + kNeighbours[k][1],
                           static_cast<size_t>(static_cast<std::ptrdiff_t>(here) + step[k]), g, parentIndex);
        }
        return;
    }
    // A start off the grid: its neighbours one by one.
    for (int k = 0; k < 8; ++k) {
        const int nx = x + kNeighbours[k][0];
        const int ny = y + kNeighbours[k][1];
        if (!checkmap(nx, ny))
            continue;
        const size_t cell = static_cast<size_t>(ny) * static_cast<size_t>(_width) + static_cast<size_t>(nx);
        visitNeighbour(nx, ny, cell, parentG + (k < 4 ? kStraightCost : kDiagonalCost), parentIndex);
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
