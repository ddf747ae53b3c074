#pragma once
// Which pictures stay when nothing shows them any more. A battle
// ends with its pictures released, and the next battle most often shows the
// same ones again: decoding them anew costs more than the whole battle's
// logic. So the pictures wanted last are kept, up to a budget of bytes; the
// rest is freed, so memory stays bounded however many stages are visited.
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace engine {

class Texture2D;

// What a picture holds, in bytes: its pixels, or its file's bytes while it
// is still undecoded.
std::size_t pictureBytes(const Texture2D& texture);

// Of the `idle` pictures, those to keep: the most recently wanted first,
// each one that still fits in what is left of `budgetBytes`.
std::unordered_set<const Texture2D*> picturesToKeep(std::vector<const Texture2D*> idle, std::size_t budgetBytes);

} // namespace engine
