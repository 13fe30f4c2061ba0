/*
 * Initialize caches the body, so Rigidbody() needs no lookup later.
 */
#include "actors/base/DynamicObject.h"

#include <platform/core/GameObject.h>
#include <platform/physics/Rigidbody.h>

void DynamicObject::Initialize()
{
    ActiveObject::Initialize();
    _rigidbody.Reset(GetComponent<platform::Rigidbody>());
}
