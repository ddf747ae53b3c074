/*
 * Turns the three named buttons of a layout into actions. The work waits for the first onEnter:
 * buildView finds each button by name, gives it the tag that buttonClicked later switches on, and
 * stores it in _buttons, the list that getButton and setButtonEnable walk. A tap resumes the
 * battle or opens a second layer next to this one.
 */
#include "RHGameLayer/PauseLayer.h"

#include "RHGameLayer/EnsureLayer.h"
#include "RHGameLayer/MainUILayer.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "menus/SettingLayer.h"

namespace {
constexpr const char* kLayoutFile = "pause.json";
constexpr int kOpenedFromPause = 1;
}

PauseLayer::~PauseLayer()
{
    if (_buttons) _buttons->release();
}

bool PauseLayer::init()
{
    if (!engine::Layer::init()) return false;
    _buttons = engine::Array::create();
    // The array must outlive this call; the destructor gives this reference back.
    _buttons->retain();
    return true;
}

void PauseLayer::onEnter()
{
    engine::Layer::onEnter();
    // A second entry must not build again, or the group and its buttons would be there twice.
    if (_built) return;
    _built = true;
    buildView();
}

void PauseLayer::buildView()
{
    engine::ui::Widget* root = nullptr;
    engine::ui::UILayer* group = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    // Without the layout the list stays empty, so getButton answers null and setButtonEnable does
    // nothing.
    if (!group) return;
    addChild(group);
    const struct {
        const char* name;
        int tag;
    } wiring[] = {{"returngame", kResumeTag}, {"returnmenu", kQuitTag}, {"setbutton", kSettingsTag}};
    for (const auto& entry : wiring) {
        engine::ui::Widget* button = engine::ui::Widget::seekByName(root, entry.name);
        if (!button) {
            engine::logError("PauseLayer: %s has no button %s", kLayoutFile, entry.name);
            continue;
        }
        button->setTag(entry.tag);
        button->addTouchEventListener(this, &PauseLayer::buttonClicked);
        _buttons->addObject(button);
    }
}

engine::ui::Widget* PauseLayer::getButton(int tag) const
{
    for (std::size_t i = 0; i < _buttons->count(); ++i) {
        auto* button = static_cast<engine::ui::Widget*>(_buttons->objectAtIndex(i));
        if (button->getTag() == tag) return button;
    }
    return nullptr;
}

void PauseLayer::setButtonEnable(bool enable)
{
    for (std::size_t i = 0; i < _buttons->count(); ++i) {
        static_cast<engine::ui::Widget*>(_buttons->objectAtIndex(i))->setTouchEnabled(enable);
    }
}

void PauseLayer::buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type)
{
    // Only the end of a touch counts, so one tap acts once.
    if (type != engine::ui::TouchEventType::Ended || !sender) return;
    switch (sender->getTag()) {
    case kResumeTag:
        if (_mainUi) _mainUi->resumeGame();
        // Removal comes last because it may release this layer; no member is touched afterwards.
        removeFromParent();
        break;
    case kQuitTag:
        if (EnsureLayer* ensure = EnsureLayer::create()) {
            ensure->setPauseLayer(this);
            if (getParent()) getParent()->addChild(ensure, kEnsureZ);
            // Switched off so that a second tap cannot stack another confirmation.
            setButtonEnable(false);
        }
        break;
    case kSettingsTag:
        if (SettingLayer* settings = SettingLayer::create()) {
            settings->setMyTag(kOpenedFromPause);
            settings->setPauseLayer(this);
            setButtonEnable(false);
            if (getParent()) getParent()->addChild(settings, kSettingsZ);
        }
        break;
    default: break;
    }
}
