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

bool ReadVector3(const Json& aValue, Vector3& aOut)
{
    if (!aValue.is_array() || aValue.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!aValue[i].is_number())
            return false;
    aOut = {aValue[0].get<float>(), aValue[1].get<float>(), aValue[2].get<float>()};
    return true;
}

bool ReadRotation(const Json& aValue, Quaternion& aOut)
{
    if (!aValue.is_array() || (aValue.size() != 3 && aValue.size() != 4))
        return false;
    for (const Json& v : aValue)
        if (!v.is_number())
            return false;
    if (aValue.size() == 3)
    {
        aOut = Euler(aValue[0].get<float>(), aValue[1].get<float>(), aValue[2].get<float>());
        return true;
    }
    // glm's constructor takes w first.
    Quaternion q(aValue[3].get<float>(), aValue[0].get<float>(), aValue[1].get<float>(), aValue[2].get<float>());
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
