/*
 * Shows ten character frames in two stacked containers and scrolls them as one wheel, clipped to
 * the left half of the screen. A drag starts moves on both containers; meanwhile update enlarges
 * the frames near the selection line, works out which one is chosen and moves a container round
 * when the wheel runs out at one end. When a drag move ends, renewal stops the rest, slides the
 * chosen frame onto the line and passes its tag to the parent screen and to GameData. Frame tags
 * are character ids, which is what ties the picture to the data.
 */
#include "menus/CircleLayer.h"

#include "app/BaseLayer.h"
#include "app/SoundManager.h"
#include "data/Character.h"
#include "data/GameData.h"
#include "data/PlayerDataManager.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "menus/PeopleChooseLayer.h"

#include <cmath>

namespace {

// Which entries of the id-ordered character list each container shows, bottom
// frame first. Read from the top of container 1 down through container 2 the
// wheel runs through list entries 7, 8, 9, 0, 1, 2, … 6, so that entry 0 sits
// on the snap line at rest with its neighbours above and below.
const int kFirstContainerEntries[5] = {1, 0, 9, 8, 7};
const int kSecondContainerEntries[5] = {6, 5, 4, 3, 2};

// The wheel travels twice as far as the finger: a drag of 10 points moves the containers by 20.
constexpr float kDragFactor = 2.0f;
constexpr float kDragDuration = 0.8f;
constexpr float kSnapDuration = 0.5f;
constexpr int kSnapSound = 6;
constexpr int kTouchPriority = -1;

} // namespace

CircleLayer::~CircleLayer() = default;

bool CircleLayer::init()
{
    if (!engine::Layer::init()) return false;
    _containers = engine::Array::create();
    _frames = engine::Array::create();
    // buildAll reads these three members, so they must be set before it is called.
    _bottomMargin = kBottomMargin;
    _gap = kGap;
    _containerX = kContainerX;
    _candidateATag = -1;
    _candidateBTag = -1;
    _myCurTag = -1;
    _canTouch = true;
    buildAll();
    return true;
}

void CircleLayer::buildAll()
{
    engine::Array* players = PlayerDataManager::sharedPlayerDataManager()->getPlayerArray();
    if (players->count() < 10) {
        engine::logError("CircleLayer: playerList.plist has %zu characters, the wheel needs 10; empty frames stay empty",
                         players->count());
    }
    // The second container starts exactly one height below the first: 30 and 30 - 615 = -585.
    const float startY[2] = {_bottomMargin, _bottomMargin - kContainerHeight};
    const int tags[2] = {kFirstContainerTag, kSecondContainerTag};
    const int* entries[2] = {kFirstContainerEntries, kSecondContainerEntries};
    for (int c = 0; c < 2; ++c) {
        BaseLayer* box = BaseLayer::create();
        if (!box) return;
        box->setPosition(_containerX, startY[c]);
        addChild(box, 2, tags[c]);
        _containers->addObject(box);
        for (int i = 0; i < 5; ++i) {
            const std::size_t entry = static_cast<std::size_t>(entries[c][i]);
            // A missing entry leaves its slot empty, and the other frames keep their places
            // because the position depends on i and not on how many were added.
            auto* character = entry < players->count() ? dynamic_cast<Character*>(players->objectAtIndex(entry)) : nullptr;
            if (!character) continue;
            engine::Sprite* frame = engine::Sprite::create(kFramePicture);
            if (!frame) {
                engine::logError("CircleLayer: cannot load the wheel frame %s", kFramePicture);
                return;
            }
            const engine::Size size = frame->getContentSize();
            // For a frame 93 points high the centres lie at 46.5 + 123 * i. Slot 1 is then at
            // 169.5, and with the container at 30 it sits at 199.5, exactly kSnapLineY. Five steps
            // of 123 make 615, the container height, so the spacing runs on evenly from one
            // container to the next.
            frame->setPosition(size.width / 2 + 20, size.height / 2 + (size.height + _gap) * static_cast<float>(i));
            // update copies this tag into the candidates, and renewal hands it on as the
            // character's id.
            frame->setTag(character->getCharacterId());
            const std::string& headName =
                character->getWhetherOpen() == 1 ? character->getResHeadTwo() : character->getResHeadOne();
            if (engine::Sprite* head = engine::Sprite::create(headName)) {
                const engine::Size headSize = head->getContentSize();
                head->setAnchorPoint(engine::Vec2(0, 0));
                // With the anchor in the lower-left corner, half the difference in size centres
                // the head: a head 73 high in a frame 93 high starts at 10.
                head->setPosition((size.width - headSize.width) / 2, (size.height - headSize.height) / 2);
                // As a child of the frame, the head grows and shrinks with it.
                frame->addChild(head, 0, kHeadTag);
            } else {
                engine::logError("CircleLayer: character %d has no head picture %s", character->getCharacterId(),
                                 headName.c_str());
            }
            box->addChild(frame);
            _frames->addObject(frame);
        }
    }
}

