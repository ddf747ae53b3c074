#pragma once
// The resource folder under inspection: reads each property list once,
// reporting a file that is missing or malformed, and answers the value
// questions every check asks (ids, numbers, texts, byte lengths).
#include "LintReport.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"

#include <map>
#include <set>
#include <string>

class ResourcePack {
public:
    ResourcePack(std::string root, LintReport& report);

    const std::string& root() const { return _root; }
    LintReport& report() { return _report; }
    std::string pathOf(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The file's bytes; false when it cannot be read.
    bool readBytes(const std::string& name, std::string& out) const;

    // The file's top-level dictionary, or null (reported once: missing,
    // malformed, or holding a scalar that is not written as <string>).
    const engine::Dictionary* catalogue(const std::string& name);

    // The ids of a catalogue's top-level keys; a key that is not the
    // canonical decimal text of an id is reported and left out.
    std::set<int> ids(const std::string& name);

    static bool isCanonicalId(const std::string& key);
    static const std::string& text(const engine::Dictionary* entry, const std::string& key);
    static int number(const engine::Dictionary* entry, const std::string& key);

private:

    std::string _root;
    LintReport& _report;
    std::map<std::string, engine::RefPtr<engine::Dictionary>> _loaded;
    std::set<std::string> _failed;
    std::set<std::string> _keysChecked;
};
