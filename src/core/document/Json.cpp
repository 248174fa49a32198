/*
 * Keeps whole numbers integral in stored JSON, leaving NaN, infinities, fractions and magnitudes
 * above 2^53 as floating values, and reads either kind back as a double.
 */
#include "document/Json.h"

#include <cmath>

namespace quillory {

Json jsonNumber(double value)
{
    constexpr double maxExact = 9007199254740992.0; // 2^53
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= maxExact)
        return Json(static_cast<std::int64_t>(value));
    return Json(value);
}

bool readJsonNumber(const Json& value, double& out)
{
    if (!value.is_number())
        return false;
    out = value.get<double>();
    return true;
}

} // namespace quillory
