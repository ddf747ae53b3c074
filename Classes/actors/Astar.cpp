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
    _openSize = 0;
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

namespace {

// The fixed order in which a node's neighbours are visited; the first four
// are straight steps, the rest diagonal.
constexpr int kNeighbours[8][2] = {
    {0, -1}, {-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1},
};

// Up to this distance from the origin a goal's estimate comes out of whole
// numbers exactly as the single-precision formula gives it (every value
// stays below 2^24).
constexpr int kExactEstimateLimit = 1 << 18;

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

// Everything the inner loop touches is copied in here, so that writing a
// node (ints) does not make the compiler read the grid size, the goal or
// the stamp back from the search object each time.
struct Astar::Search {
    explicit Search(Astar& astar)
        : nodes(astar._nodes.data()), heap(astar._open.data()), closed(astar._closed),
          walkable(astar._walkable.empty() ? nullptr : astar._walkable.data()),
          cells(walkable ? astar._map->cells() : nullptr), width(astar._width),
          height(astar._height), endX(astar._endX), endY(astar._endY), stamp(astar._stamp),
          exactEstimate(std::abs(astar._endX) < kExactEstimateLimit && std::abs(astar._endY) < kExactEstimateLimit
                        && astar._width < kExactEstimateLimit && astar._height < kExactEstimateLimit)
    {
        for (int k = 0; k < 8; ++k)
            step[k] = kNeighbours[k][1] * width + kNeighbours[k][0];
    }

    // Runs the search from (x1, y1); the heap's size (placeholder included)
    // when it stops.
    size_t run(int x1, int y1)
    {
        const bool startOnGrid = x1 >= 0 && y1 >= 0 && x1 < width && y1 < height;
        const std::int32_t startIndex = startOnGrid ? y1 * width + x1 : width * height;
        Node& start = nodes[static_cast<size_t>(startIndex)];
        start.item.setpos(x1, y1);
        start.item.setg(0);
        start.item.seth(getH(x1, y1));
        start.item.setf(start.item.geth());
        start.item.setfid(0);
        start.stamp = stamp;
        start.closed = false;
        heap[0] = HeapSlot::of(0, -1);  // never compared
        heap[1] = HeapSlot::of(start.item.getf(), startIndex);
        size = 2;

        // The start is the first node expanded, and the only one that may
        // lie off the grid: only it needs the bounds checked.
        const AstarItem& first = fromopentoclose();
        if (isGoal(first))
            return size;
        if (walkable) {
            if (startOnGrid)
                starsearch(first, walkable[static_cast<size_t>(startIndex)]);
            else
                starsearch(first, offGridMask(x1, y1));
        }
        while (size > 1) {
            const AstarItem& current = fromopentoclose();
            if (isGoal(current))
                return size;
            starsearch(current, walkable[static_cast<size_t>(current.gety() * width + current.getx())]);
        }
        return size;
    }

    bool isGoal(const AstarItem& node)
    {
        reachedGoal = node.getx() == endX && node.gety() == endY;
        return reachedGoal;
    }

    int getH(int x, int y) const
    {
        if (exactEstimate && x >= 0 && y >= 0)
            return 10 * std::abs(endX - x) + 10 * std::abs(endY - y);
        // Single precision, truncated, as the estimate is defined.
        return static_cast<int>(10.0f * std::fabs(static_cast<float>(endX - x))
                                + 10.0f * std::fabs(static_cast<float>(endY - y)));
    }

    // checkmap for a start off the grid, for all eight neighbours at once.
    unsigned offGridMask(int x, int y) const
    {
        unsigned mask = 0;
        for (unsigned k = 0; k < 8; ++k) {
            const int nx = x + kNeighbours[k][0];
            const int ny = y + kNeighbours[k][1];
            if (nx >= 0 && ny >= 0 && nx < width && ny < height && cells[static_cast<size_t>(ny * width + nx)] == '1')
                mask |= 1u << k;
        }
        return mask;
    }

