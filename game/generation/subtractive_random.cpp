/*
 * Fills a table of 55 integers from the seed, then makes each sample by subtracting one entry from
 * another and writing the result back. The two read positions start 21 apart and circle the table
 * together.
 */
#include "game/generation/subtractive_random.h"

namespace twin {
namespace {

constexpr int32_t kBig = 2147483647;
constexpr int32_t kSeed = 161803398;

// Two's-complement wrap of an exact result, as 32-bit hardware arithmetic gives it.
int32_t Wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
    // INT32_MIN has no positive counterpart in 32 bits, so kBig stands in. A seed and its negative
    // give the same sequence.
    const int32_t s = seed == INT32_MIN ? kBig : (seed < 0 ? -seed : seed);
    int32_t m = Wrap(int64_t{kSeed} - s);
    m_table[0] = 0;
    m_table[55] = m;
    int32_t k = 1;
    for (int n = 1; n < 55; ++n) {
        // 21 and 55 share no factor, so x visits each slot from 1 to 54 once: 21, 42, 8 and so on.
        const int x = (21 * n) % 55;
        m_table[x] = k;
        k = Wrap(int64_t{m} - k);
        if (k < 0) k = Wrap(int64_t{k} + kBig);
        m = m_table[x];
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int n = 1; n < 56; ++n) {
            int32_t v = Wrap(int64_t{m_table[n]} - m_table[1 + (n + 30) % 55]);
            if (v < 0) v = Wrap(int64_t{v} + kBig);
            m_table[n] = v;
        }
    }
    m_read = 0;
    m_second = 21;
}

int32_t SubtractiveRandom::Next() {
    if (++m_read >= 56) m_read = 1;
    if (++m_second >= 56) m_second = 1;
    int32_t r = Wrap(int64_t{m_table[m_read]} - m_table[m_second]);
    // Lowering kBig by one keeps Sample below 1.
    if (r == kBig) --r;
    if (r < 0) r = Wrap(int64_t{r} + kBig);
    m_table[m_read] = r;
    return r;
}

double SubtractiveRandom::Sample() {
    return Next() * (1.0 / kBig);
}

}  // namespace twin
