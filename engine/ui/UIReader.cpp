/*
 * Turns a parsed layout into a live widget tree. The document is loaded once per file name and
 * cached, its sprite sheets are registered, and the widgets are then built recursively from the
 * root down. Each node is made in two stages: createForKind creates the widget and applies what is
 * special to its kind, then buildWidget applies the properties common to all kinds and attaches
 * the children. The finished tree is bound to the layout's name in ActionManagerEx.
 */
#include "engine/ui/UIReader.h"

#include "engine/formats/layout/LayoutParser.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

namespace engine {
namespace ui {

namespace {

using namespace layout;

// Anything that is not a sheet frame is treated as a file.
TextureSource sourceOf(const Picture& picture)
{
    return picture.source == Picture::Source::Frame ? TextureSource::Frame : TextureSource::File;
}

// Shared by panels, scroll views and page views. Colour and image are set only when the layout has
// them, so otherwise the widget keeps its defaults, while opacity and clipping are written every
// time.
void applyPanelProps(Panel& panel, const PanelProps& props)
{
    if (props.hasBackgroundColor) {
        panel.setBackgroundColor(props.backgroundColor);
    }
    panel.setBackgroundColorOpacity(props.backgroundOpacity);
    if (!props.backgroundImage.empty()) {
        panel.setBackgroundImage(props.backgroundImage.name, sourceOf(props.backgroundImage));
    }
    panel.setClippingEnabled(props.clipping);
}

// Declared ahead because page views build their pages through it from inside createForKind.
Widget* buildWidget(const WidgetData& data);

// Expects the props stored in the node to be of the type its kind names, as each case dereferences
// them directly. Name, position, touch flag and the like are left to buildWidget.
Widget* createForKind(const WidgetData& data)
{
    switch (data.kind) {
    case WidgetKind::Panel: {
        Panel* panel = Panel::create();
        if (panel) {
            applyPanelProps(*panel, *data.propsAs<PanelProps>());
            // Without a size in the layout, the panel keeps the one it was created with.
            if (data.hasSize) {
                panel->setContentSize(data.size);
            }
        }
        return panel;
    }
    case WidgetKind::Image: {
        ImageView* image = ImageView::create();
        const auto& props = *data.propsAs<ImageProps>();
        if (image) {
            image->loadTexture(props.image.name, sourceOf(props.image));
            // Comes after the texture, so a size given in the layout has the last word.
            if (data.hasSize) {
                image->setSize(data.size);
            }
        }
        return image;
    }
    case WidgetKind::Button: {
        Button* button = Button::create();
        const auto& props = *data.propsAs<ButtonProps>();
        if (button) {
            button->loadTextureNormal(props.normal.name, sourceOf(props.normal));
            button->loadTexturePressed(props.pressed.name, sourceOf(props.pressed));
            button->loadTextureDisabled(props.disabled.name, sourceOf(props.disabled));
            button->setTitleText(props.titleText);
            button->setTitleFontName(props.titleFontName);
            button->setTitleFontSize(props.titleFontSize);
            button->setTitleColor(props.titleColor);
            button->setBright(props.bright);
            button->setEnabled(props.enabled);
            if (data.hasSize) {
                button->setSize(data.size);
            }
        }
        return button;
    }
    case WidgetKind::Label: {
        Label* label = Label::create();
        const auto& props = *data.propsAs<LabelProps>();
        if (label) {
            label->setFontName(props.fontName);
            label->setFontSize(props.fontSize);
            label->setTextHorizontalAlignment(props.alignment);
            label->setTextAreaSize(props.areaSize);
            label->setText(props.text);
        }
        return label;
    }
    case WidgetKind::AtlasLabel: {
        AtlasLabel* label = AtlasLabel::create();
        const auto& props = *data.propsAs<AtlasLabelProps>();
        if (label) {
            // The map's first character is a single byte: "A1" gives 'A', and an empty string
            // falls back to '0'.
            label->setProperty(props.text, props.charMap.name, props.itemWidth, props.itemHeight,
                               props.startChar.empty() ? '0' : props.startChar[0], sourceOf(props.charMap));
        }
        return label;
    }
    case WidgetKind::ScrollView: {
        ScrollView* view = ScrollView::create();
        const auto& props = *data.propsAs<ScrollViewProps>();
        if (view) {
            applyPanelProps(*view, props.panel);
            view->setDirection(props.direction);
            view->setBounceEnabled(props.bounce);
            // The view's own size must be in place first, since the inner container is held to at
            // least that size. A 200x300 view with an inner size of 200x100 ends up with an inner
            // height of 300.
            view->setContentSize(data.size);
            view->setInnerContainerSize(props.innerSize);
        }
        return view;
    }
    case WidgetKind::PageView: {
        PageView* view = PageView::create();
        const auto& props = *data.propsAs<PageViewProps>();
        if (view) {
            applyPanelProps(*view, props.panel);
            view->setContentSize(data.size);
            // Pages are kept apart from the node's ordinary children. Each one passes through
            // buildWidget, so it arrives with its common properties set and its own subtree
            // attached.
            for (const WidgetData& page : props.pages) {
                view->addPage(buildWidget(page));
            }
        }
        return view;
    }
    case WidgetKind::TextField: {
        TextField* field = TextField::create();
        const auto& props = *data.propsAs<TextFieldProps>();
        if (field) {
            // With the limit in place, setText cuts the text as it is stored. The reverse order
            // would give the same text, because setMaxLength cuts again.
            field->setMaxLength(props.maxLength);
            field->setText(props.text);
            field->setPlaceHolder(props.placeholder);
            field->setFontName(props.fontName);
            field->setFontSize(props.fontSize);
            field->setTouchSize(props.touchSize);
            field->setContentSize(data.size);
        }
        return field;
    }
    case WidgetKind::LoadingBar: {
        LoadingBar* bar = LoadingBar::create();
        const auto& props = *data.propsAs<LoadingBarProps>();
        if (bar) {
            bar->loadTexture(props.texture.name, sourceOf(props.texture));
            bar->setDirection(props.direction);
            bar->setPercent(props.percent);
            if (data.hasSize) {
                bar->setContentSize(data.size);
            }
        }
        return bar;
    }
    case WidgetKind::CheckBox: {
        CheckBox* box = CheckBox::create();
        const auto& props = *data.propsAs<CheckBoxProps>();
        if (box) {
            // Each picture may come from a file or a sheet frame on its own.
            box->loadTextureBackGround(props.background.name, sourceOf(props.background));
            box->loadTextureBackGroundSelected(props.backgroundSelected.name, sourceOf(props.backgroundSelected));
            box->loadTextureFrontCross(props.cross.name, sourceOf(props.cross));
            box->loadTextureBackGroundDisabled(props.backgroundDisabled.name, sourceOf(props.backgroundDisabled));
            box->loadTextureFrontCrossDisabled(props.crossDisabled.name, sourceOf(props.crossDisabled));
            box->setSelectedState(props.selected);
            if (data.hasSize) {
                box->setContentSize(data.size);
            }
        }
        return box;
    }
    }
    // A kind with no case above yields null, and buildWidget then skips that node together with
    // everything below it.
    return nullptr;
}

Widget* buildWidget(const WidgetData& data)
{
    Widget* widget = createForKind(data);
    if (!widget) {
        return nullptr;
    }
    // These run after createForKind, so where a kind's setter and a common one touch the same
    // state, the common value stands.
    widget->setName(data.name);
    // Children get the same tag again through addChild, which takes a tag of its own; for the root
    // this is the only place it is set.
    widget->setTag(data.tag);
    widget->setAnchorPoint(data.anchor);
    widget->setPosition(data.position);
    widget->setScaleX(data.scale.x);
    widget->setScaleY(data.scale.y);
    widget->setRotation(data.rotation);
    widget->setVisible(data.visible);
    widget->setTouchEnabled(data.touchEnabled);
    widget->setColor(data.color);
    widget->setOpacity(data.opacity);
    for (const WidgetData& child : data.children) {
        // A child that cannot be built is left out and its siblings are still added.
        if (Widget* built = buildWidget(child)) {
            // The call is virtual, so for a scroll view the child lands in the inner container,
            // not in the view itself.
            widget->addChild(built, child.zOrder, child.tag);
        }
    }
    return widget;
}

} // namespace

UIReader& UIReader::shared()
{
    // Created on first use and never deleted, so the cached documents last until the process ends
    // and no destructor runs at exit.
    static UIReader* instance = new UIReader();
    return *instance;
}

std::shared_ptr<const LayoutDocument> UIReader::documentForFile(const std::string& name)
{
    // A hit returns the same shared document, so a file changed on disk after its first load is
    // not read again.
    if (auto it = _documents.find(name); it != _documents.end()) {
        return it->second;
    }
    auto document = loadLayoutFile(name);
    // Only successful loads are remembered; after a failure the next request tries the file again.
    if (document) {
        _documents[name] = document;
    }
    return document;
}

Widget* UIReader::buildTree(const LayoutDocument& document)
{
    // Sheets are added before any widget is built, so that pictures named by frame can be found
    // when the widgets load them. This runs for each tree, even when the document came from the
    // cache.
    for (const std::string& sheet : document.sheets) {
        SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    return buildWidget(document.root);
}

Widget* UIReader::widgetFromFile(const std::string& name)
{
    auto document = documentForFile(name);
    if (!document) {
        return nullptr;
    }
    // Two calls with the same name share one document but get separate trees, so changing one
    // screen's widgets leaves the other alone.
    Widget* root = buildTree(*document);
    // Done last, when all the children are attached and the whole tree can be reached from the
    // root.
    ActionManagerEx::shared().bindTree(name, root);
    return root;
}

} // namespace ui
} // namespace engine
