// Marker components without fields: DrawPlane marks the drawing board of the path mode; DownEdge marks
// a level's lower edge for the editor (no code looks it up).
#pragma once

#include <platform/core/Behaviour.h>

class DrawPlane : public platform::Behaviour
{
};

class DownEdge : public platform::Behaviour
{
};
