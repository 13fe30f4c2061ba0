/*
 * Draws small scenes offscreen and reads pixels back to check sprites, lines, particles and long
 * runs of one mesh; other tests look only at component state such as visibility, materials and
 * particle counts. Most tests build a scene with the fixture's helpers, step the engine when
 * something must move, render a frame and then sample colours at projected world points. Particles
 * advance with engine frames or a direct Simulate call. The plain TEST cases make their own
 * engine, since they must also work with no graphics device.
 */
#include "RenderFixture.h"

#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace render_test;

namespace
{

// Keeps the callbacks in order, so comparing the whole list also catches a callback sent twice.
class VisibilityRecorder : public Behaviour
{
public:
    std::vector<std::string> calls;
    void OnBecameVisible() override { calls.push_back("visible"); }
    void OnBecameInvisible() override { calls.push_back("invisible"); }
};

} // namespace

class Renderers : public RenderFixture
{
};

TEST_F(Renderers, SpritesAndLinesDrawTheirColours)
{
    Camera& camera = AddCamera();
    GameObject* area = GameObject::Create("Area");
    area->transform().SetPosition({-1.5f, 2, 0});
    auto* sprite = area->AddComponent<SpriteRenderer>();
    sprite->size = {2, 1};
    sprite->color = Color(1, 0, 1, 1);
    const Bounds b = sprite->bounds();
    // With no picture set, the size alone decides the bounds: 2 x 1 around (-1.5, 2) spans y from
    // 1.5 to 2.5, which leaves the sample at 2.8 outside.
    EXPECT_NEAR(b.size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-5f);

    GameObject* pen = GameObject::Create("Line");
    auto* line = pen->AddComponent<LineRenderer>();
    // The first stretch is level at y = -2. With a width of 0.3 it covers -2.15 to -1.85, so the
    // sample at -2.4 falls beside it.
    line->SetPositions({{-3, -2, 0}, {0, -2, 0}, {3, -1, 0}});
    line->SetWidth(0.3f);
    line->startColor = line->endColor = Color(0, 1, 1, 1);

    Graphics::RenderFrame();
    EXPECT_LE(ColorDistance(PixelAt(camera, {-1.5f, 2, 0}), Color32{255, 0, 255, 255}), 3);
    EXPECT_LE(ColorDistance(PixelAt(camera, {-1.5f, 2.8f, 0}), kBackground32), 3) << "outside the sprite";
    EXPECT_LE(ColorDistance(PixelAt(camera, {-1.5f, -2, 0}), Color32{0, 255, 255, 255}), 3);
    EXPECT_LE(ColorDistance(PixelAt(camera, {-1.5f, -2.4f, 0}), kBackground32), 3) << "beside the line";

    // A see-through sprite blends with what is behind it.
    sprite->color = Color(1, 0, 1, 0.5f);
    Graphics::RenderFrame();
    const Color32 blended = PixelAt(camera, {-1.5f, 2, 0});
    // Half the sprite plus half the background: red is (255 + 26) / 2 = 140 and green (0 + 51) / 2
    // = 25.
    EXPECT_NEAR(blended.r, (255 + 26) / 2, 3);
    EXPECT_NEAR(blended.g, 51 / 2, 3);
}

