/*
 * Turns the text of an armature description into ArmatureData objects, checking each value before
 * it is stored. parseDescription measures the nesting, lets nlohmann parse the text and hands the
 * tree to readDescription, which works down through armatures, bones, movements and key frames.
 * The read helpers share one pattern: they fill an out parameter, return true, and on bad input
 * record the reason in a common Problem and return false, which every caller passes straight up.
 * Bones are read before movements, since tracks are matched to bones by index. Results gather in a
 * local list and reach the caller only when no problem was recorded.
 */
#include "engine/formats/armature/ArmatureParser.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

namespace engine {
namespace armature {
namespace {

using Json = nlohmann::json;

// Stops at the first problem; `where` says which part of the file it is in.
struct Problem {
    std::string message;
    // Returns false so that a reader can record the reason and leave in one statement. With where
    // "armature 'hero' bone 'arm'" and what "bone name used twice", the message joins both with a
    // colon; an empty where leaves what alone.
    bool fail(const std::string& where, const std::string& what)
    {
        // The first message is the one nearest the cause, so a later call does not overwrite it.
        if (message.empty()) {
            message = where.empty() ? what : where + ": " + what;
        }
        return false;
    }
};

// nlohmann's parser and destructor cope with deep nesting, but a file that
// deep is not an armature: refuse it before building anything.
bool nestingWithin(std::string_view text, int limit)
{
    int depth = 0;
    // Brackets inside strings are plain text and must not count, so the scan tracks whether it is
    // within quotes. Unbalanced brackets are not judged here; the JSON parser refuses them.
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that an escaped quote does not end the string. A
            // backslash as the last character merely ends the loop.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 64, the 64th open level still passes and the 65th stops the scan at
            // once, without reading the rest of the text.
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// A missing key is no error and yields the fallback, which is not range-checked. A key that is
// present must hold a number, so an explicit null fails, unlike in readText.
bool readNumber(const Json& object, const char* key, float fallback, float& out, Problem& problem,
                const std::string& where)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        out = fallback;
        return true;
    }
    if (!found->is_number()) {
        return problem.fail(where, std::string("\"") + key + "\" must be a number");
    }
    const double value = found->get<double>();
    // The limit is tested on the double, before narrowing, so the cast to float below cannot
    // overflow. 10000000 passes and 10000001 does not.
    if (!std::isfinite(value) || std::fabs(value) > 1e7) {
        return problem.fail(where, std::string("\"") + key + "\" is out of range");
    }
    out = static_cast<float>(value);
    return true;
}

// The range, with both ends included, applies only to a value found in the file. The fallback is
// stored as it is and may lie outside, which readTrack relies on for kKeepDisplay.
bool readInt(const Json& object, const char* key, int fallback, int minimum, int maximum, int& out,
             Problem& problem, const std::string& where)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        out = fallback;
        return true;
    }
    // A number written with a fraction or exponent is a floating-point value to nlohmann, so 3.0
    // is refused as well as 3.5.
    if (!found->is_number_integer()) {
        return problem.fail(where, std::string("\"") + key + "\" must be a whole number");
    }
    // Large unsigned values are capped at 2^40 before the signed cast. Without that,
    // 18446744073709551615 would turn into -1 and pass wherever -1 is allowed; capped, it stays
    // above any int maximum and fails the range test.
    const long long value = found->is_number_unsigned() ? static_cast<long long>(std::min<std::uint64_t>(
                                                              found->get<std::uint64_t>(), 1ull << 40))
                                                        : found->get<long long>();
    if (value < minimum || value > maximum) {
        return problem.fail(where, std::string("\"") + key + "\" must be between " + std::to_string(minimum) +
                                       " and " + std::to_string(maximum));
    }
    out = static_cast<int>(value);
    return true;
}

bool readBool(const Json& object, const char* key, bool fallback, bool& out, Problem& problem,
              const std::string& where)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        out = fallback;
        return true;
    }
    if (!found->is_boolean()) {
        return problem.fail(where, std::string("\"") + key + "\" must be true or false");
    }
    out = found->get<bool>();
    return true;
}

// Null counts as missing here. An optional text then comes back empty, a required one fails.
// Required does not mean non-empty: "" is accepted, so callers that need a real name test for that
// themselves.
bool readText(const Json& object, const char* key, std::string& out, Problem& problem, const std::string& where,
              bool required)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        if (required) {
            return problem.fail(where, std::string("\"") + key + "\" is missing");
        }
        out.clear();
        return true;
    }
    if (!found->is_string()) {
        return problem.fail(where, std::string("\"") + key + "\" must be text");
    }
    out = found->get<std::string>();
    return true;
}

