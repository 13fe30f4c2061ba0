/*
 * Keeps one input state for the whole process and brings it up to date at the start of a frame.
 * The hook that InputModule adds calls ReadFrame, which runs the event pump, then lets a playing
 * script queue its due events, and last starts the state's new frame, where the events of both are
 * applied. The static getters read that same state.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"

namespace platform
{
namespace
{

struct InputGlobals
{
    InputState state;
    std::function<void(InputState&)> pump;
    std::shared_ptr<ScriptedInput> script;
    bool scriptStarted = false;
    std::int64_t scriptFrame = 0;
    double scriptTime = 0.0;
};

InputGlobals& Globals()
{
    // Built on first use, so code that runs during static initialisation gets a finished object
    // too.
    static InputGlobals globals;
    return globals;
}

// Per engine, so the stage goes with the engine that runs it.
class InputModule final : public IEngineModule
{
public:
    void Attach(Engine& aEngine) override
    {
        Engine* engine = &aEngine;
        aEngine.AddStageHook(EngineStage::FrameStart, StageOrder::Input,
                             [engine] { Input::ReadFrame(engine->unscaledDeltaTime()); });
    }
};

} // namespace

InputState& Input::State()
{
    return Globals().state;
}

Vector3 Input::mousePosition()
{
    const Vector2 p = State().PointerPosition();
    return {p.x, p.y, 0.0f};
}

Touch Input::GetTouch(int aIndex)
{
    const auto& touches = State().Touches();
    if (aIndex < 0 || aIndex >= static_cast<int>(touches.size()))
    {
        return {};
    }
    return touches[static_cast<std::size_t>(aIndex)];
}

void Input::Install(Engine& aEngine)
{
    // A second module would add a second hook, and the extra BeginFrame would clear the down and
    // up edges before the game saw them.
    if (aEngine.GetModule<InputModule>() == nullptr)
    {
        aEngine.AddModule(std::make_unique<InputModule>());
    }
}

void Input::SetEventPump(std::function<void(InputState&)> aPump)
{
    Globals().pump = std::move(aPump);
}

void Input::PlayScript(std::shared_ptr<ScriptedInput> aScript)
{
    InputGlobals& g = Globals();
    g.script = std::move(aScript);
    g.scriptStarted = false;
    g.scriptFrame = 0;
    g.scriptTime = 0.0;
}

const ScriptedInput* Input::CurrentScript()
{
    return Globals().script.get();
}

void Input::StopScript()
{
    Globals().script.reset();
}

void Input::ReadFrame(float aUnscaledDelta)
{
    InputGlobals& g = Globals();
    if (g.pump)
    {
        g.pump(g.state);
    }
    if (g.script)
    {
        // The script's clock starts at its first frame, so the delta of that frame does not count.
        if (g.scriptStarted)
        {
            // With deltas 0.5, 0.02 and 0.02 the script sees times 0, 0.02 and 0.04, and frames 0,
            // 1 and 2.
            ++g.scriptFrame;
            g.scriptTime += static_cast<double>(aUnscaledDelta);
        }
        g.scriptStarted = true;
        g.script->Feed(g.state, g.scriptFrame, g.scriptTime);
    }
    // Has to come last: events queued after this call wait a whole frame.
    g.state.BeginFrame();
}

} // namespace platform
