#include "engine/nodes/TMXTiledMapLayer.h"

#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace engine {
namespace {

// 16-bit indices: a batch holds at most this many tiles.
constexpr std::size_t kTilesPerBatch = 16000;
// A tile's two triangles over its four vertices.
constexpr std::uint16_t kTileCorners[6] = {0, 1, 2, 2, 1, 3};

// Where the displayed corner (x right, y down, 0…1) samples the tile's
// picture, undoing the flips in the reverse of the editor's order
// (diagonal, then horizontal, then vertical).
Vec2 sampleCorner(float x, float y, std::uint32_t flags)
{
    if (flags & tmx::kFlippedVertically) {
        y = 1 - y;
    }
    if (flags & tmx::kFlippedHorizontally) {
        x = 1 - x;
    }
    if (flags & tmx::kFlippedDiagonally) {
        std::swap(x, y);
    }
    return Vec2(x, y);
}

// The first index in [first, last) where `holds` turns false; `holds` is true
// for a prefix of the range.
template <typename Predicate>
std::size_t partitionPoint(std::size_t first, std::size_t last, Predicate holds)
{
    while (first < last) {
        const std::size_t middle = first + (last - first) / 2;
        if (holds(middle)) {
            first = middle + 1;
        } else {
            last = middle;
        }
    }
    return first;
}

} // namespace

