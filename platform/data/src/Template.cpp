/*
 * Ties an object tree to its Template, which destroys the root if it still exists; an unset
 * TemplateRef gives a null root and an empty path.
 */
#include <platform/core/GameObject.h>
#include <platform/data/Template.h>

namespace platform
{

Template::Template(std::string aPath, GameObject* aRoot, bool aRootActive)
    : _path(std::move(aPath)), _root(aRoot), _rootActive(aRootActive)
{
}

Template::~Template()
{
    if (GameObject* root = _root.Get())
        Object::Destroy(root);
}

const GameObject* TemplateRef::Root() const
{
    return _template ? _template->Root() : nullptr;
}

const std::string& TemplateRef::Path() const
{
    // Static because the path is returned by reference.
    static const std::string kEmpty;
    return _template ? _template->Path() : kEmpty;
}

} // namespace platform
