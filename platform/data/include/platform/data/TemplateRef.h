// TemplateRef: an editor field that names a template (an object hierarchy authored once and copied into
// scenes: pen points, eggs, pooled effects, UI views).
//
// In files the value is the template's path under content/ without extension ("templates/egg",
// "resources/UI/GameOverView/GameOverView"), or null. A loaded template is shared by every field that
// names it and lives while any TemplateRef holds it. Instantiate (Instantiate.h) makes copies.
#pragma once

#include <memory>
#include <string>

namespace platform
{

class Template;
class GameObject;

class TemplateRef
{
public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<const Template> aTemplate) : _template(std::move(aTemplate)) {}

    const Template* Get() const { return _template.get(); }
    const Template* operator->() const { return _template.get(); }
    explicit operator bool() const { return _template != nullptr; }
    const std::shared_ptr<const Template>& Shared() const { return _template; }
    bool operator==(const TemplateRef&) const = default;

    // The template's root object (read its editor values without copying it); null when empty.
    const GameObject* Root() const;
    // The template's path, "" when empty.
    const std::string& Path() const;

private:
    std::shared_ptr<const Template> _template;
};

} // namespace platform
