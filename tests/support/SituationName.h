#pragma once

#include <cctype>
#include <string>

namespace glim::test {

/// A parameterised row's test name from the situation it stands for: "a blank is searched" becomes
/// "ABlankIsSearched" (GoogleTest allows letters, digits and underscores only).
inline std::string situationName(const char* situation) {
    std::string name;
    bool wordStart = true;
    for (const char* c = situation; *c; ++c) {
        const auto ch = static_cast<unsigned char>(*c);
        if (std::isalnum(ch)) {
            name += wordStart ? char(std::toupper(ch)) : char(ch);
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name;
}

/// Name generator for INSTANTIATE_TEST_SUITE_P over rows that carry a `situation`.
struct BySituation {
    template <typename Info> std::string operator()(const Info& info) const {
        return situationName(info.param.situation);
    }
};

} // namespace glim::test
