// What a card holds besides the name, the UID and the days: every other
// property as it was read, decoded to UTF-8, so that it is written back as
// it came. For the vCard reader and writer and their tests. Plain C++.
#pragma once

#include <string>
#include <vector>

#include "core/people.h"

namespace velumar::core {

struct VCardParam {
    std::string name;   // as written ("TYPE", "type")
    std::string value;  // as written, quotes and commas included
    friend bool operator==(const VCardParam&, const VCardParam&) = default;
};

struct VCardProperty {
    std::string group;  // "item1", or empty
    std::string name;   // as written ("TEL", "tel", "X-Whatever")
    // 2.1's bare parameters come as TYPE=...; ENCODING=QUOTED-PRINTABLE and
    // CHARSET are gone, the value being UTF-8 now.
    std::vector<VCardParam> params;
    std::string value;  // UTF-8, with its vCard escapes; no line breaks
    friend bool operator==(const VCardProperty&, const VCardProperty&) = default;
};

struct CardRest {
    std::vector<VCardProperty> properties;
    // The card's own N, written back while the name is the one read.
    bool hasN = false;
    VCardProperty n;
    std::string nameRead;
};

}  // namespace velumar::core
