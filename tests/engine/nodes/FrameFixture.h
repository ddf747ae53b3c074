#pragma once
// A running root node and a frame driver for tests of the tree, the
// scheduler and actions, with the shared managers emptied afterwards.
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {

constexpr float kFrame = 1 / 60.f;

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = engine::Node::create();
        root->retain();
        root->onEnter();
    }

    void TearDown() override
    {
        root->onExit();
        root->cleanup();
        root->removeAllChildren();
        root->release();
        engine::Scheduler::shared().unscheduleAll();
        engine::AutoreleasePool::current().drain();
        EXPECT_EQ(engine::Scheduler::shared().timerCount(), 0u);
        EXPECT_EQ(engine::ActionManager::shared().numberOfRunningActions(), 0u);
    }

    // One director frame: a scheduler tick, then the end-of-frame drain.
    void frame(float dt = kFrame)
    {
        engine::Scheduler::shared().update(dt);
        engine::AutoreleasePool::current().drain();
    }
    void frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i) {
            frame(dt);
        }
    }

    engine::Node* root = nullptr;
    // Outlives TearDown, where tracing nodes still report their exit.
    std::vector<std::string> trace;
};

// Writes its enter, exit and update calls to a shared log.
class TracingNode : public engine::Node {
public:
    static TracingNode* create(std::string name, std::vector<std::string>* log)
    {
        auto* node = new TracingNode();
        node->_name = std::move(name);
        node->_log = log;
        node->init();
        node->autorelease();
        return node;
    }
    void onEnter() override
    {
        _log->push_back("enter " + _name);
        Node::onEnter();
    }
    void onExit() override
    {
        _log->push_back("exit " + _name);
        Node::onExit();
    }
    void update(float) override { _log->push_back("update " + _name); }

private:
    TracingNode() = default;
    std::string _name;
    std::vector<std::string>* _log = nullptr;
};

} // namespace enginetest
