// AssetRef<T>: an editor field that names a preset (or a text resource) by path.
//
// In files the value is the asset's path under content/ without extension ("presets/pool",
// "resources/Velmora/BuildVersion"), or null. Loading resolves it through Resources; the loaded asset is
// shared by every field naming the same path. Copying a component copies the pointer, never the asset.
#pragma once

#include <platform/data/Preset.h>

#include <memory>
#include <string_view>
#include <typeindex>

namespace platform
{

// Type-erased access to one AssetRef field.
class AssetSlot
{
public:
    virtual std::shared_ptr<Preset> Get() const = 0;
    // False (and nothing changes) when aAsset is not of the field's type; null clears.
    virtual bool Set(std::shared_ptr<Preset> aAsset) = 0;
    virtual std::type_index Type() const = 0;

protected:
    ~AssetSlot() = default;
};

template <class T>
class AssetRef
{
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> aAsset) : _asset(std::move(aAsset)) {}

    T* Get() const { return _asset.get(); }
    T* operator->() const { return _asset.get(); }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    const std::shared_ptr<T>& Shared() const { return _asset; }
    bool operator==(const AssetRef&) const = default;

    class SlotAccess final : public AssetSlot
    {
    public:
        explicit SlotAccess(AssetRef& aRef) : _ref(aRef) {}
        std::shared_ptr<Preset> Get() const override { return _ref._asset; }
        bool Set(std::shared_ptr<Preset> aAsset) override
        {
            if (!aAsset)
            {
                _ref._asset.reset();
                return true;
            }
            auto typed = std::dynamic_pointer_cast<T>(aAsset);
            if (!typed)
                return false;
            _ref._asset = std::move(typed);
            return true;
        }
        std::type_index Type() const override { return typeid(T); }

    private:
        AssetRef& _ref;
    };
    // Used by FieldVisitor::Field.
    SlotAccess Slot() { return SlotAccess(*this); }

private:
    std::shared_ptr<T> _asset;
};

} // namespace platform