TEST_F(Renderers, TexturedSpritesShowTheirTextureTheRightWayRound)
{
    Camera& camera = AddCamera();
    // 2 x 2 texels, rows bottom to top: red, green below; blue, white above.
    auto texture = std::make_shared<Texture2D>(2, 2);
    // Without point filtering neighbouring texels would blend, and the samples would not be pure
    // colours.
    texture->filterMode = FilterMode::Point;
    texture->SetPixels({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    GameObject* go = GameObject::Create("Picture");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Create(texture, 0.5f); // 2 texels at 0.5 per unit: 4 x 4 world units
    struct Case
    {
        bool flipX, flipY;
        Color32 bottomLeft, bottomRight, topLeft;
    };
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    // Flipping in x swaps left and right, so green moves to the bottom left; flipping in y swaps
    // the rows, so blue does.
    const Case cases[] = {
        {false, false, red, green, blue},
        {true, false, green, red, white},
        {false, true, blue, white, red},
    };
    for (const Case& c : cases)
    {
        sprite->flipX = c.flipX;
        sprite->flipY = c.flipY;
        Graphics::RenderFrame();
        // Each texel covers 2 x 2 units, so the points one unit from the origin on both axes are
        // texel centres, far from any edge.
        EXPECT_LE(ColorDistance(PixelAt(camera, {-1, -1, 0}), c.bottomLeft), 3) << c.flipX << c.flipY;
        EXPECT_LE(ColorDistance(PixelAt(camera, {1, -1, 0}), c.bottomRight), 3) << c.flipX << c.flipY;
        EXPECT_LE(ColorDistance(PixelAt(camera, {-1, 1, 0}), c.topLeft), 3) << c.flipX << c.flipY;
    }
}

TEST_F(Renderers, ParticleBurstIsSeenAndAShakenViewMovesThePicture)
{
    Camera& camera = AddCamera();
    GameObject* go = GameObject::Create("Splash");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startColor = Color(1, 1, 0, 1);
    ps->main.startSpeed = 1.0f;
    ps->main.startSize = 0.6f;
    ps->emission.burstCount = 30;
    // In 0.2 s at speed 1 a particle travels about 0.2 units, so the burst is still close around
    // the emitter.
    _engine->RunFrames(10, 0.02f);
    Graphics::RenderFrame();
    // Counts yellow pixels in a 25 x 25 square. The limits keep out the background, whose red and
    // green are low and whose blue is 153.
    auto yellowAround = [&](const Vector3& c) {
        int n = 0;
        for (int dy = -12; dy <= 12; ++dy)
        {
            for (int dx = -12; dx <= 12; ++dx)
            {
                const Color32 p = Graphics::ReadScreenPixel(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
                n += p.r > 120 && p.g > 120 && p.b < 110 ? 1 : 0;
            }
        }
        return n;
    };
    const Vector3 emitter = camera.WorldToScreenPoint({0, 0, 0});
    // At distance 10 the picture shows about 27.7 pixels per unit, so 2 units are some 55 pixels.
    // The two squares reach only 12 pixels each way and cannot overlap.
    const Vector3 beside = camera.WorldToScreenPoint({2, 0, 0});
    EXPECT_GT(yellowAround(emitter), 30) << "the burst shows as yellow dots around the emitter";

    // A shaken view (an offset in the world-to-camera matrix) draws the same scene moved, by 2 units to the
    // right in view space, where world x = 2 showed before.
    const Matrix4x4 shaken = glm::translate(Matrix4x4(1.0f), Vector3(2.0f, 0, 0)) * camera.worldToCameraMatrix();
    camera.SetWorldToCameraMatrix(shaken);
    // No engine frame runs between these pictures, so the matrix is the only thing the test
    // changes.
    Graphics::RenderFrame();
    EXPECT_EQ(yellowAround(emitter), 0);
    EXPECT_GT(yellowAround(beside), 30);
    camera.ResetWorldToCameraMatrix();
    Graphics::RenderFrame();
    EXPECT_GT(yellowAround(emitter), 30);
}

TEST_F(Renderers, VisibilityCallbacksFollowTheCameras)
{
    AddCamera();
    MeshRenderer& mesh = AddMesh(PrimitiveType::Sphere, {0, 0, 0}, {1, 1, 1}, Color::white());
    auto* recorder = mesh.gameObject().AddComponent<VisibilityRecorder>();
    Graphics::RenderFrame();
    EXPECT_TRUE(mesh.isVisible());
    // The view reaches only about 5.8 units above its axis at this distance, so 500 is far outside
    // it.
    mesh.transform().SetPosition({0, 500, 0});
    Graphics::RenderFrame();
    EXPECT_FALSE(mesh.isVisible());
    // A second unseen frame, and then one behind the camera, must add no further "invisible":
    // callbacks report changes, not states.
    Graphics::RenderFrame();
    mesh.transform().SetPosition({0, 0, -50}); // behind the camera
    Graphics::RenderFrame();
    mesh.transform().SetPosition({1, 1, 0});
    Graphics::RenderFrame();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"visible", "invisible", "visible"}));

    // A layer the camera does not draw counts as unseen.
    Camera::main()->cullingMask = ~(1u << 5);
    // The mask has every bit set but bit 5, so the mesh vanishes from this camera without moving.
    mesh.gameObject().SetLayer(5);
    Graphics::RenderFrame();
    EXPECT_EQ(recorder->calls.back(), "invisible");
}

