/*
 * Builds an identifier's text from the caller's generator, so equal generator states give equal
 * identifiers.
 */
#include "engine/base/Random.h"

namespace Engine {

std::string NewGuid(Random& random) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            out += '-';
        } else if (i == 14) {
            out += '4';
        } else if (i == 19) {
            // Int excludes its upper bound, so the index is 8 to 11: '8', '9', 'a' or 'b'.
            out += hex[8 + random.Int(0, 4)];
        } else {
            out += hex[random.Int(0, 16)];
        }
    }
    return out;
}

} // namespace Engine
