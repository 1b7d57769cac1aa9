// SPDX-License-Identifier: GPL-3.0-or-later
#include "Situation.h"

#include <cctype>

namespace glim::test {

// Each run of non-alphanumeric or non-ASCII bytes becomes a single "_". An underscore is added
// only before a later kept character, so there are none at the start or end. For example, "a cell,
// longer!" gives "a_cell_longer". An input with no kept characters gives "unnamed".
std::string testNameOf(const char* situation) {
    std::string name;
    bool gap = false;
    for (const char* p = situation; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool plain = c < 0x80 && (std::isalnum(c) != 0);
        if (plain) {
            if (gap && !name.empty())
                name += '_';
            name += char(c);
        }
        gap = !plain;
    }
    return name.empty() ? std::string("unnamed") : name;
}

} // namespace glim::test
