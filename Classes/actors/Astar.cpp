#include "actors/Astar.h"

#include "actors/Map.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <utility>

AstarItem::~AstarItem()
{
    _f = _g = _h = _fid = 0;
}

Astar::Astar(Map* map) : _map(map) {}

Astar::~Astar()
{
    reset();
}

void Astar::reset()
{
    for (AstarItem* item : _open)
        delete item;
    for (AstarItem* item : _closed)
        delete item;
    _open.clear();
    _closed.clear();
    _path = std::stack<AstarItem*>();
}

void Astar::findpath(int x1, int y1, int x2, int y2)
{
    reset();
    _startX = x1;
    _startY = y1;
    _endX = x2;
    _endY = y2;

    _open.push_back(new AstarItem());  // slot 0: never compared
    auto* start = new AstarItem();
    start->setpos(x1, y1);
    start->setg(0);
    start->seth(getH(x1, y1));
    start->setf(start->geth());
    start->setfid(0);
    _open.push_back(start);

    while (_open.size() > 1) {
        fromopentoclose();
        const AstarItem* current = _closed.back();
        if (current->getx() == _endX && current->gety() == _endY) {
            getpath();
            return;
        }
        starsearch(current->getx(), current->gety(), static_cast<int>(_closed.size()) - 1);
    }
}

AstarItem* Astar::usingPath()
{
    if (_path.empty())
        return nullptr;
    AstarItem* step = _path.top();
    _path.pop();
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
    return _map && _map->value(x, y) == '1';
}

size_t Astar::checkopen(int x, int y) const
{
    for (size_t i = _open.size() - 1; i >= 1; --i) {
        if (_open[i]->getx() == x && _open[i]->gety() == y)
            return i;
    }
    return 0;
}

bool Astar::checkclose(int x, int y) const
{
    for (const AstarItem* item : _closed) {
        if (item->getx() == x && item->gety() == y)
            return true;
    }
    return false;
}

void Astar::addtoopen(int x, int y, int parentIndex)
{
    auto* item = new AstarItem();
    item->setpos(x, y);
    item->setfid(parentIndex);
    item->setg(getG(x, y, parentIndex));
    item->seth(getH(x, y));
    item->setf(item->getg() + item->geth());
    _open.push_back(item);
    resetsort(_open.size() - 1);
}

void Astar::fromopentoclose()
{
    _closed.push_back(_open[1]);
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
    _open[1] = last;
    size_t index = 1;
    const size_t size = _open.size();
    while (2 * index < size) {
        size_t child = 2 * index;
        if (child + 1 < size && _open[child + 1]->getf() < _open[child]->getf())
            ++child;
        if (!(_open[child]->getf() < _open[index]->getf()))
            break;
        std::swap(_open[child], _open[index]);
        index = child;
    }
}

void Astar::resetsort(size_t index)
{
    while (index > 1 && _open[index]->getf() < _open[index / 2]->getf()) {
        std::swap(_open[index], _open[index / 2]);
        index /= 2;
    }
}

void Astar::starsearch(int x, int y, int parentIndex)
{
    static const int kNeighbours[8][2] = {
        {0, -1}, {-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1},
    };
    for (const auto& offset : kNeighbours) {
        const int nx = x + offset[0];
        const int ny = y + offset[1];
        if (!_map || !_map->contains(nx, ny))
            continue;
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
    _path.push(_closed.back());
    // Parents always sit earlier in the closed list, so the walk ends at the
    // start; the bound only guards against a corrupted list.
    for (size_t guard = 0; _path.top()->getg() != 0 && guard < _closed.size(); ++guard) {
        const int fid = _path.top()->getfid();
        if (fid < 0 || static_cast<size_t>(fid) >= _closed.size())
            break;
        _path.push(_closed[static_cast<size_t>(fid)]);
    }
    _path.pop();
}