// Headless runs draw nothing unless a screenshot is due; with or without a device, visibility callbacks
// and particles must still follow the frames, or a level would play differently there than on a phone.
TEST(RenderWithoutDrawing, VisibilityAndParticlesFollowTheFrames)
{
    // The first pass runs with no device at all. Both passes expect the same results.
    for (bool withDevice : {false, true})
    {
        if (withDevice)
        {
            GraphicsOptions options;
            options.headless = true;
            options.width = 90;
            options.height = 160;
            ASSERT_TRUE(Graphics::Initialize(options));
        }
        {
            // The inner scope destroys the engine before Shutdown, the same order as in the
            // fixture.
            Engine engine;
            Graphics::Install(engine);
            GameObject* cam = GameObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->transform().SetPosition({0, 0, -10});
            cam->AddComponent<Camera>();
            GameObject* go = GameObject::Create("Prop");
            go->AddComponent<MeshRenderer>()->SetPrimitive(PrimitiveType::Sphere);
            auto* recorder = go->AddComponent<VisibilityRecorder>();
            auto* splash = GameObject::Create("Splash")->AddComponent<ParticleSystem>();
            splash->main.duration = 0.2f;
            splash->main.startLifetime = 0.1f;

            // RenderFrame is not called anywhere in this test: the engine's own frame has to bring
            // the callbacks and the particles.
            engine.RunFrame(0.02f);
            EXPECT_EQ(recorder->calls, std::vector<std::string>{"visible"}) << withDevice;
            EXPECT_GT(splash->particleCount(), 0) << withDevice;
            go->transform().SetPosition({0, 500, 0});
            // 20 frames make 0.4 s, longer than the 0.2 s duration and the 0.1 s lifetime
            // together.
            engine.RunFrames(20, 0.02f);
            EXPECT_EQ(recorder->calls, (std::vector<std::string>{"visible", "invisible"})) << withDevice;
            EXPECT_TRUE(splash->isStopped()) << withDevice;
            go->transform().SetPosition({0, 0, 0});
            engine.RunFrame(0.02f);
            EXPECT_EQ(recorder->calls.size(), 3u) << withDevice;
        }
        Graphics::Shutdown();
    }
}

TEST_F(Renderers, DestroyingInAVisibilityCallbackIsSafe)
{
    AddCamera();
    struct SelfDestroyer : Behaviour
    {
        void OnBecameVisible() override { Object::DestroyImmediate(&gameObject()); }
    };
    MeshRenderer& a = AddMesh(PrimitiveType::Cube, {0, 0, 0}, {1, 1, 1}, Color::white());
    a.gameObject().AddComponent<SelfDestroyer>();
    // Added after the destroyer on the same object, so the object dies while a second receiver of
    // the callback is still attached. The pointer must not be used after the first frame.
    auto* recorder = a.gameObject().AddComponent<VisibilityRecorder>();
    (void)recorder;
    MeshRenderer& b = AddMesh(PrimitiveType::Cube, {1, 0, 0}, {1, 1, 1}, Color::white());
    Ref<GameObject> bRef(&b.gameObject());
    Graphics::RenderFrame();
    // The second frame shows that drawing goes on after the removal, with only the other cube
    // counted.
    Graphics::RenderFrame();
    EXPECT_TRUE(bRef.IsAlive());
    EXPECT_EQ(Graphics::LastFrameStats().visibleRenderers, 1u);
}

