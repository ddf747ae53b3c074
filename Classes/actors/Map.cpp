/*
 * Keeps the grid as one row-major run of characters; marks and reads both go through contains(),
 * so coordinates off the grid neither write a cell nor count as a revision.
 */
#include "actors/Map.h"

#include <algorithm>
#include <iostream>

Map::Map(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    _width = width;
    _height = height;
    _data.assign(static_cast<size_t>(width) * static_cast<size_t>(height), '0');
}

Map::~Map() = default;

void Map::setobstacle(int x, int y)
{
    if (contains(x, y)) {
        // On a grid 10 wide, cell (3, 2) is at 2 * 10 + 3 = 23.
        _data[static_cast<size_t>(y) * _width + x] = '1';
        ++_revision;
    }
}

void Map::setstep(int x, int y)
{
    if (contains(x, y)) {
        _data[static_cast<size_t>(y) * _width + x] = '2';
        ++_revision;
    }
}

char Map::value(int x, int y) const
{
    if (!contains(x, y))
        return '0';
    return _data[static_cast<size_t>(y) * _width + x];
}

std::unique_ptr<Map> Map::copy() const
{
    // The twin takes over the cells but not the revision, so its own count starts again at 0.
    auto twin = std::make_unique<Map>(_width, _height);
    twin->_data = _data;
    return twin;
}

void Map::showMatrix() const
{
    showMatrix(std::cout);
}

void Map::showMatrix(std::ostream& out) const
{
    out << "Show Matrix:\n";
    printRows(out, std::min(_height, 5), std::min(_width, 49));
}

void Map::printRows(std::ostream& out) const
{
    printRows(out, _height, _width);
}

void Map::printRows(std::ostream& out, int rows, int columns) const
{
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x)
            out << value(x, y) << ' ';
        out << '\n';
    }
}
