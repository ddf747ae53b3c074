#pragma once
// The path finder's grid: one row per platform row of the stage, one column
// per map column. A cell is '0' (nothing to stand on), '1' (standable) or
// '2' (a step of a printed path, for debugging only).
#include <iosfwd>
#include <memory>
#include <vector>

class Map {
public:
    // A grid of '0' cells. A width or height below 1 gives a grid without
    // cells, on which every query answers '0' and every mark is ignored.
    Map(int width, int height);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Marks the cell standable. The name predates the grid's meaning: '1'
    // was once an obstacle, and callers still use this name.
    void setobstacle(int x, int y);
    void setstep(int x, int y);
    // The cell's character; '0' for a cell outside the grid, so a caller that
    // strays off the grid sees nothing to stand on instead of reading past it.
    char value(int x, int y) const;

    std::unique_ptr<Map> copy() const;

    // Debug print: "Show Matrix:" and at most the first 5 rows by 49 columns,
    // each cell followed by a space.
    void showMatrix() const;
    void showMatrix(std::ostream& out) const;
    // Every row and column in the same form, without the heading.
    void printRows(std::ostream& out) const;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    // Bumped by every mark, so a path finder can tell that routes it keeps
    // were planned on an older grid.
    unsigned revision() const { return _revision; }
    // Row-major cells, width × height of them; null for a grid without cells.
    const char* cells() const { return _data.empty() ? nullptr : _data.data(); }

private:
    void printRows(std::ostream& out, int rows, int columns) const;

    std::vector<char> _data;  // row-major: (x, y) at y * width + x
    int _width = 0;
    int _height = 0;
    unsigned _revision = 0;
};