// Accepts an easing either by name or by numeric code, and takes Linear when the key is absent.
// Anything that neither lookup recognises is an error and does not fall back to Linear.
bool readEasing(const Json& object, const char* key, ArmatureEasing& out, Problem& problem, const std::string& where)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        out = ArmatureEasing::Linear;
        return true;
    }
    if (found->is_string() && easingFromName(found->get<std::string>(), out)) {
        return true;
    }
    if (found->is_number_integer() && easingFromCode(found->get<int>(), out)) {
        return true;
    }
    return problem.fail(where, std::string("unknown easing in \"") + key + "\"");
}

// The defaults are the neutral element of applyDelta: 0 for position and rotation, which are
// added, and 1 for scale, which is multiplied. A key frame that names no field therefore leaves
// the bone in its rest transform.
bool readTransform(const Json& object, BoneTransform& out, Problem& problem, const std::string& where)
{
    return readNumber(object, "x", 0, out.x, problem, where) && readNumber(object, "y", 0, out.y, problem, where) &&
           readNumber(object, "rotation", 0, out.rotation, problem, where) &&
           readNumber(object, "scaleX", 1, out.scaleX, problem, where) &&
           readNumber(object, "scaleY", 1, out.scaleY, problem, where);
}

// Without a "color" key, out keeps whatever the caller's object already held.
bool readColor(const Json& object, Color4B& out, Problem& problem, const std::string& where)
{
    const auto found = object.find("color");
    if (found == object.end()) {
        return true;
    }
    if (!found->is_array() || (found->size() != 3 && found->size() != 4)) {
        return problem.fail(where, "\"color\" must be [r, g, b] or [r, g, b, a]");
    }
    // Alpha starts at 255, so a three-channel colour such as [255, 0, 0] comes out opaque.
    std::uint8_t channels[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i < found->size(); ++i) {
        const Json& channel = (*found)[i];
        // The range is tested on the wide type before narrowing to a byte; otherwise 256 would be
        // stored as 0.
        if (!channel.is_number_integer() || channel.get<long long>() < 0 || channel.get<long long>() > 255) {
            return problem.fail(where, "\"color\" channels must be whole numbers from 0 to 255");
        }
        channels[i] = static_cast<std::uint8_t>(channel.get<int>());
    }
    out = Color4B(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Appends one bone to the armature, and only once all its fields have passed. Its index is its
// position in the file's list, the number that parents and tracks refer to.
bool readBone(const Json& json, ArmatureData& armature, Problem& problem, const std::string& where)
{
    if (!json.is_object()) {
        return problem.fail(where, "a bone must be an object");
    }
    BoneData bone;
    std::string parentName;
    if (!readText(json, "name", bone.name, problem, where, true) ||
        !readText(json, "parent", parentName, problem, where, false) ||
        !readTransform(json, bone.rest, problem, where) ||
        !readInt(json, "z", 0, -100000, 100000, bone.zOrder, problem, where)) {
        return false;
    }
    const std::string here = where + " '" + bone.name + "'";
    if (bone.name.empty()) {
        return problem.fail(where, "a bone needs a name");
    }
    // Names must be unique because parents and movement tracks find their bone by name.
    if (armature.boneIndex(bone.name) >= 0) {
        return problem.fail(here, "bone name used twice");
    }
    if (!parentName.empty()) {
        // Only bones already appended can be found, so a parent index is always lower than the
        // child's own. That rules out cycles and a bone naming itself, and
        // boneTransformsToArmature depends on it to finish in one pass.
        bone.parent = armature.boneIndex(parentName);
        if (bone.parent < 0) {
            return problem.fail(here, "parent '" + parentName + "' is not listed before it");
        }
    }
    const auto displays = json.find("displays");
    if (displays != json.end()) {
        if (!displays->is_array() || displays->size() > 256) {
            return problem.fail(here, "\"displays\" must be a list of at most 256 entries");
        }
        for (const Json& entry : *displays) {
            ArmatureDisplayData display;
            // A plain string is short for an object with just "frame"; the offset then keeps its
            // default.
            if (entry.is_string()) {
                display.frameName = entry.get<std::string>();
            } else if (entry.is_object()) {
                if (!readText(entry, "frame", display.frameName, problem, here, false) ||
                    !readTransform(entry, display.offset, problem, here)) {
                    return false;
                }
            } else {
                return problem.fail(here, "a display must be a frame name or an object");
            }
            bone.displays.push_back(std::move(display));
        }
    }
    // Evaluates to -1 for a bone without displays, which makes -1 the only accepted "display"
    // value and also the default. With three displays the range is -1 to 2 and the default 0.
    const int lastDisplay = static_cast<int>(bone.displays.size()) - 1;
    if (!readInt(json, "display", lastDisplay >= 0 ? 0 : -1, -1, lastDisplay, bone.displayIndex, problem, here)) {
        return false;
    }
    armature.bones().push_back(std::move(bone));
    return true;
}

// Fills the track of one bone, sorted by frame with no frame repeated. The movement's duration and
// the bone's display list must be known beforehand, as they bound "frame" and "display".
bool readTrack(const Json& json, const BoneData& bone, int duration, std::vector<BoneKeyFrame>& out,
               Problem& problem, const std::string& where)
{
    if (!json.is_array() || json.size() > kMaxKeyFrames) {
        return problem.fail(where, "a bone's key frames must be a list of at most " +
                                       std::to_string(kMaxKeyFrames) + " entries");
    }
    const int lastDisplay = static_cast<int>(bone.displays.size()) - 1;
    for (const Json& entry : json) {
        if (!entry.is_object()) {
            return problem.fail(where, "a key frame must be an object");
        }
        BoneKeyFrame key;
        if (!readInt(entry, "frame", 0, 0, duration, key.frame, problem, where) ||
            !readTransform(entry, key.delta, problem, where) ||
            !readInt(entry, "display", kKeepDisplay, -1, lastDisplay, key.displayIndex, problem, where) ||
            !readColor(entry, key.color, problem, where) || !readEasing(entry, "tween", key.tween, problem, where)) {
            return false;
        }
        out.push_back(key);
    }
    // The file may list key frames in any order, but sampleMovement finds its place by binary
    // search and needs them ascending.
    std::stable_sort(out.begin(), out.end(),
                     [](const BoneKeyFrame& a, const BoneKeyFrame& b) { return a.frame < b.frame; });
    for (std::size_t i = 1; i < out.size(); ++i) {
        // Once sorted, equal frames are neighbours, so one pass finds them. Refusing them keeps
        // the gap between neighbours at 1 or more, and sampleMovement divides by that gap.
        if (out[i].frame == out[i - 1].frame) {
            return problem.fail(where, "two key frames at frame " + std::to_string(out[i].frame));
        }
    }
    return true;
}

// Reads one movement against the bones already in the armature. The duration comes first because
// it is the upper bound for the frames of both key frames and events.
bool readMovement(const Json& json, ArmatureData& armature, Problem& problem, const std::string& where)
{
    if (!json.is_object()) {
        return problem.fail(where, "a movement must be an object");
    }
    MovementData movement;
    if (!readText(json, "name", movement.name, problem, where, true)) {
        return false;
    }
    const std::string here = where + " '" + movement.name + "'";
    if (!readInt(json, "duration", 0, 0, kMaxFrame, movement.duration, problem, here) ||
        !readBool(json, "loop", false, movement.loop, problem, here) ||
        !readEasing(json, "easing", movement.easing, problem, here) ||
        !readInt(json, "blendIn", 0, 0, kMaxFrame, movement.blendIn, problem, here)) {
        return false;
    }
    // Hold is valid as the tween of a key frame but not as the easing of a whole movement;
    // ArmaturePlayback::play turns it down in the same way.
    if (movement.easing == ArmatureEasing::Hold) {
        return problem.fail(here, "a movement's easing cannot be \"none\"");
    }
    // One track per bone, in bone order, so a bone index also selects its track. Bones the
    // movement does not mention keep an empty track, which sampleMovement skips.
    movement.tracks.resize(armature.getBones().size());
    const auto tracks = json.find("bones");
    if (tracks != json.end()) {
        if (!tracks->is_object()) {
            return problem.fail(here, "\"bones\" must map bone names to key frames");
        }
        for (auto it = tracks->begin(); it != tracks->end(); ++it) {
            const int bone = armature.boneIndex(it.key());
            if (bone < 0) {
                return problem.fail(here, "no bone named '" + it.key() + "'");
            }
            if (!readTrack(it.value(), armature.getBones()[static_cast<std::size_t>(bone)], movement.duration,
                           movement.tracks[static_cast<std::size_t>(bone)], problem, here + " bone '" + it.key() + "'")) {
                return false;
            }
        }
    }
    const auto events = json.find("events");
    if (events != json.end()) {
        if (!events->is_array() || events->size() > kMaxKeyFrames) {
            return problem.fail(here, "\"events\" must be a list of at most " + std::to_string(kMaxKeyFrames) +
                                          " entries");
        }
        for (const Json& entry : *events) {
            FrameEventData event;
            if (!entry.is_object()) {
                return problem.fail(here, "an event must be an object");
            }
            if (!readInt(entry, "frame", 0, 0, movement.duration, event.frame, problem, here) ||
                !readText(entry, "name", event.name, problem, here, true)) {
                return false;
            }
            movement.events.push_back(std::move(event));
        }
        // The sort is stable so that events on the same frame keep their file order; playback
        // walks this list from front to back and reports them in that order.
        std::stable_sort(movement.events.begin(), movement.events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    }
    armature.movements().push_back(std::move(movement));
    return true;
}

// Builds one armature and appends it only when complete. "bones" must be present, though the list
// may be empty, while "movements" may be left out.
bool readArmature(const Json& json, float frameRate, std::vector<RefPtr<ArmatureData>>& out, Problem& problem)
{
    if (!json.is_object()) {
        return problem.fail("", "an armature must be an object");
    }
    std::string name;
    if (!readText(json, "name", name, problem, "armature", true)) {
        return false;
    }
    if (name.empty()) {
        return problem.fail("", "an armature needs a name");
    }
    const std::string where = "armature '" + name + "'";
    RefPtr<ArmatureData> armature(ArmatureData::create(name));
    armature->setFrameRate(frameRate);
    const auto bones = json.find("bones");
    if (bones == json.end() || !bones->is_array() || bones->size() > kMaxBones) {
        return problem.fail(where, "\"bones\" must be a list of at most " + std::to_string(kMaxBones) + " bones");
    }
    // All bones must be in place before the first movement is read, because readMovement sizes its
    // tracks by the bone count and looks bones up by name.
    for (const Json& bone : *bones) {
        if (!readBone(bone, *armature, problem, where + " bone")) {
            return false;
        }
    }
    const auto movements = json.find("movements");
    if (movements != json.end()) {
        if (!movements->is_array() || movements->size() > kMaxMovements) {
            return problem.fail(where, "\"movements\" must be a list of at most " + std::to_string(kMaxMovements) +
                                           " movements");
        }
        for (const Json& movement : *movements) {
            if (!readMovement(movement, *armature, problem, where + " movement")) {
                return false;
            }
        }
    }
    out.push_back(armature);
    return true;
}

bool readDescription(const Json& root, std::vector<RefPtr<ArmatureData>>& out, Problem& problem)
{
    if (!root.is_object()) {
        return problem.fail("", "the description must be a JSON object");
    }
    int version = 1;
    // The wide range lets version 2 reach the clearer "not supported" message below. A file
    // without "version" counts as version 1.
    if (!readInt(root, "version", 1, 1, 1000, version, problem, "")) {
        return false;
    }
    if (version != 1) {
        return problem.fail("", "version " + std::to_string(version) + " is not supported (only 1)");
    }
    float frameRate = 60;
    // One rate serves all armatures of the description. It must be above zero because playback
    // multiplies elapsed seconds by it to get frames.
    if (!readNumber(root, "frameRate", 60, frameRate, problem, "")) {
        return false;
    }
    if (frameRate <= 0 || frameRate > 1000) {
        return problem.fail("", "\"frameRate\" must be above 0 and at most 1000");
    }
    const auto armatures = root.find("armatures");
    if (armatures == root.end() || !armatures->is_array() || armatures->empty()) {
        return problem.fail("", "\"armatures\" must be a non-empty list");
    }
    std::set<std::string> names;
    for (const Json& armature : *armatures) {
        if (!readArmature(armature, frameRate, out, problem)) {
            return false;
        }
        // A successful readArmature has just appended its result, so back() is the armature read
        // in this round. A duplicate is already in the list when it is noticed, which does no harm
        // since parseDescription drops the list on failure.
        if (!names.insert(out.back()->getName()).second) {
            return problem.fail("", "armature name '" + out.back()->getName() + "' used twice");
        }
    }
    return true;
}

} // namespace

bool parseDescription(std::string_view json, const std::string& sourceName, std::vector<RefPtr<ArmatureData>>& out)
{
    // Collects into a separate list, so that a failure halfway leaves the caller's out untouched.
    std::vector<RefPtr<ArmatureData>> parsed;
    Problem problem;
    if (!nestingWithin(json, kMaxNesting)) {
        problem.fail("", "nested deeper than " + std::to_string(kMaxNesting) + " levels");
    } else {
        try {
            // The last argument turns exceptions off for syntax errors: the parser then returns a
            // discarded value, which is tested next.
            const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
            if (root.is_discarded()) {
                problem.fail("", "not valid JSON");
            } else {
                readDescription(root, parsed, problem);
            }
        } catch (const std::exception& e) {
            // Every access is type-checked first; this only keeps a surprise
            // from crossing the engine's API.
            problem.fail("", std::string("unreadable: ") + e.what());
        }
    }
    // The message alone decides success, and readDescription's result is ignored. Each reader that
    // returns false must therefore have gone through Problem::fail with a non-empty text.
    if (!problem.message.empty()) {
        logError("armature %s: %s", sourceName.c_str(), problem.message.c_str());
        return false;
    }
    // Appends, so armatures the caller already had in out stay in front.
    out.insert(out.end(), parsed.begin(), parsed.end());
    return true;
}

} // namespace armature
} // namespace engine
