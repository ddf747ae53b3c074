#pragma once
// File and resource rules shared by the game: where property lists are read
// from, the writable-copy rule for save files, stage and bullet resource
// names, text splitting, random numbers and the date text of login rewards.
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <ctime>
#include <string>
#include <vector>

class GameTool {
public:
    // Created on first request; creation seeds the random generator with the
    // current time in seconds, unless a host seeded it already.
    static GameTool* sharedGameTool();

    // Seeds the random generator for the whole run (a host's --seed, so that
    // a recorded session plays again the same); the later creation of the
    // tool then leaves it alone.
    static void seedRandomGenerator(long seed);

    // The property list at a resource name (through the search paths), or
    // null with a log line. The caller keeps it through the handle.
    engine::RefPtr<engine::Dictionary> getDataWithPlist(const std::string& name);

    // The save file `name` in the writable directory, made from the resource
    // file of that name (copied byte for byte) when it is not there yet. A
    // copy that exists but cannot be read is set aside under a ".bad" name
    // and replaced by the resource copy, so progress is never dropped
    // without a trace. Autoreleased; null when neither file can be read.
    engine::Dictionary* getWritableData(const std::string& name);

    // The writable directory followed by the name.
    static std::string writablePathFor(const std::string& name);

    // The base name of a stage's tile map and background ("stage2_3"), or
    // the empty text for a layer id without one.
    std::string getMapUrlWithMapLayerId(int layerId) const;

    // The bullet texture of a weapon; the type is not used.
    std::string getBulletUrlWithGunType(int gunId, int gunType) const;

    // The rectangle file[name][key] ("x", "y", "width", "height"); a zero
    // rectangle, logged, when the entry is missing.
    engine::Rect getPositionInImage(const std::string& file, const std::string& name,
                                    const std::string& key);

    // 0 for the value 30000, otherwise 1 or -1 by the flag.
    int getUserDirection(int value, bool flag) const;

    // The non-empty pieces of `text` between occurrences of `separator`, as
    // text objects (autoreleased array).
    static engine::Array* StringSplit(const char* text, char separator);
    // The same rule on strings: "a,,b," split at "," is a and b.
    static std::vector<std::string> splitStr(const std::string& text, const std::string& separator);

    // A value from low to high - 1 (lrand48). A range without values
    // (high <= low) is logged and gives low.
    int randomBetweenInt(int high, int low);
    // `count` distinct values from low to high - 1 as integer objects, in
    // drawing order (at least one). Asked for more values than the range
    // holds, it logs and returns the whole range in random order; an empty
    // range gives an empty array.
    engine::Array* randomBetweenArray(int high, int low, int count);

    // Today's local date as "%d-%02d-%02d" (2014-03-09).
    std::string get_data_now() const;
    static std::string formatDate(const std::tm& date);

    // The back key: asks the Java activity for the exit confirmation. When
    // the Java method cannot be found nothing happens.
    void andriodCallBackFunction();

private:
    GameTool();
};
