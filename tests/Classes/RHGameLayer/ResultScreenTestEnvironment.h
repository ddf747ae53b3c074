#pragma once
// A launched game session with the real result layouts, rank armature and
// tally pictures copied in, and helpers to show a result screen, run it on
// and touch it.
#include "../app/ShellTestEnvironment.h"
#include "data/GameData.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/LabelTTF.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace resulttest {

class ResultScreenTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path source = fs::path(RAVEL_SOURCE_DIR) / "Resources";
        for (const char* name : {"taskComplete.json", "taskFailure.json", "challenge_2.json", "challengeFailure.json",
                                 "battleui", "SSS0.png", "SSS0.plist", "SSS.ExportJson", "number0.png",
                                 "stage1_2.jpg", "bazi_00.png", "bazi_01.png", "bazi_02.png",
                                 "bazi_03.png", "bazi_04.png", "kulou_00.png", "kulou_01.png", "kulou_02.png"}) {
            fs::copy(source / name, fs::path(resourceDir) / name,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        launch();
    }

    void show(engine::Scene* scene)
    {
        ASSERT_NE(scene, nullptr);
        engine::Director::shared().replaceScene(scene);
        // One frame for the scene to enter, one for its first actions.
        host->runFrames(2);
    }

    void runSeconds(float seconds) { host->runFrames(static_cast<int>(seconds * 60) + 1); }

    void touchScreen()
    {
        engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
        touches.touchesBegan(0, {400, 240});
        touches.touchesEnded(0, {400, 240});
    }

    std::string nextScreenKind() const
    {
        engine::Scene* next = engine::Director::shared().getNextScene();
        if (!next || next->getChildren().empty()) return "none";
        return next->getChildren().front()->getKindName();
    }

    static bool hasLabel(engine::Node* parent, const std::string& text)
    {
        for (engine::Node* child : parent->getChildren()) {
            auto* label = dynamic_cast<engine::LabelTTF*>(child);
            if (label && label->getString() == text) return true;
        }
        return false;
    }
};

} // namespace resulttest
