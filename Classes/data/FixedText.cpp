#include "data/FixedText.h"

#include "engine/base/Log.h"

std::string fitToCapacity(const std::string& text, std::size_t capacity, const char* fieldName)
{
    const std::size_t limit = capacity > 0 ? capacity - 1 : 0;
    if (text.size() <= limit) {
        return text;
    }
    std::size_t cut = limit;
    // Back up over continuation bytes (10xxxxxx) so the cut lands on the
    // first byte of a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    engine::logError("%s: text of %zu bytes exceeds its capacity of %zu bytes; kept the first %zu",
                     fieldName, text.size(), capacity, cut);
    return text.substr(0, cut);
}
