// The headless world with a content folder of pooled templates, the pool types registered, a console that
// keeps every line (markup stripped) and a fresh pool list and root scenario per test.
#pragma once

#include "HeadlessWorld.h"
#include "TempDir.h"
#include <framework/A.h>
#include <framework/ZilEngine.h>
#include <framework/ZilPool.h>
#include <framework/ZilPoolLoader.h>

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

// Rides on the pooled templates so that typed gets and Has<T> have something to find.
class PoolProbe : public platform::Component
{
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// Sorts what the tested code logs, so that tests can compare exact texts and counts. Warnings get
// their own list, other kinds passed to Write land in Lines, and asserts arrive through a separate
// call.
class PoolConsole final : public ZilLogConsole
{
public:
    void Write(Kind aKind, std::string_view aLine, ZilLogContext) override
    {
        (aKind == Kind::Warning ? Warnings : Lines).emplace_back(aLine);
    }
    void Assert(std::string_view aLine, ZilLogContext) override { Asserts.emplace_back(aLine); }
    void Pause() override {}
    void Clear()
    {
        // All three lists go together, so a size check after Clear counts just what was logged
        // since then.
        Lines.clear();
        Warnings.clear();
        Asserts.clear();
    }

    std::vector<std::string> Lines;
    std::vector<std::string> Warnings;
    std::vector<std::string> Asserts;
};

class PoolFixture : public ::testing::Test, protected HeadlessWorld
{
protected:
    PoolFixture()
    {
        Write("build.json", R"({"scenes": []})");
        // Spark carries both components, so it can be pooled and also fetched as PoolProbe.
        Write("templates/Spark.json",
              R"({"name": "Spark", "components": [{"type": "ZilPoolable"}, {"type": "PoolProbe"}]})");
        // Another path but the same object name. Pools are named after the object, so this
        // template gives a second pool called Spark.
        Write("templates/SparkTwin.json", R"({"name": "Spark", "components": [{"type": "ZilPoolable"}]})");
        Write("templates/Puff.json", R"({"name": "Puff", "components": [{"type": "ZilPoolable"}]})");
        // It has no ZilPoolable, which makes it the template a pool cannot take instances from.
        Write("templates/Plain.json", R"({"name": "Plain", "components": [{"type": "PoolProbe"}]})");
        registry.Register<PoolProbe>("PoolProbe");
        RegisterPoolTypes(registry);
        LoadContent(root);
        // The pool list is static and outlives a test, so it is emptied here as well as in the
        // destructor.
        ZilPool::Clear();
        ZilEngine::SetScenario(&scenario);
        A::SetConsole(&console);
        A::stripHtmlTags = true;
    }
    ~PoolFixture() override
    {
        // The console and scenario are members of this fixture, so the static pointers to them
        // must be dropped before they are destroyed.
        A::stripHtmlTags = false;
        A::SetConsole(nullptr);
        ZilEngine::SetScenario(nullptr);
        ZilPool::Clear();
        // The engine comes from the base and would otherwise outlive this class's members. It goes
        // after the pool list, whose containers refer to its objects.
        engine.reset();
    }

    void Write(const std::string& aPath, const std::string& aText)
    {
        const std::filesystem::path file = root / aPath;
        // An ofstream creates a file but not its folders.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test loads it.
        std::ofstream(file) << aText;
    }

    ZilPoolPreset::Item Item(const std::string& aTemplate, int aInitialSize, bool aIsGrow = false,
                             bool aIsLimitCapacity = false, int aMaxCapacity = 0)
    {
        ZilPoolPreset::Item item;
        item.templateRef = library->LoadTemplate(aTemplate);
        item.initialSize = aInitialSize;
        item.isGrow = aIsGrow;
        item.isLimitCapacity = aIsLimitCapacity;
        item.maxCapacity = aMaxCapacity;
        return item;
    }

    TempDir temp;
    // Members are initialised in declaration order, so temp has to stay declared before root.
    std::filesystem::path root = temp.Path();
    ZilScenario scenario{"Systems"};
    PoolConsole console;
};
