/*
 * Plays an armature on a transparent layer of fixed size. show() runs on the first entry and
 * registers the armature file before creating the armature by name; if the creation fails, the
 * layer stays empty.
 */
#include "menus/BlinkFrame.h"

#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureAnimation.h"
#include "engine/nodes/ArmatureDataManager.h"

bool BlinkFrame::init()
{
    return initWithColor(engine::Color4B(0, 0, 0, 0), kWidth, kHeight);
}

void BlinkFrame::onEnter()
{
    engine::LayerColor::onEnter();
    if (!_shown) show();
}

void BlinkFrame::show()
{
    _shown = true;
    engine::ArmatureDataManager::shared().addArmatureFileInfo("liuguang0.png", "liuguang0.plist",
                                                             "liuguang.ExportJson");
    engine::Armature* shine = engine::Armature::create("liuguang");
    if (!shine) {
        engine::logError("BlinkFrame: no armature liuguang in liuguang.ExportJson; the frame stays dark");
        return;
    }
    shine->getAnimation()->playByIndex(0, -1, -1, -1, 10000);
    // Puts the armature's bottom left corner on the layer's origin.
    shine->setAnchorPoint(engine::Vec2(0, 0));
    addChild(shine);
}
