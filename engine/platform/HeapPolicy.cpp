#include "engine/platform/HeapPolicy.h"

#include <cstdlib>  // defines __GLIBC__ where that is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {

// The most freed memory left at the top of the heap between two trims.
constexpr int kTrimThresholdBytes = 16 * 1024 * 1024;

} // namespace

void keepFreedHeapUntilTrimmed()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
#endif
}

} // namespace engine
