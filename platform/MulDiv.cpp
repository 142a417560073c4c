/*
 * Scales an integer by a fraction, working on magnitudes and putting the sign back at the end.
 */
#include "platform/MulDiv.h"

#include <cstdint>
#include <limits>

namespace qg::platform {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    int64_t product = static_cast<int64_t>(a) * b;
    bool negative = (product < 0) != (c < 0);
    uint64_t num = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
    uint64_t den = c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
    // Adding half the divisor first rounds: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 gives -4.
    uint64_t q = (num + den / 2) / den;
    // A negative result may reach 2147483648, the magnitude of INT_MIN.
    if (q > static_cast<uint64_t>(std::numeric_limits<int>::max()) + (negative ? 1u : 0u))
        return -1;
    return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}

} // namespace qg::platform
