// A prop's parts are told apart by their names, written by hand in any case: a "diff" part is
// a variant of the differences, a "_ter" part takes the terrain's tint.
#pragma once

#include <string_view>

namespace twin {

// True when `fragment` occurs in `name`, ignoring ASCII case.
bool PartNameHas(std::string_view name, std::string_view fragment);

}  // namespace twin