engine::Node* CircleLayer::container(int tag) const
{
    return getChildByTag(tag);
}

void CircleLayer::checkMyTag()
{
    for (engine::Ref* object : *_frames) {
        auto* frame = static_cast<engine::Node*>(object);
        engine::Node* box = frame->getParent();
        if (!box) continue;
        // The sum turns the frame's place in its container into the wheel's own coordinates. The
        // tolerance absorbs float rounding; if no frame is on the line, the earlier tag stays.
        if (std::fabs(frame->getPositionY() + box->getPositionY() - kSnapLineY) < 0.01f) {
            _myCurTag = frame->getTag();
            return;
        }
    }
}

void CircleLayer::onEnter()
{
    engine::Layer::onEnter();
    checkMyTag();
    engine::Director::shared().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
    // Remembers the registration so that onExit removes the delegate just once.
    _touchRegistered = true;
    scheduleUpdate();
}

void CircleLayer::onExit()
{
    if (_touchRegistered) {
        engine::Director::shared().getTouchDispatcher().removeDelegate(this);
        _touchRegistered = false;
    }
    unscheduleUpdate();
    engine::Layer::onExit();
}

bool CircleLayer::onTouchBegan(engine::Touch* touch)
{
    if (!_canTouch) return false;
    for (engine::Ref* object : *_containers) {
        auto* box = static_cast<engine::Node*>(object);
        const engine::Vec2 local = box->convertTouchToNodeSpace(touch);
        const engine::Size size = box->getContentSize();
        if (engine::Rect(0, 0, size.width, size.height).containsPoint(local)) {
            // The first move event measures its distance from this point.
            _lastPoint = touch->getLocation();
            return true;
        }
    }
    return false;
}

void CircleLayer::onTouchMoved(engine::Touch* touch)
{
    const engine::Vec2 location = touch->getLocation();
    const float dy = location.y - _lastPoint.y;
    for (engine::Ref* object : *_containers) {
        auto* box = static_cast<engine::Node*>(object);
        // Both containers get the same distance, which keeps them stacked. Each move event starts
        // a further pair of sequences; the first to reach renewal stops the ones still running, so
        // a quick drag does not snap once per event.
        box->runAction(engine::Sequence::create(
            engine::MoveBy::create(kDragDuration, engine::Vec2(0, kDragFactor * dy)),
            engine::CallFuncND::create([this](engine::Node* node, void* data) { renewal(node, data); }, nullptr)));
    }
    // The next event must measure from here, otherwise it would count the distance already handled
    // again.
    _lastPoint = location;
}

void CircleLayer::onTouchEnded(engine::Touch* /*touch*/) {}
void CircleLayer::onTouchCancelled(engine::Touch* /*touch*/) {}

void CircleLayer::update(float /*dt*/)
{
    for (engine::Ref* object : *_frames) {
        auto* frame = static_cast<engine::Node*>(object);
        engine::Node* box = frame->getParent();
        if (!box) continue;
        const float yc = frame->getPositionY() + box->getPositionY();
        const float h = frame->getContentSize().height;
        // The band is one frame high around the selection line. For h = 93 it runs from 153 to
        // 246, with its middle at 199.5.
        const float bandLow = 60 + h;
        const float bandHigh = 60 + 2 * h;
        const float top = yc + h / 2;
        const float bottom = yc - h / 2;
        // A frame whose top edge is in the band comes from below. At yc = 180 and h = 93 the top
        // is 226.5, 73.5 into the band, so the scale is about 1.4; on the line it reaches 1.5. The
        // h > 0 test also guards the division.
        if (h > 0 && top >= bandLow && top <= bandHigh) {
            frame->setScale(1 + 0.5f * (top - bandLow) / h);
            _candidateADistance = top - bandLow;
            _candidateATag = frame->getTag();
        } else if (h > 0 && bottom >= bandLow && bottom <= bandHigh) {
            frame->setScale(1 + 0.5f * (bandHigh - bottom) / h);
            _candidateBDistance = bandHigh - bottom;
            _candidateBTag = frame->getTag();
        } else {
            frame->setScale(1.0f);
        }
        // The candidate that reaches further into the band wins, and a tie goes to B. A side with
        // no frame in the band keeps its last distance and tag.
        _chosenTag = std::fabs(_candidateADistance) > std::fabs(_candidateBDistance) ? _candidateATag : _candidateBTag;
    }
    // Runs after the scan, so the new container positions count from the next update on.
    wrapContainers();
}

