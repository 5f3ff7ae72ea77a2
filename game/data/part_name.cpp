/*
 * Searches a name for a fragment letter by letter, ignoring case.
 */
#include "game/data/part_name.h"

#include <algorithm>
#include <cctype>

namespace twin {

bool PartNameHas(std::string_view name, std::string_view fragment) {
    const auto sameLetter = [](char a, char b) {
        // tolower is undefined for negative char values, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    // An empty fragment matches even an empty name.
    return fragment.empty() || std::search(name.begin(), name.end(), fragment.begin(),
                                           fragment.end(), sameLetter) != name.end();
}

}  // namespace twin
