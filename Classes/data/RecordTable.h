#pragma once
// The dictionary a catalogue manager keeps its records in, keyed by text.
// Holds a reference to the dictionary, which holds one to each record.
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"

#include <string>
#include <vector>

template <class Record>
class RecordTable {
public:
    RecordTable() : _dic(engine::Dictionary::create()) {}

    void insert(Record* record, const std::string& key)
    {
        if (!record) {
            engine::logError("RecordTable: refused to store a null record under \"%s\"", key.c_str());
            return;
        }
        _dic->setObject(record, key);
    }

    Record* find(const std::string& key) const { return dynamic_cast<Record*>(_dic->objectForKey(key)); }
    Record* find(int id) const { return find(std::to_string(id)); }

    // Records in the dictionary's order.
    std::vector<Record*> records() const
    {
        std::vector<Record*> all;
        for (const auto& entry : *_dic) {
            if (auto* record = dynamic_cast<Record*>(entry.second)) {
                all.push_back(record);
            }
        }
        return all;
    }

    engine::Dictionary* dictionary() const { return _dic.get(); }
    // A null dictionary is replaced by an empty one so lookups stay safe.
    void setDictionary(engine::Dictionary* dic) { _dic.reset(dic ? dic : engine::Dictionary::create()); }
    void clear() { _dic->removeAllObjects(); }

private:
    engine::RefPtr<engine::Dictionary> _dic;
};
