/*
 * Loads word lists through a preset of resource paths and hands out random entries from them. The
 * loader fetches the preset, turns each path it needs into a JSON array and keeps one generator
 * built from those arrays. A list that fails to load degrades to an empty one, so picks from it
 * give "" and callers need no error handling of their own. The cached generator and its full flag
 * are the only shared state.
 */
#include "shell/screens/names/NameGenerator.h"

#include "shell/screens/names/NameData.h"

#include <framework/A.h>
#include <framework/ZilRandom.h>
#include <platform/data/Resources.h>

namespace
{
constexpr const char* kSender = "[NameGenerator]";

std::shared_ptr<ZilJSONArray> Empty()
{
    return std::make_shared<ZilJSONArray>();
}

// root["content"]["names"] of one list; a missing or unreadable list is one error naming its path and
// comes out empty.
std::shared_ptr<ZilJSONArray> LoadList(const std::string& aPath)
{
    if (aPath.empty())
    {
        A::Error("`" + std::string(NameData::kPath) + "` names no list here; it stays empty", kSender);
        return Empty();
    }
    std::optional<std::string> bytes = platform::Resources::LoadText(aPath);
    if (!bytes)
    {
        A::Error("The name list `" + aPath + "` is missing; it stays empty", kSender);
        return Empty();
    }
    try
    {
        ZilJSONNode root = ZilJSON::LoadFromAsStream(*bytes);
        // A null root has to be turned away before the lookups dereference it; throwing sends it
        // to the same catch as a parse error, so both are logged with the path.
        if (ZilJSONItem::IsNull(root))
            throw ZilJSONException("no document");
        ZilJSONNode names = (*(*root)["content"])["names"];
        std::shared_ptr<ZilJSONArray> list = ZilJSONItem::IsNull(names) ? nullptr : names->AsArray();
        return list ? list : Empty();
    }
    catch (const ZilJSONException& aError)
    {
        A::Error("The name list `" + aPath + "` is broken (" + aError.what() + "); it stays empty", kSender);
        return Empty();
    }
}

std::shared_ptr<NameData> LoadData()
{
    std::shared_ptr<NameData> data = platform::Resources::Load<NameData>(NameData::kPath);
    if (!data)
        A::Error("The name lists `" + std::string(NameData::kPath) + "` are missing; names come out empty", kSender);
    return data;
}
} // namespace

// After this no list is null, which Pick and NameCount rely on when they dereference without a
// check.
NameGenerator::NameGenerator(std::shared_ptr<ZilJSONArray> aNames, std::shared_ptr<ZilJSONArray> aFirstNames,
                             std::shared_ptr<ZilJSONArray> aMiddleNames, std::shared_ptr<ZilJSONArray> aPlaces)
    : _names(aNames ? std::move(aNames) : Empty()), _firstNames(aFirstNames ? std::move(aFirstNames) : Empty()),
      _middleNames(aMiddleNames ? std::move(aMiddleNames) : Empty()), _places(aPlaces ? std::move(aPlaces) : Empty())
{
}

std::string NameGenerator::Pick(const std::shared_ptr<ZilJSONArray>& aList)
{
    const int count = aList->NumChildren();
    // With no entries the range below would be 0 to -1, so it must not be reached; with three it
    // is 0 to 2.
    if (count <= 0)
        return "";
    ZilJSONNode entry = aList->Item(ZilRandom::Range(0, count - 1));
    return entry ? entry->Value() : "";
}

std::string NameGenerator::GetName() const { return Pick(_names); }
std::string NameGenerator::GetFirstName() const { return Pick(_firstNames); }
std::string NameGenerator::GetMiddleName() const { return Pick(_middleNames); }
std::string NameGenerator::GetPlace() const { return Pick(_places); }
int NameGenerator::NameCount() const { return _names->NumChildren(); }

std::shared_ptr<NameGenerator> NameGeneratorLoader::GetLite()
{
    if (_generator)
        return _generator;
    std::shared_ptr<NameData> data = LoadData();
    // Without the preset the constructor gets null and makes an empty list. That result is cached
    // too, so later GetLite calls neither retry nor log again.
    _generator = std::make_shared<NameGenerator>(data ? LoadList(data->names) : nullptr);
    return _generator;
}

std::shared_ptr<NameGenerator> NameGeneratorLoader::GetFull()
{
    // A cached lite generator does not satisfy this call. It is replaced, not extended, so callers
    // already holding it keep the one with only the names list.
    if (!_generator || !_isFull)
    {
        std::shared_ptr<NameData> data = LoadData();
        if (data)
            _generator = std::make_shared<NameGenerator>(LoadList(data->names), LoadList(data->firstNames),
                                                         LoadList(data->middleNames), LoadList(data->places));
        else
            _generator = std::make_shared<NameGenerator>();
        _isFull = true;
    }
    return _generator;
}

void NameGeneratorLoader::Reset()
{
    // The two go together: a flag left true would make GetFull return a lite generator built after
    // the reset.
    _generator = nullptr;
    _isFull = false;
}
