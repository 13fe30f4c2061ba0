/*
 * Sets single components of a transform's position, local position and local scale by reading the
 * vector, changing one field and writing the whole vector back. Each method stands alone and keeps
 * no state between calls. SetLocalScale is the exception, as it overwrites all three components
 * without a read.
 */
#include "framework/TransformExtension.h"

void TransformExtension::SetX(platform::Transform& aTransform, float aX)
{
    // The local copy carries y and z through unchanged; the transform changes only when
    // SetPosition gets the copy back.
    platform::Vector3 position = aTransform.position();
    position.x = aX;
    aTransform.SetPosition(position);
}

void TransformExtension::SetY(platform::Transform& aTransform, float aY)
{
    platform::Vector3 position = aTransform.position();
    position.y = aY;
    aTransform.SetPosition(position);
}

void TransformExtension::SetZ(platform::Transform& aTransform, float aZ)
{
    platform::Vector3 position = aTransform.position();
    position.z = aZ;
    aTransform.SetPosition(position);
}

void TransformExtension::SetLocalX(platform::Transform& aTransform, float aX)
{
    // Reads and writes both use the local position here; mixing in position() would store y and z
    // from the other space.
    platform::Vector3 position = aTransform.localPosition();
    position.x = aX;
    aTransform.SetLocalPosition(position);
}

void TransformExtension::SetLocalY(platform::Transform& aTransform, float aY)
{
    platform::Vector3 position = aTransform.localPosition();
    position.y = aY;
    aTransform.SetLocalPosition(position);
}

void TransformExtension::SetLocalZ(platform::Transform& aTransform, float aZ)
{
    platform::Vector3 position = aTransform.localPosition();
    position.z = aZ;
    aTransform.SetLocalPosition(position);
}

// Makes the scale uniform, whatever the three components were before.
void TransformExtension::SetLocalScale(platform::Transform& aTransform, float aScale)
{
    aTransform.SetLocalScale(platform::Vector3(aScale, aScale, aScale));
}

void TransformExtension::SetLocalScaleX(platform::Transform& aTransform, float aX)
{
    // Starts from the current scale so that y and z survive: (1, 2, 3) with 4 gives (4, 2, 3).
    platform::Vector3 scale = aTransform.localScale();
    scale.x = aX;
    aTransform.SetLocalScale(scale);
}

void TransformExtension::SetLocalScaleY(platform::Transform& aTransform, float aY)
{
    platform::Vector3 scale = aTransform.localScale();
    scale.y = aY;
    aTransform.SetLocalScale(scale);
}

void TransformExtension::SetLocalScaleZ(platform::Transform& aTransform, float aZ)
{
    platform::Vector3 scale = aTransform.localScale();
    scale.z = aZ;
    aTransform.SetLocalScale(scale);
}
