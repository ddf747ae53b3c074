// Feeds arbitrary bytes to the armature reader, then plays every movement it
// accepted through blend-ins, loops and odd time steps, sampling the pose
// and the bone transforms on the way.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/formats/armature/ArmatureParser.h"
#include "engine/formats/armature/ArmaturePlayback.h"
#include "engine/formats/armature/ArmaturePose.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The static initialiser runs once per process, so the silent log sink is installed on the
    // first input only.
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::vector<engine::RefPtr<engine::ArmatureData>> armatures;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (engine::armature::parseDescription(bytes, "fuzz.ExportJson", armatures)) {
        // A step that stands still, a normal frame, a long one, one backwards, a huge one and one
        // that is not a number.
        const float steps[] = {0.0f, 1 / 60.0f, 0.37f, -1.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()};
        std::vector<engine::ArmatureEvent> events;
        std::vector<engine::AffineTransform> transforms;
        for (const auto& armature : armatures) {
            // One playback serves all movements of an armature, so each play call starts from the
            // state the previous movement left.
            engine::ArmaturePlayback playback(armature.get());
            const std::size_t movements = armature->getMovements().size();
            // The cap of 8 bounds the work per input. The arguments cycle with m: the second and
            // fourth through -1, 0, 1, the third between -1 and 6, and the last climbs from -1 to
            // 6.
            for (std::size_t m = 0; m < movements && m < 8; ++m) {
                playback.play(static_cast<int>(m), static_cast<int>(m % 3) - 1, static_cast<int>(m % 2) * 7 - 1,
                              static_cast<int>(m % 3) - 1, static_cast<int>(m) - 1);
                for (const float step : steps) {
                    events.clear();
                    playback.advance(step, events);
                    engine::boneTransformsToArmature(*armature, playback.getPose(), transforms);
                }
            }
            playback.play(static_cast<int>(movements));  // out of range: refused
        }
    }
    // Drained after every input, so autoreleased objects do not pile up over a long run.
    engine::AutoreleasePool::current().drain();
    return 0;
}
