#include "FieldIO.h"

#include <platform/core/Component.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Math.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/Template.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

// What the field reader, writer and tape share: short parser messages and the vector and rotation forms.
// The visitors themselves: FieldReader.cpp, FieldWriter.cpp, FieldTape.cpp.

namespace platform::data
{

std::string ShortError(std::string_view aMessage)
{
    constexpr std::size_t kLimit = 200;
    if (aMessage.size() <= kLimit)
        return std::string(aMessage);
    return std::string(aMessage.substr(0, kLimit)) + "...";
}

std::string DescribeValue(const Json& aValue)
{
    if (aValue.is_array())
        return "an array of " + std::to_string(aValue.size());
    if (aValue.is_object())
        return "an object of " + std::to_string(aValue.size()) + " keys";
    return ShortError(aValue.dump(-1, ' ', false, Json::error_handler_t::replace));
}

bool ReadFloat(const Json& aValue, float& aOut)
{
    if (!aValue.is_number())
        return false;
    const double d = aValue.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    aOut = static_cast<float>(d);
    return true;
}

namespace
{
// aCount floats of an array into aOut; false when any is not a number that fits a float.
bool ReadFloats(const Json& aValue, float* aOut, std::size_t aCount)
{
    for (std::size_t i = 0; i < aCount; ++i)
        if (!ReadFloat(aValue[i], aOut[i]))
            return false;
    return true;
}
} // namespace

bool ReadVector3(const Json& aValue, Vector3& aOut)
{
    if (!aValue.is_array() || aValue.size() != 3)
        return false;
    float v[3];
    if (!ReadFloats(aValue, v, 3))
        return false;
    aOut = {v[0], v[1], v[2]};
    return true;
}

bool ReadRotation(const Json& aValue, Quaternion& aOut)
{
    if (!aValue.is_array() || (aValue.size() != 3 && aValue.size() != 4))
        return false;
    float v[4];
    if (!ReadFloats(aValue, v, aValue.size()))
        return false;
    if (aValue.size() == 3)
    {
        aOut = Euler(v[0], v[1], v[2]);
        return true;
    }
    // glm's constructor takes w first.
    Quaternion q(v[3], v[0], v[1], v[2]);
    const float length = glm::length(q);
    if (!(length > 1e-6f) || !std::isfinite(length))
        return false;
    // Written quaternions read back bit-exact; only visibly unnormalised ones are fixed up.
    aOut = std::abs(length - 1.0f) > 1e-5f ? q / length : q;
    return true;
}

Json WriteVector3(const Vector3& aValue)
{
    return Json::array({aValue.x, aValue.y, aValue.z});
}

Json WriteQuaternion(const Quaternion& aValue)
{
    return Json::array({aValue.x, aValue.y, aValue.z, aValue.w});
}

} // namespace platform::data
