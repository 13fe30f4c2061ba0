// Node systems: a system that walks the node list of ZilNode<Ts...> every frame, calling UpdateNode with
// each node's components in order.
//
// The walk reads the count once and goes from the last node to the first, taking each index from the list
// as it then stands: a node removed during its own UpdateNode (a pooled effect returning itself) leaves the
// rest intact, and an index past the end does nothing. AddedToEngine takes the list from ZilEngine::GetNodes;
// RemovedFromEngine releases it (for every holder of that node type). A subclass that overrides either calls
// the base first. Main thread only.
#pragma once

#include "framework/ZilEngine.h"

#include <memory>
#include <tuple>

template <class... Ts> class ZilSimpleSystem;

template <> class ZilSimpleSystem<> : public ISystem, public IExecuteSystem
{
public:
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Execute() override {}

    // Kept for subclasses; nothing sets or reads them.
    ZilBaseScenario* Engine = nullptr;
    int Priority = 0;
};

template <class... Ts> class ZilSimpleSystem : public ZilSimpleSystem<>
{
public:
    using Node = ZilNode<Ts...>;

    void AddedToEngine() override { _nodes = ZilEngine::GetNodes<Node>(); }
    void RemovedFromEngine() override
    {
        if (_nodes)
        {
            ZilEngine::ReleaseNodes<Node>(_nodes);
        }
    }
    void Execute() override
    {
        if (!_nodes)
        {
            return;
        }
        // Held for the walk: an UpdateNode may remove this system and release the list.
        const std::shared_ptr<ZilNodeList<Node>> nodes = _nodes;
        for (int i = nodes->Count() - 1; i >= 0; --i)
        {
            if (i >= nodes->Count())
            {
                continue;
            }
            Node* node = (*nodes)[i];
            std::apply([&](auto... aMembers) { UpdateNode((node->*aMembers)...); }, Node::Components);
        }
    }

    virtual void UpdateNode(Ts*...) {}

protected:
    std::shared_ptr<ZilNodeList<Node>> _nodes;
};
