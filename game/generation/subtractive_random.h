// `SubtractiveRandom`: the seeded generator every island is drawn from, Knuth's subtractive
// method in one exact variant, so that a seed gives the same numbers on every machine.
// A plain value; `RandomManager` owns the one in use.
#pragma once

#include <cstdint>

namespace twin {

class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int32_t seed);

    // The next integer sample, 0 to 2147483646.
    int32_t Next();
    // The next unit sample in [0, 1): Next() scaled in double precision.
    double Sample();

private:
    int32_t m_table[56];  // entry 0 is never used
    int m_read = 0;
    int m_second = 21;
};

}  // namespace twin
