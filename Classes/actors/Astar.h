#pragma once
// A* over the platform grid (actors/Map.h). Moves cost 10 straight and 14
// diagonally, the estimate is the Manhattan distance × 10. The open list is a
// 1-based binary min-heap on f whose slot 0 holds a placeholder; the order in
// which equal-f nodes leave it decides which of several equal routes an enemy
// takes, so the heap's rules (right child only when strictly smaller, swaps
// only on strictly smaller f) and the neighbour order are fixed.
//
// Every stage frame plans routes for many enemies on a small grid, so the
// search keeps, per cell, where its node sits in the heap and whether it is
// closed (membership in O(1) instead of scanning both lists), and draws its
// nodes from a pool that lives as long as the search object. Within one
// route epoch (a frame, see beginRouteEpoch) a (start, goal) pair already
// planned is answered from the route kept for it.
#include <cstdint>
#include <iosfwd>
#include <vector>

class Map;

// One search node. fid is the index of its parent in the closed list.
class AstarItem {
public:
    AstarItem() = default;
    ~AstarItem();
    AstarItem(const AstarItem&) = default;
    AstarItem& operator=(const AstarItem&) = default;
    void setpos(int x, int y) { _x = x; _y = y; }
    void setf(int f) { _f = f; }
    void setg(int g) { _g = g; }
    void seth(int h) { _h = h; }
    void setfid(int fid) { _fid = fid; }
    int getx() const { return _x; }
    int gety() const { return _y; }
    int getf() const { return _f; }
    int getg() const { return _g; }
    int geth() const { return _h; }
    int getfid() const { return _fid; }

private:
    int _y = 0;
    int _x = 0;
    int _f = 0;
    int _g = 0;
    int _h = 0;
    int _fid = 0;
};

class Astar {
public:
    static constexpr int kStraightCost = 10;
    static constexpr int kDiagonalCost = 14;

    // The grid is not owned and must outlive the search; null finds nothing.
    explicit Astar(Map* map);
    ~Astar();
    Astar(const Astar&) = delete;
    Astar& operator=(const Astar&) = delete;

    // Leaves the route from (x1, y1) to (x2, y2) on the path, first step on
    // top and the start itself left out; an empty path when the goal cannot
    // be reached (or is the start).
    void findpath(int x1, int y1, int x2, int y2);
    // Pops the next step; null when the path is empty. The node belongs to
    // the search and lives until the next findpath or reset.
    AstarItem* usingPath();
    void reset();
    bool stackEmpty() const { return _path.empty(); }
    size_t pathLength() const { return _path.size(); }

    // Routes found from here on are kept and handed out again for the same
    // (start, goal) until the epoch changes or the grid is marked. A search
    // answered that way leaves the closed list empty. Until the first call
    // nothing is kept.
    void beginRouteEpoch(std::uint64_t epoch);
    // Searches actually run and those answered from a kept route.
    std::uint64_t searchesRun() const { return _searchesRun; }
    std::uint64_t routesReused() const { return _routesReused; }

    // Debug print to standard output: pops every step, marks it '2' on
    // `grid`, prints "the step:" and the whole grid.
    void showpath(Map* grid);
    void showpath(Map* grid, std::ostream& out);

    // The search's own lists, for tests and tools.
    const std::vector<AstarItem*>& closedList() const { return _closed; }
    size_t openCount() const { return _open.empty() ? 0 : _open.size() - 1; }

private:
    // Per grid cell, valid only while stamp equals the current search's.
    struct CellState {
        std::uint32_t stamp = 0;
        std::int32_t heapIndex = 0;  // > 0 in the heap, kClosed, or 0
    };
    static constexpr std::int32_t kClosed = -1;

    struct KeptRoute {
        int x1, y1, x2, y2;
        std::vector<AstarItem> steps;  // top of the path last
    };

    int getH(int x, int y) const;
    // g of a step to (x, y) from the closed node at parentIndex.
    int getG(int x, int y, int parentIndex) const;
    bool checkmap(int x, int y) const;
    // Heap index of the node at (x, y), or 0 when it is not in the heap.
    size_t checkopen(int x, int y) const;
    bool checkclose(int x, int y) const;
    void addtoopen(int x, int y, int parentIndex);
    void fromopentoclose();
    void removefromopen();
    // Moves the heap node at `index` toward the root while its f is smaller.
    void resetsort(size_t index);
    void starsearch(int x, int y, int parentIndex);
    void visitNeighbour(int nx, int ny, size_t cell, int g, int parentIndex);
    void buildNeighbourMasks();
    void getpath();

    void prepareSearch();
    AstarItem* newNode();
    CellState* stateOf(int x, int y);
    const CellState* stateOf(int x, int y) const;
    struct HeapSlot;
    void putInHeap(size_t index, const HeapSlot& slot);
    std::int32_t cellOf(int x, int y) const;
    bool answerFromKeptRoute(int x1, int y1, int x2, int y2);
    void keepRoute();

    Map* _map = nullptr;
    int _startX = 0;
    int _startY = 0;
    int _endX = 0;
    int _endY = 0;
    std::vector<AstarItem*> _path;    // steps into _pool; the top is the back
    // The heap keeps each node's f and cell beside it, so sifting reads
    // neither the node nor its coordinates.
    struct HeapSlot {
        int f = 0;
        std::int32_t cell = -1;  // -1: off the grid (a start may be)
        AstarItem* item = nullptr;
    };
    std::vector<HeapSlot> _open;      // into _pool; [0] is the placeholder
    std::vector<AstarItem*> _closed;  // into _pool; in expansion order
    // Every cell gets at most one node per search, plus the placeholder and a
    // start off the grid: sized once, so node addresses never move.
    std::vector<AstarItem> _pool;
    size_t _poolUsed = 0;
    std::vector<CellState> _cells;
    int _width = 0;  // of the grid the cell states cover
    int _height = 0;
    // Per cell, bit k set when neighbour k (in visiting order) is standable.
    std::vector<std::uint8_t> _walkable;
    unsigned _masksRevision = 0;
    bool _masksBuilt = false;
    std::uint32_t _stamp = 0;

    bool _keepRoutes = false;
    std::uint64_t _epoch = 0;
    unsigned _keptRevision = 0;
    std::vector<KeptRoute> _kept;  // entries past _keptCount are spare
    size_t _keptCount = 0;
    std::uint64_t _searchesRun = 0;
    std::uint64_t _routesReused = 0;
};