TEST_F(Renderers, MaterialCopiesDoNotLeakToOtherRenderers)
{
    auto shared = std::make_shared<Material>(Color(0, 0, 1, 1));
    MeshRenderer& a = AddMesh(PrimitiveType::Cube, {0, 0, 0}, {1, 1, 1}, Color::white());
    MeshRenderer& b = AddMesh(PrimitiveType::Cube, {0, 0, 0}, {1, 1, 1}, Color::white());
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    // Asking for material() gives this renderer a copy of its own, so the red reaches neither the
    // other cube nor the shared material.
    a.material().color = Color(1, 0, 0, 1);
    EXPECT_EQ(a.FinalColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(b.FinalColor(), Color(0, 0, 1, 1));
    EXPECT_EQ(shared->color, Color(0, 0, 1, 1));
    b.color = Color(0.5f, 0.5f, 0.5f, 1);
    // The renderer's colour multiplies the material's: blue (0, 0, 1) times 0.5 in each channel is
    // (0, 0, 0.5).
    EXPECT_EQ(b.FinalColor(), Color(0, 0, 0.5f, 1));
}

TEST_F(Renderers, ParticleBurstPlaysOutAndStops)
{
    AddCamera();
    GameObject* go = GameObject::Create("Splash");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 0.3f;
    ps->main.startSpeed = 3.0f;
    ps->emission.burstCount = 12;
    ps->main.startColor = Color(1, 1, 0, 1);
    EXPECT_FALSE(ps->isPlaying());
    _engine->RunFrame(0.02f); // Start: plays on awake, the burst comes out in the first step
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12);
    const Vector3 first = ps->particles()[0].position;
    _engine->RunFrame(0.1f);
    // At speed 3 a particle covers about 0.3 units in 0.1 s, well over the limit.
    EXPECT_GT(glm::length(ps->particles()[0].position - first), 0.1f) << "particles fly outwards";
    Graphics::RenderFrame();
    EXPECT_GE(Graphics::LastFrameStats().drawCalls, 1u);
    // This brings the total to 0.37 s: past the 0.3 s lifetime, but short of the 0.5 s duration.
    _engine->RunFrames(5, 0.05f); // past the lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "still within its duration";
    // Now at 0.62 s, beyond the duration, and with no particles left the system stops by itself.
    _engine->RunFrames(5, 0.05f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());

    // Paused particles stay where they are.
    ps->Play();
    // One frame must pass before the pause, or there would be no particle to read.
    _engine->RunFrame(0.02f);
    ps->Pause();
    const Vector3 frozen = ps->particles()[0].position;
    _engine->RunFrames(3, 0.05f);
    EXPECT_EQ(ps->particles()[0].position, frozen);
    EXPECT_TRUE(ps->isPaused());
    // Empties the system at once: the count is 0 without another frame.
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(Renderers, ParticlesRepeatWithTheSameSeed)
{
    // Each run uses a new object that does not start by itself, sets the seed before Play and
    // steps the simulation directly, so nothing but the seed differs between runs.
    auto run = [&](std::uint32_t aSeed) {
        GameObject* go = GameObject::Create("Dust");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->randomSeed = aSeed;
        ps->emission.rateOverTime = 50.0f;
        ps->Play();
        for (int i = 0; i < 10; ++i)
        {
            ps->Simulate(0.02f);
        }
        std::vector<Vector3> out;
        for (const auto& p : ps->particles())
        {
            out.push_back(p.position);
        }
        Object::DestroyImmediate(go);
        return out;
    };
    const auto a = run(7);
    EXPECT_EQ(a.size(), 30u); // burst of 20 plus 50 per second for 0.2 s
    // Compared exactly: the same seed and the same steps must give identical positions, not merely
    // close ones.
    EXPECT_EQ(run(7), a);
    EXPECT_NE(run(8), a);
}

TEST_F(Renderers, PrimitiveMeshesHaveTheirDocumentedSizes)
{
    struct Case
    {
        PrimitiveType type;
        Vector3 size;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}}, {PrimitiveType::Capsule, {1, 2, 1}},
        {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Quad, {1, 1, 0}},   {PrimitiveType::Egg, {0.8f, 1, 0.8f}},
    };
    for (const Case& c : cases)
    {
        const Mesh& mesh = *Mesh::Primitive(c.type);
        const Vector3 size = mesh.bounds().size();
        // The tolerance leaves room for round shapes built from flat facets, which may fall
        // slightly short of the true width.
        EXPECT_NEAR(size.x, c.size.x, 0.03f) << mesh.name;
        EXPECT_NEAR(size.y, c.size.y, 0.03f) << mesh.name;
        EXPECT_NEAR(size.z, c.size.z, 0.03f) << mesh.name;
        EXPECT_EQ(mesh.normals().size(), mesh.vertices().size()) << mesh.name;
        EXPECT_EQ(mesh.triangles().size() % 3, 0u) << mesh.name;
        // An index past the last vertex would make the driver read outside the vertex data.
        for (std::uint32_t i : mesh.triangles())
        {
            ASSERT_LT(i, mesh.vertices().size()) << mesh.name;
        }
    }
    // The egg is fuller below its middle.
    const Mesh& egg = *Mesh::Primitive(PrimitiveType::Egg);
    // Finds the height of the widest ring around the y axis. Starting from 0 makes a mesh without
    // vertices fail the check below.
    float widestY = 0.0f;
    float widest = 0.0f;
    for (const Vector3& v : egg.vertices())
    {
        const float r = std::sqrt(v.x * v.x + v.z * v.z);
        if (r > widest)
        {
            widest = r;
            widestY = v.y;
        }
    }
    EXPECT_LT(widestY, 0.0f);
}

