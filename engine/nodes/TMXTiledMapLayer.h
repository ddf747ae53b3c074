#pragma once
// One tile layer of a TMX map node. It answers tile queries whether shown or
// hidden, and draws its tiles through the renderer with the tilesets'
// pictures: one quad per non-empty tile, batched per picture.
#include "engine/base/Ref.h"
#include "engine/formats/tmx/TMXMapInfo.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

class TMXLayer : public Node {
public:
    // The layer at `layerIndex` of the map; null when out of range.
    static TMXLayer* create(TMXMapInfo* map, std::size_t layerIndex);

    const char* getKindName() const override { return "tmxLayer"; }
    const std::string& getLayerName() const { return _info->name; }
    // In tiles.
    Size getLayerSize() const;
    Dictionary* getProperties() const { return _info->properties.get(); }

    // The GID at (column, row), rows counted from the top, flip flags masked
    // off; 0 for an empty tile or a coordinate outside the layer.
    std::uint32_t tileGIDAt(const Vec2& tileCoordinate) const;
    // The same, with the flag bits (tmx::kFlipped…) stored in `flags`.
    std::uint32_t tileGIDAt(const Vec2& tileCoordinate, std::uint32_t* flags) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    TMXLayer() = default;
    bool initWithMap(TMXMapInfo* map, std::size_t layerIndex);
    void buildGeometry();

    // The tiles of one row in a batch: consecutive, left to right, all of
    // one size, so the ones on screen are one run found by bisection.
    struct RowRun {
        int row = 0;
        std::size_t firstTile = 0;
        std::size_t tileCount = 0;
    };
    // The tiles a batch drew last, in world space: the camera most often
    // stays put from one frame to the next, and so do these.
    struct Placed {
        std::vector<Vertex> vertices;
        std::size_t count = 0;
        bool valid = false;
        AffineTransform nodeToWorld;
        Color4B color;
        bool culled = false;
        Rect view;
    };
    struct Batch {
        RefPtr<Texture2D> texture;
        std::vector<Vertex> vertices;  // layer space; colour set when drawn
        std::vector<std::uint16_t> indices;
        std::vector<RowRun> rows;
        Placed placed;
    };
    // Puts the batch's tiles that show into batch.placed, unless it holds
    // them already for this transform, colour and view.
    void placeTiles(Batch& batch, const AffineTransform& nodeToWorld, const Color4B& color, bool cull,
                    const Rect& view);
    // Fills _scratchIndices with the two triangles of `tiles` consecutive quads.
    void prepareQuadIndices(std::size_t tiles);
    RefPtr<TMXMapInfo> _map;
    const TMXLayerInfo* _info = nullptr;
    std::vector<Batch> _batches;
    std::vector<std::uint16_t> _scratchIndices;  // the same pattern every frame: grown, never rewritten
    DrawInfo _drawInfo{"tiles", std::string()};
};

} // namespace engine
