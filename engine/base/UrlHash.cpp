#include "base/UrlHash.h"

#include <cstddef>

namespace eng {

namespace {

constexpr uint32_t valueOf(char c) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c))); }

}  // namespace

uint32_t urlHash(std::string_view bytes, uint32_t before) {
    // Four bytes a step: h * 33^4 + b0 * 33^3 + b1 * 33^2 + b2 * 33 + b3 is
    // four single steps in 32-bit arithmetic, with the products independent
    // of each other instead of each waiting for the one before.
    constexpr uint32_t k1 = 33, k2 = k1 * k1, k3 = k2 * k1, k4 = k3 * k1;
    uint32_t h = before;
    size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4)
        h = h * k4 + valueOf(bytes[i]) * k3 + valueOf(bytes[i + 1]) * k2 + valueOf(bytes[i + 2]) * k1 +
            valueOf(bytes[i + 3]);
    for (; i < bytes.size(); ++i) h = h * k1 + valueOf(bytes[i]);
    return h;
}

}  // namespace eng