void CircleLayer::wrapContainers()
{
    engine::Node* c1 = container(kFirstContainerTag);
    engine::Node* c2 = container(kSecondContainerTag);
    if (!c1 || !c2) return;
    // The upper edge the wheel must cover: 30 + 615 = 645.
    const float window = kBottomMargin + kContainerHeight;
    // Dragging up: once the second container has risen past 30, say to 35, the first one goes
    // below it, to -580.
    if (c2->getPositionY() > kBottomMargin) c1->setPosition(_containerX, c2->getPositionY() - kContainerHeight);
    if (c1->getPositionY() > kBottomMargin) c2->setPosition(_containerX, c1->getPositionY() - kContainerHeight);
    // Dragging down: with the first container at 20 its top is 635, short of 645, so the second
    // one is placed on top at 635. The tests run in order and read the positions the earlier ones
    // have set.
    if (c1->getPositionY() + kContainerHeight < window) c2->setPosition(_containerX, c1->getPositionY() + kContainerHeight);
    if (c2->getPositionY() + kContainerHeight < window) c1->setPosition(_containerX, c2->getPositionY() + kContainerHeight);
}

void CircleLayer::renewal(engine::Node* /*node*/, void* /*data*/)
{
    SoundManager::sharedSoundManager()->playMyEffect(kSnapSound);
    engine::Node* chosen = nullptr;
    for (engine::Ref* object : *_frames) {
        auto* frame = static_cast<engine::Node*>(object);
        if (frame->getTag() == _chosenTag) {
            chosen = frame;
            break;
        }
    }
    if (!chosen || !chosen->getParent()) return;
    engine::Node* c1 = container(kFirstContainerTag);
    engine::Node* c2 = container(kSecondContainerTag);
    if (!c1 || !c2) return;
    // Also ends drag moves still under way; left running, they would pull the wheel off the line
    // during the snap.
    c1->stopAllActions();
    c2->stopAllActions();
    // The first container's move that ends stops the other's before its
    // last step, so the two can drift apart by a frame's movement; put the
    // other container back exactly one container height from the chosen
    // frame's one before snapping both.
    engine::Node* anchor = chosen->getParent();
    engine::Node* other = anchor == c1 ? c2 : c1;
    const float above = anchor->getPositionY() + kContainerHeight;
    const float below = anchor->getPositionY() - kContainerHeight;
    const float y = other->getPositionY();
    // Keeps the other container on the side it is nearer to. With the chosen one at 50 the places
    // are 665 and -565; a container at -560 goes to -565.
    other->setPosition(_containerX, std::fabs(y - above) < std::fabs(y - below) ? above : below);

    // The distance still missing to the line: a frame at 180 needs 19.5. Both containers move by
    // it, so their spacing holds.
    const float d = kSnapLineY - (chosen->getPositionY() + anchor->getPositionY());
    c1->runAction(engine::MoveBy::create(kSnapDuration, engine::Vec2(0, d)));
    c2->runAction(engine::MoveBy::create(kSnapDuration, engine::Vec2(0, d)));
    const int tag = _chosenTag;
    if (auto* screen = dynamic_cast<PeopleChooseLayer*>(getParent())) screen->setCurText(tag);
    GameData::sharedGameData()->setNpcId(tag);
}

void CircleLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld)
{
    // Leaves before the clip is pushed, so pushes and pops stay balanced for a hidden wheel too.
    if (!isVisible()) return;
    beforeDraw(renderer);
    engine::Layer::visit(renderer, parentToWorld);
    afterDraw(renderer);
}

void CircleLayer::beforeDraw(engine::Renderer& renderer)
{
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    renderer.pushClipRect(engine::Rect(0, 0, visible.width / 2, visible.height));
}

void CircleLayer::afterDraw(engine::Renderer& renderer)
{
    renderer.popClipRect();
}
