// Pictures loaded by path live as long as a scene uses them: a level's textures go once the next level
// has loaded, those the two share stay the same object, and a texture still held elsewhere is kept.
#include "TempDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Font.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace
{

void Write(const std::filesystem::path& aPath, const std::string& aText)
{
    std::filesystem::create_directories(aPath.parent_path());
    std::ofstream(aPath) << aText;
}

std::string SceneWithSprites(const std::vector<std::string>& aSprites)
{
    std::string objects;
    for (const std::string& sprite : aSprites)
    {
        objects += std::string(objects.empty() ? "" : ",") + R"({"name": ")" + sprite +
                   R"(", "components": [{"type": "SpriteRenderer", "fields": {"sprite": ")" + sprite + R"("}}]})";
    }
    return R"({"objects": [)" + objects + "]}";
}

class SceneTextures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path root = _dir.Path();
        for (const char* name : {"Sky", "Rock", "Egg", "Star"})
        {
            std::filesystem::create_directories(root / "resources");
            ASSERT_TRUE(Graphics::WritePng(root / "resources" / (std::string(name) + ".png"), 4, 4,
                                           std::vector<Color32>(16, Color32{200, 100, 50, 255})));
        }
        Write(root / "build.json", R"({"scenes": ["First", "Second"]})");
        Write(root / "scenes" / "First.scene.json", SceneWithSprites({"Sky", "Rock", "Star"}));
        Write(root / "scenes" / "Second.scene.json", SceneWithSprites({"Sky", "Egg"}));
        _oldRoot = Graphics::ContentRoot();
        Graphics::SetContentRoot(root);
        RegisterRenderComponents(_registry);
        ComponentRegistry::SetCurrent(&_registry);
        _library = std::make_unique<ContentLibrary>(root, _registry);
        ContentLibrary::SetCurrent(_library.get());
        _engine = std::make_unique<Engine>();
        Graphics::Install(*_engine);
        _scenes = _engine->AddModule(std::make_unique<SceneManager>(*_library));
    }

    void TearDown() override
    {
        _engine.reset();
        ContentLibrary::SetCurrent(nullptr);
        ComponentRegistry::SetCurrent(nullptr);
        Texture2D::UnloadUnused();
        Graphics::SetContentRoot(_oldRoot);
    }

    static std::shared_ptr<Texture2D> TextureOf(const std::string& aObject)
    {
        GameObject* object = GameObject::Find(aObject);
        auto* renderer = object != nullptr ? object->GetComponent<SpriteRenderer>() : nullptr;
        return renderer != nullptr && renderer->sprite ? renderer->sprite->texture() : nullptr;
    }

    // Unloads every loaded scene and loads aName as the game changes levels, frame by frame.
    void ChangeTo(const std::string& aName)
    {
        for (int i = _scenes->sceneCount() - 1; i >= 0; --i)
        {
            _scenes->UnloadSceneAsync(*_scenes->GetSceneAt(i));
        }
        AsyncOperationPtr load = _scenes->LoadSceneAsync(aName, LoadSceneMode::Additive);
        for (int frame = 0; frame < 20 && !load->isDone; ++frame)
        {
            _engine->RunFrame(1.0f / 60.0f);
        }
        ASSERT_TRUE(load->isDone && load->succeeded) << aName;
    }

    TempDir _dir;
    std::filesystem::path _oldRoot;
    ComponentRegistry _registry;
    std::unique_ptr<ContentLibrary> _library;
    std::unique_ptr<Engine> _engine;
    SceneManager* _scenes = nullptr;
};

TEST_F(SceneTextures, ALevelsPicturesGoWithItAndSharedOnesStay)
{
    ChangeTo("First");
    const std::shared_ptr<Texture2D> sky = TextureOf("Sky");
    ASSERT_TRUE(sky);
    const std::weak_ptr<Texture2D> rock = TextureOf("Rock");
    ASSERT_FALSE(rock.expired());
    // Held by a screen outside the scenes (a shop's picture, say): it must survive.
    const std::shared_ptr<Texture2D> star = TextureOf("Star");

    ChangeTo("Second");
    EXPECT_TRUE(rock.expired()) << "the first level's own picture is let go after the second loaded";
    EXPECT_EQ(TextureOf("Sky"), sky) << "a picture both levels use is not read again";
    EXPECT_EQ(Texture2D::Load("Star"), star) << "a texture held elsewhere stays cached";

    ChangeTo("First");
    ASSERT_TRUE(TextureOf("Rock")) << "a picture let go loads again when a level needs it";
    EXPECT_EQ(TextureOf("Rock")->width(), 4);
}

