/*
 * Compares the layout of each screen with what the game's code expects to find in it. checkLayouts
 * reads and parses each required file and hands the document to a LayoutChecker, which goes
 * through the required widgets, then the animations, then the pictures and sprite sheets the
 * layout names. A layout that cannot be read or parsed gets one report and no further checks.
 * Absent files are reported as missing assets and other problems as content.
 */
#include "LayoutChecks.h"

#include "LayoutRequirements.h"
#include "ResourcePack.h"

#include "engine/formats/layout/LayoutParser.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

using engine::layout::LayoutDocument;
using engine::layout::WidgetData;

namespace {

// The first widget named `name` at or under `from`, depth first in file
// order; a page view's pages come after its children, as the reader adds them.
const WidgetData* seek(const WidgetData& from, const std::string& name)
{
    // The starting widget itself can match. The first match wins, so a later widget of the same
    // name is not found from the same start.
    if (from.name == name) {
        return &from;
    }
    for (const WidgetData& child : from.children) {
        if (const WidgetData* found = seek(child, name)) {
            return found;
        }
    }
    // Pages are kept in the properties of the page view and not in its children, so they need a
    // search of their own.
    if (const auto* pages = from.propsAs<engine::layout::PageViewProps>()) {
        for (const WidgetData& page : pages->pages) {
            if (const WidgetData* found = seek(page, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Compares addresses and not names, so a sibling with the same name does not count. Both widgets
// must come from the same document. The pages of a page view are not among its children, so they
// give false.
bool isDirectChild(const WidgetData& parent, const WidgetData& child)
{
    for (const WidgetData& c : parent.children) {
        if (&c == &child) {
            return true;
        }
    }
    return false;
}

std::string kindList(const std::vector<std::string>& kinds)
{
    std::string out;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // One kind stands alone, two become "A or B" and three "A, B or C". An empty list gives an
        // empty text.
        out += (i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ") + kinds[i];
    }
    return out;
}

// Serves one layout and keeps only references, so the pack, the requirement and the document must
// outlive it. The two sets start empty for each layout, so a file missing from two layouts is
// reported for both.
class LayoutChecker {
public:
    LayoutChecker(ResourcePack& pack, const LayoutRequirement& requirement, const LayoutDocument& document)
        : _pack(pack), _requirement(requirement), _document(document)
    {
    }

    void run()
    {
        for (const LayoutWidget& widget : _requirement.widgets) {
            checkWidget(widget);
        }
        for (const LayoutAnimationUse& use : _requirement.animations) {
            checkAnimation(use);
        }
        checkPictures(_document.root);
        for (const std::string& sheet : _document.sheets) {
            needFile(sheet, "sprite sheet");
        }
    }

private:
    void report(const std::string& message) { _pack.report().content(_requirement.file, message); }

    void checkWidget(const LayoutWidget& widget)
    {
        const WidgetData* parent = nullptr;
        const WidgetData* current = &_document.root;
        std::string resolved;
        // Each part of the path is searched at any depth under the widget found for the part
        // before it. For "a/bc" the parts start at 0 and 2. After the last one start is 5, past
        // the length of 4, and the loop ends.
        for (std::size_t start = 0; start <= widget.path.size();) {
            std::size_t end = widget.path.find('/', start);
            end = end == std::string::npos ? widget.path.size() : end;
            // Keeps the path only as far as the current part. If "a/b" is missing, "a/b/c" and
            // "a/b/d" both stop at "a/b" and give one report.
            resolved = widget.path.substr(0, end);
            parent = current;
            current = seek(*current, widget.path.substr(start, end - start));
            if (!current) {
                // Everything under a missing widget is missing too: say it once.
                if (_missing.insert(resolved).second) {
                    report("no widget " + resolved);
                }
                return;
            }
            start = end + 1;
        }
        const std::string kind = engine::layout::widgetKindName(current->kind);
        // A requirement that lists no kinds accepts a widget of any kind.
        bool kindMatches = widget.kinds.empty();
        for (const std::string& wanted : widget.kinds) {
            kindMatches = kindMatches || wanted == kind;
        }
        if (!kindMatches) {
            report("widget " + widget.path + " is a " + kind + ", not a " + kindList(widget.kinds));
        }
        // The search accepts deeper descendants, so this rule needs its own test. The parent is
        // the widget found for the previous part, or the root when the path has only one.
        if (widget.directChild && parent && !isDirectChild(*parent, *current)) {
            const std::size_t slash = widget.path.find_last_of('/');
            report("widget " + widget.path + " must be a direct child of " +
                   (slash == std::string::npos ? std::string("the root") : widget.path.substr(0, slash)) +
                   " (the screen finds it there by tag)");
        }
    }

    void checkAnimation(const LayoutAnimationUse& use)
    {
        const engine::layout::AnimationData* animation = _document.animationNamed(use.name);
        if (!animation) {
            report("no animation " + use.name);
            return;
        }
        const float seconds =
            static_cast<float>(animation->lengthFrames) / engine::layout::AnimationData::kFramesPerSecond;
        // A maxSeconds of 0 or less means no limit. The small tolerance keeps rounding in the
        // division from failing an animation that lasts exactly as long as allowed.
        if (use.maxSeconds > 0 && seconds > use.maxSeconds + 1e-4f) {
            char line[160];
            // snprintf cuts the message at the size of the buffer, so a long animation name
            // shortens the text and cannot overrun it.
            std::snprintf(line, sizeof line, "animation %s lasts %.2f s; the screen moves on after %.2f s",
                          use.name.c_str(), seconds, use.maxSeconds);
            report(line);
        }
    }

    void needPicture(const engine::layout::Picture& picture)
    {
        // Only pictures that are files of their own are looked up here. The sprite sheets are
        // checked from the document's list in run.
        if (picture.source == engine::layout::Picture::Source::File) {
            needFile(picture.name, "picture");
        }
    }

    void needFile(const std::string& name, const char* what)
    {
        // An empty name means that no picture is set. The name is recorded before the lookup, so
        // each file is tested and reported at most once per layout, with the description from its
        // first use.
        if (!name.empty() && _seen.insert(name).second && !_pack.exists(name)) {
            _pack.report().missingAsset(_requirement.file, std::string("missing asset: ") + name + " (" + what + ")");
        }
    }

    void checkPictures(const WidgetData& widget)
    {
        using namespace engine::layout;
        if (const auto* p = widget.propsAs<PanelProps>()) {
            needPicture(p->backgroundImage);
        } else if (const auto* i = widget.propsAs<ImageProps>()) {
            needPicture(i->image);
        } else if (const auto* b = widget.propsAs<ButtonProps>()) {
            needPicture(b->normal);
            needPicture(b->pressed);
            needPicture(b->disabled);
        } else if (const auto* a = widget.propsAs<AtlasLabelProps>()) {
            needPicture(a->charMap);
        } else if (const auto* s = widget.propsAs<ScrollViewProps>()) {
            needPicture(s->panel.backgroundImage);
        } else if (const auto* v = widget.propsAs<PageViewProps>()) {
            needPicture(v->panel.backgroundImage);
            // Pages are not children, so the loop at the end of the function would miss the
            // pictures on them.
            for (const WidgetData& page : v->pages) {
                checkPictures(page);
            }
        } else if (const auto* l = widget.propsAs<LoadingBarProps>()) {
            needPicture(l->texture);
        } else if (const auto* c = widget.propsAs<CheckBoxProps>()) {
            for (const Picture* picture :
                 {&c->background, &c->backgroundSelected, &c->cross, &c->backgroundDisabled, &c->crossDisabled}) {
                needPicture(*picture);
            }
        }
        for (const WidgetData& child : widget.children) {
            checkPictures(child);
        }
    }

    ResourcePack& _pack;
    const LayoutRequirement& _requirement;
    const LayoutDocument& _document;
    // Paths already reported as absent, cut off at the first part that was not found.
    std::set<std::string> _missing;
    // File names already looked up, whether they exist or not.
    std::set<std::string> _seen;
};

} // namespace

void checkLayouts(ResourcePack& pack)
{
    for (const LayoutRequirement& requirement : layoutRequirements()) {
        std::string bytes;
        if (!pack.readBytes(requirement.file, bytes)) {
            pack.report().missingAsset("(game)",
                                       "missing asset: " + requirement.file + " (layout of the " + requirement.screen + ")");
            continue;
        }
        // Counts only layouts that could be read, including those the parser then refuses.
        pack.report().checkedFile();
        std::string error;
        const auto document = engine::layout::parseLayout(bytes, requirement.file, &error);
        if (!document) {
            pack.report().content(requirement.file, "the layout parser refuses it (" + error + ")");
            continue;
        }
        LayoutChecker(pack, requirement, *document).run();
    }
}
