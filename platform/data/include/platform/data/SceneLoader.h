// Scene files: parsing and building their objects into a scene.
//
// A scene file (content/scenes/NAME.scene.json; format in content/README.md) is parsed into a
// SceneDocument, then built into a Scene inside one creation batch: every object and component is created
// and its editor fields set, references by path are resolved once every object of the file exists, and
// only then do the Awakes run (then the OnEnables). Starts follow on the next frame.
//
// Errors: text that is not JSON, or JSON that is not a scene document, fails the parse with one logged
// error naming the file (and the position). Inside a valid document an unknown component type, an unknown
// field, a value of the wrong kind, a missing template or a broken reference logs one error naming the
// file, the object path and the field, and only that component, field or object is skipped.
// SceneManager is the usual way in; these calls serve tools, tests and benchmarks. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform
{

class ContentLibrary;
class Scene;

class SceneDocument
{
public:
    ~SceneDocument();
    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;

    const std::string& FileName() const;
    // Number of object entries, template instances and children included.
    std::size_t ObjectCount() const;

    struct Impl;
    const Impl& impl() const { return *_impl; }
    explicit SceneDocument(std::unique_ptr<Impl> aImpl);

private:
    std::unique_ptr<Impl> _impl;
};

// Null (after a logged error naming aFileName) when aText is not a scene document; aError gets the text.
std::unique_ptr<SceneDocument> ParseSceneDocument(std::string_view aText, std::string_view aFileName,
                                                  std::string* aError = nullptr);

// Builds the document's objects into aScene (roots appended) in one creation batch. Returns the number of
// errors logged (0 for a clean file).
int BuildScene(const SceneDocument& aDocument, Scene& aScene, ContentLibrary& aLibrary);

// Parse and build in one call; false when the parse failed (nothing was created).
bool LoadSceneText(std::string_view aText, std::string_view aFileName, Scene& aScene, ContentLibrary& aLibrary,
                   int* aErrors = nullptr);

} // namespace platform
