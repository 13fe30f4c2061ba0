// Private visitors over editor fields: JSON in (two passes), JSON out, copy through a tape, describe.
#pragma once

#include <platform/data/AssetRef.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/CallbackList.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/TemplateRef.h>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::data
{

using Json = nlohmann::json;

// Nesting allowed inside one field (lists of records of lists ...), so hostile files cannot recurse deep.
constexpr int kMaxFieldDepth = 32;

// Where a field lives, for error lines.
struct FieldSite
{
    std::string_view file;
    std::string_view objectPath;
    std::string_view component;
};

// Services the reader needs from the loader; each returns false with aError set when it cannot resolve.
class ReadEnvironment
{
public:
    virtual bool ReadReference(const Json& aValue, ReferenceSlot& aSlot, std::string& aError) = 0;
    virtual bool ReadObject(const Json& aValue, Ref<GameObject>& aObject, std::string& aError) = 0;
    virtual bool ReadTemplate(const Json& aValue, TemplateRef& aTemplate, std::string& aError) = 0;
    virtual bool ReadAsset(const Json& aValue, AssetSlot& aSlot, std::string& aError) = 0;
    // Layer index 0..31 of a layer name; false when no layer has that name.
    virtual bool LayerByName(std::string_view aName, int& aLayer) = 0;

protected:
    ~ReadEnvironment() = default;
};

enum class ReadPass
{
    Values,     // everything but in-file references and callback lists; reports unknown keys
    References, // only references and callback lists, after every object of the file exists
};

// Reads one "fields" object into a component or record. Logs one error per bad field and leaves that
// field as it was. Returns the number of errors through Errors().
class JsonFieldReader final : public FieldVisitor
{
public:
    JsonFieldReader(const Json& aFields, ReadPass aPass, ReadEnvironment& aEnv, const FieldSite& aSite,
                    std::string aPrefix = {}, int aDepth = 0);

    // Logs every key of the fields object that no Field call named (Values pass only).
    void ReportUnknownKeys();
    int Errors() const { return _errors; }

    void Field(std::string_view aName, bool& aValue) override;
    void Field(std::string_view aName, int& aValue) override;
    void Field(std::string_view aName, std::uint32_t& aValue) override;
    void Field(std::string_view aName, std::int64_t& aValue) override;
    void Field(std::string_view aName, float& aValue) override;
    void Field(std::string_view aName, double& aValue) override;
    void Field(std::string_view aName, std::string& aValue) override;
    void Field(std::string_view aName, Vector2& aValue) override;
    void Field(std::string_view aName, Vector3& aValue) override;
    void Field(std::string_view aName, Vector4& aValue) override;
    void Field(std::string_view aName, Vector2Int& aValue) override;
    void Field(std::string_view aName, Vector3Int& aValue) override;
    void Field(std::string_view aName, Quaternion& aValue) override;
    void Field(std::string_view aName, Color& aValue) override;
    void Field(std::string_view aName, Color32& aValue) override;
    void Field(std::string_view aName, TemplateRef& aValue) override;
    void Field(std::string_view aName, CallbackList& aValue) override;
    void Mask(std::string_view aName, std::uint32_t& aBits) override;
    void Enum(std::string_view aName, std::int64_t& aValue, const EnumTable& aNames) override;
    void List(std::string_view aName, ListAccess& aList) override;
    void Record(std::string_view aName, RecordAccess& aRecord) override;
    void Reference(std::string_view aName, ReferenceSlot& aSlot) override;
    void Asset(std::string_view aName, AssetSlot& aSlot) override;
    using FieldVisitor::Field;
    using FieldVisitor::Mask;

private:
    const Json* Lookup(std::string_view aName, bool aThisPass);
    // The field's dotted path below the component ("[i]" for a list element), for errors and nested readers.
    std::string FieldPath(std::string_view aName) const;
    // False, with an error in the Values pass, when a nested list or record would go past kMaxFieldDepth.
    bool WithinDepth(std::string_view aName);
    // A field the environment resolves (templates, references, assets), read in aPass only.
    template <class T>
    void ReadThroughEnvironment(std::string_view aName, ReadPass aPass,
                                bool (ReadEnvironment::*aRead)(const Json&, T&, std::string&), T& aOut);
    void Error(std::string_view aName, std::string_view aMessage);
    template <class T>
    bool Integer(std::string_view aName, const Json& aValue, T& aOut);
    template <class V>
    bool Floats(std::string_view aName, const Json& aValue, V& aOut, int aCount);

    const Json& _fields;
    ReadPass _pass;
    ReadEnvironment& _env;
    FieldSite _site;
    std::string _prefix;
    int _depth;
    int _errors = 0;
    // Set while a list element is visited (elements have empty names).
    const Json* _element = nullptr;
    std::string _elementName;
    std::vector<std::string> _seen;
};

// Services the writer needs: paths of referenced objects and components.
class WriteEnvironment
{
public:
    // The path of aObject as the loader reads it back, or null JSON when it cannot be named.
    virtual Json PathOf(const GameObject* aObject) = 0;

protected:
    ~WriteEnvironment() = default;
};

// Writes a component's or record's fields as a JSON object (the dump and the scene-file form).
class JsonFieldWriter final : public FieldVisitor
{
public:
    explicit JsonFieldWriter(WriteEnvironment& aEnv, int aDepth = 0) : _env(aEnv), _depth(aDepth) {}
    Json Take() { return std::move(_out); }

    void Field(std::string_view aName, bool& aValue) override;
    void Field(std::string_view aName, int& aValue) override;
    void Field(std::string_view aName, std::uint32_t& aValue) override;
    void Field(std::string_view aName, std::int64_t& aValue) override;
    void Field(std::string_view aName, float& aValue) override;
    void Field(std::string_view aName, double& aValue) override;
    void Field(std::string_view aName, std::string& aValue) override;
    void Field(std::string_view aName, Vector2& aValue) override;
    void Field(std::string_view aName, Vector3& aValue) override;
    void Field(std::string_view aName, Vector4& aValue) override;
    void Field(std::string_view aName, Vector2Int& aValue) override;
    void Field(std::string_view aName, Vector3Int& aValue) override;
    void Field(std::string_view aName, Quaternion& aValue) override;
    void Field(std::string_view aName, Color& aValue) override;
    void Field(std::string_view aName, Color32& aValue) override;
    void Field(std::string_view aName, TemplateRef& aValue) override;
    void Field(std::string_view aName, CallbackList& aValue) override;
    void Mask(std::string_view aName, std::uint32_t& aBits) override;
    void Enum(std::string_view aName, std::int64_t& aValue, const EnumTable& aNames) override;
    void List(std::string_view aName, ListAccess& aList) override;
    void Record(std::string_view aName, RecordAccess& aRecord) override;
    void Reference(std::string_view aName, ReferenceSlot& aSlot) override;
    void Asset(std::string_view aName, AssetSlot& aSlot) override;
    using FieldVisitor::Field;
    using FieldVisitor::Mask;

private:
    void Put(std::string_view aName, Json aValue);

    WriteEnvironment& _env;
    int _depth;
    Json _out = Json::object();
    bool _inList = false;
};

// Maps references of the original to the copy during Instantiate; returns the argument when the target
// lies outside the copied hierarchy.
class ReferenceMap
{
public:
    virtual GameObject* MapObject(GameObject* aObject) const = 0;
    virtual Component* MapComponent(Component* aComponent) const = 0;

protected:
    ~ReferenceMap() = default;
};

// Copies editor fields from one instance to another of the same type: Record() visits the source and
// keeps every value on a tape, Play() visits the target and assigns them in the same order, remapping
// references. The tape is reused across components to keep copying cheap.
class FieldTape
{
public:
    struct RefValue
    {
        GameObject* object;
        Component* component;
    };
    using Value = std::variant<bool, int, std::uint32_t, std::int64_t, float, double, std::string, Vector2,
                               Vector3, Vector4, Vector2Int, Vector3Int, Quaternion, Color, Color32, TemplateRef,
                               CallbackList, RefValue, std::shared_ptr<Preset>, std::size_t>;

    void Clear() { _values.clear(); }
    void Record(Component& aSource);
    // Returns false when the target visited a different sequence of fields (a VisitFields that depends on
    // state); the fields assigned up to the mismatch stay.
    bool Play(Component& aTarget, const ReferenceMap& aMap);

    std::vector<Value>& Values() { return _values; }

private:
    std::vector<Value> _values;
};

// The field names and kinds of one instance.
std::vector<FieldInfo> DescribeFields(Component& aComponent);

// A parser message cut to a readable length (it may quote a whole hostile token).
std::string ShortError(std::string_view aMessage);

// A bad value for an error line, without recursing: a scalar as written (cut to a readable length), a
// container by its kind and size (a hostile file may nest one 10^5 deep).
std::string DescribeValue(const Json& aValue);

// A JSON number that fits a float (finite, within float's range) into aOut; false otherwise, aOut unchanged.
// Converting a larger double to float is undefined, so the range is checked on the double.
bool ReadFloat(const Json& aValue, float& aOut);

// Reads [x, y, z] (Euler degrees, the core's Euler) or [x, y, z, w]; false when aValue is neither.
bool ReadRotation(const Json& aValue, Quaternion& aOut);
bool ReadVector3(const Json& aValue, Vector3& aOut);
Json WriteVector3(const Vector3& aValue);
Json WriteQuaternion(const Quaternion& aValue);

} // namespace platform::data
