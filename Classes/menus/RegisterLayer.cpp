/*
 * Builds a name-entry panel the first time it is entered, checks what the player typed and stores
 * it in the profile. A confirm tap passes the text through refusalFor, saves it through
 * UserDataManager, then updates the profile in memory before the panel goes and character
 * selection replaces the scene. A refused name or a failed save shows a ScreenNotice and leaves
 * the panel open for another try.
 */
#include "menus/RegisterLayer.h"

#include "data/UserDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UILayer.h"
#include "menus/ModuleChooseLayer.h"
#include "menus/PeopleChooseLayer.h"
#include "menus/ScreenNotice.h"
#include "engine/render/TextRasterizer.h"

namespace {

constexpr int kTagClose = 0;
constexpr int kTagConfirm = 1;
constexpr int kPlayerUserId = 1;

} // namespace

bool RegisterLayer::init()
{
    return engine::Layer::init();
}

void RegisterLayer::onEnter()
{
    engine::Layer::onEnter();
    // onEnter can run more than once for the same panel; the flag keeps a second widget tree and
    // second listeners from being added.
    if (!_built) buildAll();
}

void RegisterLayer::buildAll()
{
    _built = true;
    engine::ui::Widget* root = nullptr;
    engine::ui::UILayer* ui = engine::ui::UILayer::createWithLayoutFile(kLayoutFile, &root);
    if (!ui) return;
    root->setAnchorPoint(engine::Vec2(0, 0));
    root->setPosition(engine::Vec2(100, 50));
    // Dims the hub around the panel; it takes no touches, the hub's buttons
    // are off while the panel is open.
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 130))) addChild(dim);
    addChild(ui);

    _textField = root->seekByPath("background/TextField");
    // The cast also passes a null lookup on as null, so a missing widget and one of the wrong type
    // both leave _textField null, and buttonClicked then ignores the confirm button.
    if (auto* field = dynamic_cast<engine::ui::TextField*>(_textField)) {
        field->setTouchSize(engine::Size(350, 40));
    } else {
        engine::logError("RegisterLayer: %s has no text field background/TextField", kLayoutFile);
        _textField = nullptr;
    }
    const struct {
        const char* path;
        int tag;
    } buttons[] = {{"background/shutdown", kTagClose}, {"background/queren", kTagConfirm}};
    // buttonClicked tells the two buttons apart by the tags set here; a missing button is logged
    // and the other one still works.
    for (const auto& button : buttons) {
        engine::ui::Widget* widget = root->seekByPath(button.path);
        if (!widget) {
            engine::logError("RegisterLayer: %s has no button %s", kLayoutFile, button.path);
            continue;
        }
        widget->setTag(button.tag);
        widget->setTouchEnabled(true);
        widget->addTouchEventListener(this, &RegisterLayer::buttonClicked);
    }
}

bool RegisterLayer::isAcceptableName(const std::string& name)
{
    return refusalFor(name).empty();
}

std::string RegisterLayer::refusalFor(const std::string& name)
{
    if (name.empty()) return kNoName;
    // Counts bytes, not characters: three Chinese characters take 9 bytes and pass, four take 12
    // and are refused.
    if (name.size() > static_cast<std::size_t>(kMaxNameBytes)) return kNameTooLong;
    // The profile is an XML file: control characters and broken UTF-8 have
    // no place in it, and the ranking could not show them.
    for (unsigned char c : name) {
        // The byte is read as unsigned because UTF-8 bytes from 0x80 up would be negative as
        // signed char and fall under the 0x20 test.
        if (c < 0x20 || c == 0x7f) return kBadCharacter;
    }
    if (engine::TextRasterizer::sanitizeUtf8(name) != name) return kBadCharacter;
    return {};
}

void RegisterLayer::enableParent()
{
    if (auto* hub = dynamic_cast<ModuleChooseLayer*>(getParent())) hub->setChEnbled(true);
}

void RegisterLayer::buttonClicked(engine::ui::Widget* sender, engine::ui::TouchEventType type)
{
    if (type != engine::ui::TouchEventType::Ended || !sender) return;
    // Removing the panel from its parent may free it; keep it for the rest
    // of the handler.
    engine::RefPtr<RegisterLayer> keep(this);
    if (sender->getTag() == kTagClose) {
        // Has to come before the removal: enableParent finds the hub through getParent(), which is
        // null once the panel is detached.
        enableParent();
        removeFromParentAndCleanup(true);
        return;
    }
    if (sender->getTag() != kTagConfirm || !_textField) return;

    const std::string name = _textField->getStringValue();
    const std::string refusal = refusalFor(name);
    if (!refusal.empty()) {
        ScreenNotice::show(this, refusal);
        return;
    }
    UserDataManager* users = UserDataManager::sharedUserManager();
    // Only a name that reached the profile file counts as registered.
    if (!users->saveUserStringInfo(kPlayerUserId, name, "name")) {
        ScreenNotice::show(this, kNotSaved);
        return;
    }
    if (UserData* player = users->getUserDataWithId(kPlayerUserId)) {
        player->setUserName(name);
    } else {
        engine::logError("RegisterLayer: there is no profile %d to name", kPlayerUserId);
    }
    // Done before the new scene is built, so the hub can be used again even if that fails below.
    enableParent();
    removeFromParentAndCleanup(true);

    engine::Scene* scene = engine::Scene::create();
    PeopleChooseLayer* people = PeopleChooseLayer::create();
    if (!scene || !people) {
        engine::logError("RegisterLayer: cannot build the character selection");
        return;
    }
    people->setMySecondFlag(1);
    scene->addChild(people);
    engine::Director::shared().replaceScene(scene);
}
