// Shared fixture: a headless engine with a manual clock, and a component that records its hooks.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace coretest
{

using namespace platform;

// Lines such as "A.Awake", in call order.
struct Journal
{
    std::vector<std::string> lines;
    void Add(const std::string& aLine) { lines.push_back(aLine); }
    // Lines that start with aPrefix, in order.
    std::vector<std::string> Only(const std::string& aPrefix) const
    {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(aPrefix, 0) == 0)
                out.push_back(l);
        return out;
    }
    size_t Count(const std::string& aLine) const
    {
        size_t n = 0;
        for (const auto& l : lines)
            n += l == aLine ? 1 : 0;
        return n;
    }
    int IndexOf(const std::string& aLine) const
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == aLine)
                return static_cast<int>(i);
        return -1;
    }
    void Clear() { lines.clear(); }
};

// Records every lifecycle hook as "<label>.<Hook>"; an action can be attached to any hook.
class Recorder : public Behaviour
{
public:
    std::string label = "R";
    Journal* journal = nullptr;
    std::map<std::string, std::function<void(Recorder&)>> on;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool aFocus) override { Note(aFocus ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool aPaused) override { Note(aPaused ? "Pause(true)" : "Pause(false)"); }

private:
    void Note(const std::string& aHook)
    {
        if (journal)
            journal->Add(label + "." + aHook);
        auto it = on.find(aHook);
        if (it != on.end())
        {
            auto action = it->second; // the action may replace itself
            action(*this);
        }
    }
};

class CoreTest : public ::testing::Test
{
protected:
    Journal journal; // before the engine: its teardown still writes here
    Engine engine;

    // An object named aName with a Recorder labelled aName.
    Recorder* Make(const std::string& aName, Transform* aParent = nullptr, bool aActive = true)
    {
        GameObject* go = engine.CreateGameObject(aName, nullptr, aParent);
        if (!aActive)
            go->SetActive(false);
        return Attach(*go, aName);
    }
    Recorder* Attach(GameObject& aObject, const std::string& aLabel)
    {
        // Label and journal must be set before Awake runs, so build the component first.
        auto r = std::make_unique<Recorder>();
        r->label = aLabel;
        r->journal = &journal;
        return static_cast<Recorder*>(aObject.AddComponent(std::move(r), HooksOf<Recorder>()));
    }
    void Frame(float aDelta = 0.02f) { engine.RunFrame(aDelta); }
};

} // namespace coretest