TMXLayer* TMXLayer::create(TMXMapInfo* map, std::size_t layerIndex)
{
    auto* layer = new (std::nothrow) TMXLayer();
    if (layer && layer->initWithMap(map, layerIndex)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool TMXLayer::initWithMap(TMXMapInfo* map, std::size_t layerIndex)
{
    if (!map || layerIndex >= map->getLayers().size() || !Node::init()) {
        return false;
    }
    _map = map;
    _info = &map->getLayers()[layerIndex];
    _drawInfo.name = _info->name;
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Size(static_cast<float>(_info->width) * map->getTileSize().width,
                        static_cast<float>(_info->height) * map->getTileSize().height));
    setVisible(_info->visible);
    setOpacity(static_cast<std::uint8_t>(std::lround(_info->opacity * 255)));
    buildGeometry();
    return true;
}

Size TMXLayer::getLayerSize() const
{
    return Size(static_cast<float>(_info->width), static_cast<float>(_info->height));
}

std::uint32_t TMXLayer::tileGIDAt(const Vec2& tileCoordinate) const
{
    return tileGIDAt(tileCoordinate, nullptr);
}

std::uint32_t TMXLayer::tileGIDAt(const Vec2& tileCoordinate, std::uint32_t* flags) const
{
    // NaN and huge values fall outside like any other bad coordinate.
    const float column = tileCoordinate.x;
    const float row = tileCoordinate.y;
    std::uint32_t raw = 0;
    if (column >= 0 && row >= 0 && column < static_cast<float>(_info->width) &&
        row < static_cast<float>(_info->height)) {
        raw = _info->rawGidAt(static_cast<int>(column), static_cast<int>(row));
    }
    if (flags) {
        *flags = raw & tmx::kFlagBits;
    }
    return raw & tmx::kGidBits;
}

void TMXLayer::buildGeometry()
{
    // Textures per tileset, loaded once (the cache logs a missing picture).
    const auto& tilesets = _map->getTilesets();
    std::vector<Texture2D*> textures(tilesets.size(), nullptr);
    // Files that leave out the picture's size give no column count; the
    // picture itself has it.
    std::vector<TMXTilesetInfo> grids = tilesets;
    for (std::size_t i = 0; i < tilesets.size(); ++i) {
        if (!tilesets[i].imagePath.empty()) {
            textures[i] = TextureCache::shared().addImage(tilesets[i].imagePath);
        }
        TMXTilesetInfo& grid = grids[i];
        if (grid.columns == 0 && textures[i]) {
            const int usable = textures[i]->getPixelsWide() - 2 * grid.margin + grid.spacing;
            grid.columns = usable > 0 ? usable / (grid.tileWidth + grid.spacing) : 0;
        }
    }
    const Size cell = _map->getTileSize();
    std::vector<std::size_t> openBatch(tilesets.size(), SIZE_MAX);
    for (int row = 0; row < _info->height; ++row) {
        for (int column = 0; column < _info->width; ++column) {
            const std::uint32_t raw = _info->rawGidAt(column, row);
            const TMXTilesetInfo* tileset = _map->tilesetForGid(raw);
            if (!tileset) {
                continue;
            }
            const auto setIndex = static_cast<std::size_t>(tileset - tilesets.data());
            Texture2D* texture = textures[setIndex];
            if (!texture) {
                continue;
            }
            std::size_t& batchIndex = openBatch[setIndex];
            if (batchIndex == SIZE_MAX || _batches[batchIndex].vertices.size() >= kTilesPerBatch * 4) {
                batchIndex = _batches.size();
                _batches.push_back(Batch{texture, {}, {}, {}, {}});
            }
            Batch& batch = _batches[batchIndex];
            const std::size_t tile = batch.vertices.size() / 4;
            if (batch.rows.empty() || batch.rows.back().row != row) {
                batch.rows.push_back(RowRun{row, tile, 0});
            }
            ++batch.rows.back().tileCount;
            // A tile taller than the grid cell grows upward from the cell's
            // bottom edge, as the editor shows it.
            const float x0 = static_cast<float>(column) * cell.width;
            const float y0 = static_cast<float>(_info->height - 1 - row) * cell.height;
            const float x1 = x0 + static_cast<float>(tileset->tileWidth);
            const float y1 = y0 + static_cast<float>(tileset->tileHeight);
            const Rect source = grids[setIndex].rectForGid(raw);
            const float w = static_cast<float>(texture->getPixelsWide());
            const float h = static_cast<float>(texture->getPixelsHigh());
            const std::uint32_t flags = raw & tmx::kFlagBits;
            const Vec2 positions[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
            const Vec2 displayed[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};  // x right, y down
            const auto base = static_cast<std::uint16_t>(batch.vertices.size());
            for (int k = 0; k < 4; ++k) {
                const Vec2 s = sampleCorner(displayed[k].x, displayed[k].y, flags);
                Vertex v;
                v.position = positions[k];
                v.texCoord = Vec2((source.origin.x + s.x * source.size.width) / w,
                                  (source.origin.y + s.y * source.size.height) / h);
                batch.vertices.push_back(v);
            }
            for (const std::uint16_t corner : kTileCorners) {
                batch.indices.push_back(static_cast<std::uint16_t>(base + corner));
            }
        }
    }
}

void TMXLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // Tiles wholly off the screen are left out: a stage is many screens
    // wide. The screen is taken back to layer space as a box, which holds
    // every point of the screen, and widened by a unit against rounding, so
    // every tile that shows is drawn.
    const Size screen = Director::shared().getVisibleSize();
    const float determinant = nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c;
    const bool cull = screen.width > 0 && screen.height > 0 && std::isfinite(determinant) && determinant != 0;
    Rect view;
    if (cull) {
        view = nodeToWorld.inverted().apply(Rect(Director::shared().getVisibleOrigin(), screen));
        view = Rect(view.origin.x - 1, view.origin.y - 1, view.size.width + 2, view.size.height + 2);
    }
    for (Batch& batch : _batches) {
        placeTiles(batch, nodeToWorld, color, cull, view);
        const Placed& placed = batch.placed;
        if (placed.count == 0) continue;
        if (!cull) {
            renderer.drawTriangles(batch.texture.get(), placed.vertices.data(), placed.count, batch.indices.data(),
                                   batch.indices.size(), _drawInfo);
            continue;
        }
        const std::size_t tiles = placed.count / 4;
        prepareQuadIndices(tiles);
        renderer.drawTriangles(batch.texture.get(), placed.vertices.data(), placed.count, _scratchIndices.data(),
                               tiles * 6, _drawInfo);
    }
}

static bool sameTransform(const AffineTransform& x, const AffineTransform& y)
{
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

void TMXLayer::placeTiles(Batch& batch, const AffineTransform& nodeToWorld, const Color4B& color, bool cull,
                          const Rect& view)
{
    Placed& placed = batch.placed;
    if (placed.valid && placed.culled == cull && sameTransform(placed.nodeToWorld, nodeToWorld) &&
        placed.color == color && (!cull || placed.view == view)) {
        return;
    }
    placed.valid = true;
    placed.culled = cull;
    placed.nodeToWorld = nodeToWorld;
    placed.color = color;
    placed.view = view;
    if (placed.vertices.size() < batch.vertices.size()) placed.vertices.resize(batch.vertices.size());
    // Vertices are written field by field into a buffer kept from frame to
    // frame: a whole vertex built aside and copied in stalls on every tile.
    const auto place = [&](Vertex& out, const Vertex& tile) {
        out.position = nodeToWorld.apply(tile.position);
        out.texCoord = tile.texCoord;
        out.color = color;
    };
    if (!cull) {
        for (std::size_t i = 0; i < batch.vertices.size(); ++i) place(placed.vertices[i], batch.vertices[i]);
        placed.count = batch.vertices.size();
        return;
    }
    const auto offScreen = [&view](const Vertex& low, const Vertex& high) {
        return std::max(low.position.x, high.position.x) < view.getMinX() ||
               std::min(low.position.x, high.position.x) > view.getMaxX() ||
               std::max(low.position.y, high.position.y) < view.getMinY() ||
               std::min(low.position.y, high.position.y) > view.getMaxY();
    };
    // Four vertices a tile: the lower-left corner first, the upper-right
    // last. A row's tiles share their height and width and go left to right,
    // so those left of the screen come first and those right of it last.
    const auto low = [&batch](std::size_t tile) -> const Vertex& { return batch.vertices[tile * 4]; };
    const auto high = [&batch](std::size_t tile) -> const Vertex& { return batch.vertices[tile * 4 + 3]; };
    const auto leftOfScreen = [&](std::size_t tile) {
        return std::max(low(tile).position.x, high(tile).position.x) < view.getMinX();
    };
    const auto notRightOfScreen = [&](std::size_t tile) {
        return !(std::min(low(tile).position.x, high(tile).position.x) > view.getMaxX());
    };
    std::size_t kept = 0;
    for (const RowRun& run : batch.rows) {
        const std::size_t first = partitionPoint(run.firstTile, run.firstTile + run.tileCount, leftOfScreen);
        const std::size_t last = partitionPoint(first, run.firstTile + run.tileCount, notRightOfScreen);
        for (std::size_t tile = first; tile < last; ++tile) {
            if (offScreen(low(tile), high(tile))) continue;
            for (std::size_t k = 0; k < 4; ++k) place(placed.vertices[kept * 4 + k], batch.vertices[tile * 4 + k]);
            ++kept;
        }
    }
    placed.count = kept * 4;
}

void TMXLayer::prepareQuadIndices(std::size_t tiles)
{
    std::size_t ready = _scratchIndices.size() / 6;
    if (ready >= tiles) return;
    _scratchIndices.resize(tiles * 6);
    for (; ready < tiles; ++ready) {
        for (std::size_t k = 0; k < 6; ++k)
            _scratchIndices[ready * 6 + k] = static_cast<std::uint16_t>(ready * 4 + kTileCorners[k]);
    }
}

} // namespace engine