    // Expands `current` (the last closed node) over the neighbours in `mask`.
    void starsearch(const AstarItem& current, unsigned mask)
    {
        const int x = current.getx();
        const int y = current.gety();
        const std::int32_t here = y * width + x;
        const int parentG = current.getg();
        const int parentIndex = static_cast<int>(closed.size()) - 1;
        for (; mask; mask &= mask - 1) {
            const unsigned k = static_cast<unsigned>(__builtin_ctz(mask));
            const std::int32_t index = here + step[k];
            const int g = parentG + (k < 4 ? kStraightCost : kDiagonalCost);
            Node& node = nodes[static_cast<size_t>(index)];
            if (node.stamp != stamp) {
                addtoopen(node, index, x + kNeighbours[k][0], y + kNeighbours[k][1], g, parentIndex);
                continue;
            }
            if (node.closed)  // checkclose
                continue;
            // checkopen: already in the heap, perhaps now reached more
            // cheaply. Rare enough (a cheaper way round to a cell already
            // seen) that the heap is searched for it rather than every move
            // of every slot being recorded in its node.
            AstarItem& item = node.item;
            if (g < item.getg()) {
                item.setg(g);
                item.setf(g + item.geth());
                item.setfid(parentIndex);
                size_t at = size - 1;
                while (at > 1 && heap[at].node() != index)
                    --at;
                resetsort(at, HeapSlot::of(item.getf(), index));
            }
        }
    }

    void addtoopen(Node& node, std::int32_t index, int x, int y, int g, int parentIndex)
    {
        node.stamp = stamp;
        node.closed = false;
        AstarItem& item = node.item;
        item.setpos(x, y);
        item.setfid(parentIndex);
        item.setg(g);
        item.seth(getH(x, y));
        item.setf(g + item.geth());
        resetsort(size++, HeapSlot::of(item.getf(), index));
    }

    const AstarItem& fromopentoclose()
    {
        Node& root = nodes[static_cast<size_t>(heap[1].node())];
        closed.push_back(&root.item);
        root.closed = true;
        removefromopen();
        return root.item;
    }

    void removefromopen()
    {
        // The root has already moved to the closed list: the last element
        // takes its slot and sinks. It is carried in hand, not written and
        // read back.
        const HeapSlot last = heap[--size];
        if (size <= 1)
            return;
        size_t index = 1;
        while (2 * index < size) {
            size_t child = 2 * index;
            if (child + 1 < size && heap[child + 1].f() < heap[child].f())
                ++child;
            const HeapSlot moving = heap[child];
            if (!(moving.f() < last.f()))
                break;
            heap[index] = moving;
            index = child;
        }
        heap[index] = last;
    }

    // Moves `slot`, placed at `index`, toward the root while its f is smaller.
    void resetsort(size_t index, HeapSlot slot)
    {
        while (index > 1) {
            const HeapSlot parent = heap[index / 2];
            if (!(slot.f() < parent.f()))
                break;
            heap[index] = parent;
            index /= 2;
        }
        heap[index] = slot;
    }

    Node* nodes;
    HeapSlot* heap;
    size_t size = 0;  // heap slots in use, the placeholder included
    std::vector<AstarItem*>& closed;
    const std::uint8_t* walkable;  // null for a grid without cells
    const char* cells;
    std::int32_t step[8] = {};
    int width;
    int height;
    int endX;
    int endY;
    std::uint32_t stamp;
    bool exactEstimate;
    bool reachedGoal = false;
};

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
    Search search(*this);
    _openSize = search.run(x1, y1);
    if (search.reachedGoal)
        getpath();
    keepRoute();
}

void Astar::prepareSearch()
{
    const bool hasCells = _map && _map->cells();
    _width = hasCells ? _map->getWidth() : 0;
    _height = hasCells ? _map->getHeight() : 0;
    const size_t cells = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    if (_nodes.size() != cells + 1) {
        _nodes.assign(cells + 1, Node());
        _open.assign(cells + 2, HeapSlot::of(0, -1));
        _closed.reserve(cells + 1);
    }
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
