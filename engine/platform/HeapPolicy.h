#pragma once
// How the process hands freed heap memory back to the system.

namespace engine {

// Freed memory goes back where the game chooses to trim it
// (Director::purgeUnusedPictures, after a battle), not on every free that
// leaves a large block at the top of the heap. Loading the catalogues or a
// stage builds and frees hundreds of kilobytes at a time; trimming those
// pages and faulting them in again on the next parse cost more than the
// parse. Large blocks (decoded pictures) keep their own mappings and are
// returned as soon as they are freed. Call once, early; a no-op where the
// allocator has no such setting.
void keepFreedHeapUntilTrimmed();

} // namespace engine
