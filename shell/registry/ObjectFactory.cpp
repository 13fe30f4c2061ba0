/*
 * Turns a resource path into a live object, reporting a failed load and a failed instantiation the
 * same way.
 */
#include "shell/registry/ObjectFactory.h"

#include <framework/A.h>
#include <platform/data/Instantiate.h>
#include <platform/data/Resources.h>

#include <string>

platform::GameObject* ObjectFactory::CreateObject(std::string_view aPath, platform::Transform* aParent)
{
    const platform::TemplateRef view = platform::Resources::LoadTemplate(aPath);
    // An empty template skips Instantiate, so both failures meet in the null test below.
    platform::GameObject* created = view ? platform::Instantiate(view, aParent, false) : nullptr;
    if (!created)
    {
        A::Error("ObjectFactory can't create `" + std::string(aPath) + "`: no such resource.", "[ObjectFactory]");
        A::Assert(true, "ObjectFactory can't create " + std::string(aPath), "[ObjectFactory]");
    }
    return created;
}

void ObjectFactory::ReportMissingComponent(std::string_view aPath)
{
    // The path is copied into a std::string because a string_view cannot be joined with + here.
    A::Error("ObjectFactory: `" + std::string(aPath) + "` has no component of the asked type.", "[ObjectFactory]");
}
