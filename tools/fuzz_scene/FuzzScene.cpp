// libFuzzer entry: every input is a candidate scene file.
#include "SceneTarget.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    scenefuzz::LoadOne(std::string(reinterpret_cast<const char*>(aData), aSize));
    return 0;
}
