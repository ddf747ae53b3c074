#include "actors/Astar.h"

#include "actors/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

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

    _open.push_back(newNode());  // slot 0: never compared
    AstarItem* start = newNode();
    start->setpos(x1, y1);
    start->setg(0);
    start->seth(getH(x1, y1));
    start->setf(start->geth());
    start->setfid(0);
    _open.push_back(nullptr);
    putInHeap(1, start);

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
    if (++_stamp == 0) {
        // After 2^32 searches the stamps wrap: start every cell afresh.
        std::fill(_cells.begin(), _cells.end(), CellState());
        _stamp = 1;
    }
}

AstarItem* Astar::newNode()
{
    AstarItem* item = &_pool[_poolUsed++];
    *item = AstarItem();
    return item;
}

Astar::CellState* Astar::stateOf(int x, int y)
{
    if (_cells.empty() || !_map->contains(x, y))
        return nullptr;
    return &_cells[static_cast<size_t>(y) * static_cast<size_t>(_map->getWidth()) + static_cast<size_t>(x)];
}

const Astar::CellState* Astar::stateOf(int x, int y) const
{
    return const_cast<Astar*>(this)->stateOf(x, y);
}

void Astar::putInHeap(size_t index, AstarItem* item)
{
    _open[index] = item;
    if (CellState* state = stateOf(item->getx(), item->gety())) {
        state->stamp = _stamp;
        state->heapIndex = static_cast<std::int32_t>(index);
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

int Astar::getH(int x, int y) const
{
    // Single precision, truncated: exact for any grid a stage can have.
    return static_cast<int>(10.0f * std::fabs(static_cast<float>(_endX - x))
                            + 10.0f * std::fabs(static_cast<float>(_endY - y)));
}

int Astar::getG(int x, int y, int parentIndex) const
{
    const AstarItem* parent = _closed[static_cast<size_t>(parentIndex)];
    const bool straight = parent->getx() == x || parent->gety() == y;
    return parent->getg() + (straight ? kStraightCost : kDiagonalCost);
}

bool Astar::checkmap(int x, int y) const
{
    const char* cells = _map ? _map->cells() : nullptr;
    return cells && _map->contains(x, y)
        && cells[static_cast<size_t>(y) * static_cast<size_t>(_map->getWidth()) + static_cast<size_t>(x)] == '1';
}

size_t Astar::checkopen(int x, int y) const
{
    const CellState* state = stateOf(x, y);
    return state && state->stamp == _stamp && state->heapIndex > 0 ? static_cast<size_t>(state->heapIndex) : 0;
}

bool Astar::checkclose(int x, int y) const
{
    const CellState* state = stateOf(x, y);
    return state && state->stamp == _stamp && state->heapIndex == kClosed;
}

void Astar::addtoopen(int x, int y, int parentIndex)
{
    AstarItem* item = newNode();
    item->setpos(x, y);
    item->setfid(parentIndex);
    item->setg(getG(x, y, parentIndex));
    item->seth(getH(x, y));
    item->setf(item->getg() + item->geth());
    _open.push_back(nullptr);
    putInHeap(_open.size() - 1, item);
    resetsort(_open.size() - 1);
}

void Astar::fromopentoclose()
{
    AstarItem* root = _open[1];
    _closed.push_back(root);
    if (CellState* state = stateOf(root->getx(), root->gety())) {
        state->stamp = _stamp;
        state->heapIndex = kClosed;
    }
    removefromopen();
}

void Astar::removefromopen()
{
    // The root has already moved to the closed list: the last element takes
    // its slot and sinks.
    AstarItem* last = _open.back();
    _open.pop_back();
    if (_open.size() <= 1)
        return;
    size_t index = 1;
    const size_t size = _open.size();
    const int f = last->getf();
    while (2 * index < size) {
        size_t child = 2 * index;
        if (child + 1 < size && _open[child + 1]->getf() < _open[child]->getf())
            ++child;
        if (!(_open[child]->getf() < f))
            break;
        putInHeap(index, _open[child]);
        index = child;
    }
    putInHeap(index, last);
}

void Astar::resetsort(size_t index)
{
    AstarItem* item = _open[index];
    const int f = item->getf();
    while (index > 1 && f < _open[index / 2]->getf()) {
        putInHeap(index, _open[index / 2]);
        index /= 2;
    }
    putInHeap(index, item);
}

void Astar::starsearch(int x, int y, int parentIndex)
{
    static const int kNeighbours[8][2] = {
        {0, -1}, {-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1},
    };
    for (const auto& offset : kNeighbours) {
        const int nx = x + offset[0];
        const int ny = y + offset[1];
        if (!checkmap(nx, ny))
            continue;
        if (const size_t openIndex = checkopen(nx, ny)) {
            AstarItem* item = _open[openIndex];
            const int g = getG(nx, ny, parentIndex);
            if (g < item->getg()) {
                item->setg(g);
                item->setf(g + item->geth());
                item->setfid(parentIndex);
                resetsort(openIndex);
            }
            continue;
        }
        if (checkclose(nx, ny))
            continue;
        addtoopen(nx, ny, parentIndex);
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