// Content gives burst sizes, rates and primitive kinds; none of them may hang or index out of bounds.
TEST(RenderContentLimits, HugeBurstsAndRatesFillOnlyTheFreeSlots)
{
    Engine engine;
    Graphics::Install(engine);
    auto* burst = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    burst->main.maxParticles = 50;
    // Adding this to any live count would overflow an int, so the request has to be cut to the
    // free slots.
    burst->emission.burstCount = std::numeric_limits<int>::max();
    burst->emission.rateOverTime = 0.0f;
    auto* rate = GameObject::Create("Rate")->AddComponent<ParticleSystem>();
    rate->main.maxParticles = 40;
    // For a 0.02 s frame this asks for 2e28 particles, more than a 64-bit integer can hold; the
    // result must still be the 40 slots.
    rate->emission.rateOverTime = 1e30f;
    engine.RunFrame(0.02f);
    EXPECT_EQ(burst->particleCount(), 50);
    EXPECT_EQ(rate->particleCount(), 40);
    // The system is already full, so nothing may be added.
    burst->Emit(std::numeric_limits<int>::max());
    EXPECT_EQ(burst->particleCount(), 50);
}

TEST(RenderContentLimits, APrimitiveKindOutsideTheEnumerationIsTheCube)
{
    // Compares the returned pointers, so a fallback that built an equal but separate cube would
    // fail.
    for (int kind : {6, -1, 1000})
        EXPECT_EQ(Mesh::Primitive(static_cast<PrimitiveType>(kind)), Mesh::Primitive(PrimitiveType::Cube)) << kind;
}

// A headless frame hands a long run of one mesh to the driver in parts: every instance of every part
// is drawn where and as it should be, the run still counts as one draw call.
TEST_F(Renderers, ALongRunOfOneMeshDrawsEveryInstance)
{
    Camera& camera = AddCamera();
    constexpr int kSide = 20;
    const Color colours[] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    std::vector<Vector3> places;
    for (int i = 0; i < kSide * kSide; ++i)
    {
        // Centres the grid on the axis: places run from -2.85 to 2.85, inside the half width of
        // about 3.25 seen at this distance. A step of 0.3 leaves gaps of 0.05 between the cubes.
        const Vector3 at((static_cast<float>(i % kSide) - 9.5f) * 0.3f, (static_cast<float>(i / kSide) - 9.5f) * 0.3f, 0);
        // Neighbours in the run always differ in colour, so an instance drawn with the data of the
        // one before or after it shows up.
        AddMesh(PrimitiveType::Cube, at, {0.25f, 0.25f, 0.25f}, colours[i % 3]);
        places.push_back(at);
    }
    Graphics::RenderFrame();
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 1u);
    // The first and last cubes, and those either side of where a part of a few thousand triangles ends.
    for (int i : {0, 340, 341, 342, 343, 200, kSide * kSide - 1})
    {
        const Color32 p = PixelAt(camera, places[static_cast<std::size_t>(i)]);
        const int channel[] = {p.r, p.g, p.b};
        // The index of the cube's colour is also the channel that must lead: cube 340 gives 1,
        // green, and cube 341 gives 2, blue. Comparing channels instead of exact colours leaves
        // room for shading.
        const int own = i % 3;
        EXPECT_GT(channel[own], channel[(own + 1) % 3] + 40) << "cube " << i;
        EXPECT_GT(channel[own], channel[(own + 2) % 3] + 40) << "cube " << i;
    }
}
