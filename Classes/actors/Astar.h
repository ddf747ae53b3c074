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
// closed (membership in O(1) instead of scanning both lists), and keeps its
// nodes, one slot per cell, for as long as the search object lives. Within one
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
    ~AstarItem() { _f = _g = _h = _fid = 0; }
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
    size_t openCount() const { return _openSize > 1 ? _openSize - 1 : 0; }

private:
    // A node lives at the slot of its cell, with the state that tells,
    // for the current search only (stamp), whether it is in the heap or
    // closed. The slot past the last cell holds a start
    // that lies off the grid.
    struct Node {
        AstarItem item;
        std::uint32_t stamp = 0;
        bool closed = false;
    };

    // The heap keeps each node's f beside it, so sifting compares without
    // reading the nodes. Both halves share one word: built in a register, a
    // slot never reaches memory as two halves that are then read as one
    // (a stall on every push when it did).
    struct HeapSlot {
        std::uint64_t bits;
        static HeapSlot of(int f, std::int32_t node)
        {
            return HeapSlot{static_cast<std::uint64_t>(static_cast<std::uint32_t>(node)) << 32
                            | static_cast<std::uint32_t>(f)};
        }
        int f() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
        std::int32_t node() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)); }
    };

    struct KeptRoute {
        int x1, y1, x2, y2;
        std::vector<AstarItem> steps;  // top of the path last
    };

    // One search's hot state, held in locals while it runs; the steps of
    // the search (getH, addtoopen, fromopentoclose, removefromopen,
    // resetsort, starsearch) are its members.
    struct Search;

    void buildNeighbourMasks();
    void getpath();
    void prepareSearch();
    bool answerFromKeptRoute(int x1, int y1, int x2, int y2);
    void keepRoute();

    Map* _map = nullptr;
    int _startX = 0;
    int _startY = 0;
    int _endX = 0;
    int _endY = 0;
    std::vector<AstarItem*> _path;    // steps into _nodes or _replayed; the top is the back
    // Room for every node at once: [0] is the placeholder, the heap is
    // [1, _openSize).
    std::vector<HeapSlot> _open;
    size_t _openSize = 0;
    std::vector<AstarItem*> _closed;  // into _nodes; in expansion order
    // One per grid cell plus the off-grid start: sized once per grid, so
    // node addresses hold for the whole search and its path.
    std::vector<Node> _nodes;
    std::vector<AstarItem> _replayed;  // a kept route handed out again
    int _width = 0;  // of the grid the nodes cover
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