TEST(TextureCache, UnloadUnusedDropsOnlyWhatNobodyHolds)
{
    TempDir dir;
    const std::filesystem::path old = Graphics::ContentRoot();
    Graphics::SetContentRoot(dir.Path());
    std::filesystem::create_directories(dir.Path() / "resources");
    for (const char* name : {"Kept", "Dropped"})
    {
        ASSERT_TRUE(Graphics::WritePng(dir.Path() / "resources" / (std::string(name) + ".png"), 2, 2,
                                       std::vector<Color32>(4, Color32{1, 2, 3, 255})));
    }
    Texture2D::UnloadUnused(); // what earlier tests left
    const std::shared_ptr<Texture2D> kept = Texture2D::Load("Kept");
    std::weak_ptr<Texture2D> dropped = Texture2D::Load("Dropped");
    ASSERT_TRUE(kept);
    EXPECT_EQ(Texture2D::UnloadUnused(), 1u);
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(Texture2D::Load("Kept"), kept);
    EXPECT_EQ(Texture2D::UnloadUnused(), 0u);
    Graphics::SetContentRoot(old);
}

// A level's pictures are decoded at their first draw, not at the scene load, where the last level's
// pictures are still held: a load then never holds two levels' images at once. A broken file still gives one
// logged error, at the load when even its header is unreadable, else at the first use (drawn transparent).
TEST(TextureCache, AContentPictureIsDecodedAtItsFirstUse)
{
    TempDir dir;
    const std::filesystem::path old = Graphics::ContentRoot();
    Graphics::SetContentRoot(dir.Path());
    const std::filesystem::path resources = dir.Path() / "resources";
    std::filesystem::create_directories(resources);
    const std::vector<Color32> pixels = {{0, 0, 255, 255}, {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}};
    ASSERT_TRUE(Graphics::WritePng(resources / "Whole.png", 2, 2, pixels));
    std::string bytes;
    {
        std::ifstream in(resources / "Whole.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The signature and the size header, then nothing.
    std::ofstream(resources / "Cut.png", std::ios::binary) << bytes.substr(0, 33);
    Write(resources / "Text.png", "not a picture");
    Texture2D::UnloadUnused();

    const std::shared_ptr<Texture2D> whole = Texture2D::Load("Whole");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width(), 2);
    EXPECT_EQ(whole->height(), 2);
    EXPECT_FALSE(whole->HoldsPixels()) << "decoded at the load";
    EXPECT_EQ(whole->Pixels(), pixels);

    {
        LogCapture log(LogLevel::Error);
        EXPECT_FALSE(Texture2D::Load("Text"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    LogCapture log(LogLevel::Error);
    const std::shared_ptr<Texture2D> cut = Texture2D::Load("Cut");
    ASSERT_TRUE(cut) << "its header is whole";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(cut->Pixels(), std::vector<Color32>(4, Color32{0, 0, 0, 0}));
    EXPECT_EQ(cut->GetPixel(1, 1), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one error, and no new try at each use";
    Texture2D::UnloadUnused();
    Graphics::SetContentRoot(old);
}

// Material presets stay cached for the run; their pictures must not: one not drawn since the scene load
// before lets its texture go (and loads it again when drawn), while a texture set in code stays.
TEST(TextureCache, AMaterialNotDrawnSinceTheLastSceneLoadLetsItsPictureGo)
{
    TempDir dir;
    const std::filesystem::path old = Graphics::ContentRoot();
    Graphics::SetContentRoot(dir.Path());
    std::filesystem::create_directories(dir.Path() / "resources");
    ASSERT_TRUE(Graphics::WritePng(dir.Path() / "resources" / "Wood.png", 2, 2,
                                   std::vector<Color32>(4, Color32{90, 60, 30, 255})));
    Texture2D::UnloadUnused();
    Material::ReleaseUnusedTextures(); // what earlier tests left

    Material wood;
    wood.texturePath = "Wood";
    const std::weak_ptr<Texture2D> first = wood.Texture();
    ASSERT_FALSE(first.expired());
    Material own;
    const auto set = std::make_shared<Texture2D>(1, 1);
    own.SetTexture(set);
    const Material copy(wood);

    Material::ReleaseUnusedTextures(); // drawn in the period that ends here
    Texture2D::UnloadUnused();
    EXPECT_FALSE(first.expired()) << "a material drawn in the level just ended keeps its picture";
    Material::ReleaseUnusedTextures();
    Texture2D::UnloadUnused();
    EXPECT_TRUE(first.expired()) << "not drawn for a whole level: its picture goes";
    EXPECT_EQ(own.Texture(), set);
    ASSERT_TRUE(wood.Texture());
    EXPECT_EQ(wood.Texture()->GetPixel(1, 1), (Color32{90, 60, 30, 255})) << "drawn again, it loads again";
    EXPECT_EQ(copy.Texture(), wood.Texture()) << "a copy loads the same cached picture";

    Texture2D::UnloadUnused();
    Graphics::SetContentRoot(old);
}

// A text stays cached while it is drawn between scene loads, and goes once a scene load passes without it.
TEST(TextCache, TextsNotDrawnSinceTheLastSceneLoadGo)
{
    const std::shared_ptr<Font> font = Font::Default(20);
    ASSERT_TRUE(font);
    const std::shared_ptr<Texture2D> score = font->RenderText("Score 10");
    std::weak_ptr<Texture2D> title = font->RenderText("Level 3");
    ASSERT_TRUE(score && !title.expired());
    Font::ReleaseUnusedTexts(); // both were drawn in the period that ends here
    EXPECT_FALSE(title.expired());

    EXPECT_EQ(font->RenderText("Score 10"), score) << "drawn again: the cached texture";
    Font::ReleaseUnusedTexts();
    EXPECT_TRUE(title.expired()) << "not drawn since the last scene load";
    EXPECT_EQ(font->RenderText("Score 10"), score);
    EXPECT_EQ(font->RenderText("Level 3")->name(), "Level 3") << "drawn anew when it is shown again";
}

// A font size only a past scene drew is closed once nobody holds it; one that drew since stays.
TEST(TextCache, FontsThatDrewNothingSinceTheLastSceneLoadClose)
{
    std::weak_ptr<Font> effect = Font::Default(77);
    ASSERT_FALSE(effect.expired());
    ASSERT_TRUE(effect.lock()->RenderText("+5"));
    const std::shared_ptr<Font> held = Font::Default(78);
    std::weak_ptr<Font> hud = Font::Default(79);
    Font::ReleaseUnusedFonts(); // as a scene load does
    Font::ReleaseUnusedTexts();
    EXPECT_FALSE(effect.expired()) << "it drew in the period that ends here";

    ASSERT_FALSE(hud.expired());
    ASSERT_TRUE(hud.lock()->RenderText("Score"));
    EXPECT_GE(Font::ReleaseUnusedFonts(), 1u);
    Font::ReleaseUnusedTexts();
    EXPECT_TRUE(effect.expired()) << "it drew nothing since the last scene load";
    EXPECT_FALSE(hud.expired());
    EXPECT_EQ(Font::Default(78), held) << "held: it stays open";
    EXPECT_EQ(Font::Default(77)->RenderText("+5")->name(), "+5") << "opened again when drawn again";
}

// A score counting up makes a new text each frame: past the byte bound the least recently drawn texts of
// every font go, while a text someone still holds (this frame's draw) stays.
TEST(TextCache, PastTheByteBoundTheLeastRecentlyDrawnTextsOfAnyFontGo)
{
    Font::ReleaseUnusedTexts();
    Font::ReleaseUnusedTexts(); // what earlier tests left
    const std::shared_ptr<Font> big = Font::Default(100);
    const std::shared_ptr<Font> small = Font::Default(20);
    ASSERT_TRUE(big && small);
    std::weak_ptr<Texture2D> menu = small->RenderText("MENU");
    const std::shared_ptr<Texture2D> held = big->RenderText("BEST");
    std::weak_ptr<Texture2D> first = big->RenderText("0");
    std::weak_ptr<Texture2D> last;
    for (int score = 1; score <= 200; ++score)
    {
        last = big->RenderText(std::to_string(score));
        ASSERT_FALSE(last.expired());
        ASSERT_LE(Font::KeptTextBytes(), Font::kKeptTextBytes) << "at " << score;
    }
    EXPECT_TRUE(menu.expired()) << "the oldest text of another font";
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(last.expired());
    EXPECT_EQ(big->RenderText("BEST"), held) << "held: it stays cached";
    EXPECT_EQ(big->RenderText("200"), last.lock()) << "the newest: still cached";
    EXPECT_GT(Font::KeptTextBytes(), Font::kKeptTextBytes / 2);
}

} // namespace
