// Shows or hides an object a screen holds by reference; a reference the view left unset, or whose object
// is gone, is skipped (views may leave out optional parts).
#pragma once

#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>

inline void SetActive(const platform::Ref<platform::GameObject>& aObject, bool aActive)
{
    if (platform::GameObject* object = aObject.Get())
        object->SetActive(aActive);
}
