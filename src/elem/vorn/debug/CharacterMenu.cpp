/*
 * Builds a debug menu that stands a figure in the level and fills its playlist. Expanding the root
 * item creates the preview thing and lists the bodies of the animation catalogue; expanding a body
 * lists the animations from that body's file. Selections arrive through static callbacks whose
 * data pointer leads back to the owning item, and from there to addBody or addAnim. Those ask the
 * preview thing first and number the menu item only when it accepts, so the labels match what is
 * playing. Collapsing the root takes the playlist, the bodies, the preview and the children down
 * in turn.
 */
#include "elem/vorn/debug/CharacterMenu.h"

#include "elem/records/BodyResource.h"
#include "elem/records/MetaInfoResource.h"
#include "elem/vorn/debug/PreviewThing.h"
#include "elem/vorn/debug/PreviewTools.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingTree.h"

namespace vorn {
namespace {

constexpr char kAnimListFile[] = "animlist.res";
constexpr char kAnimList[] = "animlist";
constexpr float kDistanceInFront = 2.5f;
constexpr float kDropFrom = 2.0f, kDropDepth = 10.0f;
/// A body item stays open while its third animation or a later one is in the playlist; its first child is "Show this
/// model".
constexpr std::size_t kFirstAnimChild = 3;
// An effect of the sample disc, which only a developer's call starts.
constexpr char kTestEffectFile[] = "startup.res";
constexpr char kTestEffect[] = "inventions/flashlight/fx_flashlight_beam";

const plim::MetaInfoResource* loadAnimList() {
    dbgLoadResourceFile(kAnimListFile);
    return findResource<plim::MetaInfoResource>(kAnimList);
}

kesh::Vec3f flatForward(const kesh::Quat4f& orientation) {
    kesh::Vec3f forward = orientation.transformYAxis();
    forward.z = 0;
    return forward;
}

// Compares the squared length, so the limit is a length of about 0.03. A camera looking almost
// straight up or down falls below it once its z is dropped.
bool tooShort(const kesh::Vec3f& v) {
    return v.x * v.x + v.y * v.y < 0.001f;
}

}  // namespace

OrderedItem::OrderedItem(const char* resourceName) : name(resourceName ? resourceName : "") {
    text = name;
}

void OrderedItem::appendOrder(int n) {
    if (order.empty())
        order.printf("%d", n);
    else
        order.printf("%s, %d", kesh::FString<100>(order).c_str(), n);
    setText("%s [%s]", name.c_str(), order.c_str());
}

void OrderedItem::clearOrder() {
    order.clear();
    text = name;
}

AnimMenu::AnimMenu(const char* bodyName, CharacterMenu* owner) : OrderedItem(bodyName), owner(owner) {
    selectCallback = subMenuCallback;
}

bool AnimMenu::onExpandCollapse(bool expand) {
    if (expand) {
        buildAnimList();
        return true;
    }
    // The result is the item's open state, so true refuses the collapse. The cast holds because
    // children from this index on are the OrderedItems of buildAnimList; its error lines leave a
    // single child.
    for (std::size_t i = kFirstAnimChild; i < children.size(); ++i)
        if (static_cast<OrderedItem*>(children[i].get())->isOrdered())
            return true;
    clearChildren();
    return false;
}

void AnimMenu::buildAnimList() {
    const plim::MetaInfoResource* catalogue = loadAnimList();
    if (!catalogue) {
        lineItem("couldn't get animlist");
        return;
    }
    const plim::MetaInfoResource::ResourceInfo* entry = catalogue->findResource(getName());
    if (!entry) {
        lineItem("couldn't find body resource info");
        return;
    }
    MenuItem* show = lineItem("Show this model");
    show->selectCallback = addBodyCallback;
    show->selectData = this;
    if (!entry->file)
        return;
    // Lists what shares a file with the body, by type code alone; nothing here checks that an
    // animation fits the skeleton.
    for (const plim::RelPtr<plim::MetaInfoResource::ResourceInfo>& element : entry->file->resources()) {
        const plim::MetaInfoResource::ResourceInfo* listed = element.get();
        if (!listed || listed->type != plim::BodyAnimResource::kTypeCode)
            continue;
        auto* anim = new OrderedItem(listed->name.get());
        anim->selectCallback = addAnimCallback;
        anim->selectData = this;
        addChild(anim);
    }
}

void AnimMenu::addBodyCallback(MenuItem*, void* bodyItem) {
    auto* body = static_cast<AnimMenu*>(bodyItem);
    body->owner->addBody(body);
}

void AnimMenu::addAnimCallback(MenuItem* item, void* bodyItem) {
    auto* body = static_cast<AnimMenu*>(bodyItem);
    // A body is put up only when none is shown. With another body already standing, the animation
    // goes to that one, even though it was picked under this item.
    if (!body->owner->hasBody())
        body->owner->addBody(body);
    body->owner->addAnim(static_cast<OrderedItem*>(item));
}

CharacterMenu::CharacterMenu() : MenuItem("Character preview...") {
    selectCallback = subMenuCallback;
}

CharacterMenu::~CharacterMenu() {
    onExpandCollapse(false);
    animations.clear();
    bodies.clear();
    advancedMenu.reset();
}

bool CharacterMenu::onExpandCollapse(bool expand) {
    if (!expand) {
        clearAnims();
        clearBodies();
        destroyPreview();
        clearChildren();
        setText("Character preview...");
        return false;
    }
    // The thing can still exist here if the item is expanded again without a collapse; it is then
    // kept where it stands.
    if (!previewThing) {
        previewThing = new PreviewThing();
        resetPosition();
    }
    const plim::MetaInfoResource* catalogue = loadAnimList();
    if (!catalogue) {
        setText("Couldn't get anim list resource.");
        return true;
    }
    MenuItem* clear = lineItem("Clear all animations");
    clear->selectCallback = clearAnimsCallback;
    clear->selectData = this;
    MenuItem* blending = lineItem("%s", "");
    blending->selectCallback = toggleBlendingCallback;
    blending->selectData = &blend;
    // Selecting the item runs the toggle, which flips this 1 to 0 and writes the label. The menu
    // thus opens with blending "false", and the text is made in one place.
    blend = 1;
    blending->onSelect();
    if (!info)
        info = std::make_unique<PreviewThingInfo>(previewThing.get());
    addChild(new TransformMenu(info.get()));
    // The previous entry serves as the cursor: null asks for the first body, and a null result
    // ends the list.
    for (const auto* entry = catalogue->findResource(plim::BodyResource::kTypeCode, nullptr); entry;
         entry = catalogue->findResource(plim::BodyResource::kTypeCode, entry))
        addChild(new AnimMenu(entry->name.get(), this));
    return true;
}

/// The advanced page may lie on a stack: it leaves it before the state that its items point into goes.
void CharacterMenu::destroyPreview() {
    if (advancedMenu && advancedMenu->getStack())
        advancedMenu->getStack()->removeMenu(advancedMenu);
    advancedMenu.reset();
    info.reset();
    // The world may have deleted the thing already, in which case the weak pointer gives null and
    // there is nothing to destroy.
    if (PreviewThing* thing = previewThing.get()) {
        thing->clearBody(-1);
        thing->destroyThing();
    }
    previewThing = nullptr;
}

void CharacterMenu::resetPosition() {
    PreviewThing* thing = previewThing.get();
    Camera* camera = g_sim->cameraStack ? g_sim->cameraStack->getActiveCamera() : nullptr;
    if (!thing || !camera)
        return;
    const Thing* target = camera->getFocus();
    if (!target)
        target = camera;
    kesh::Vec3f forward = flatForward(camera->getOrient());
    // The heading falls back in steps: the camera's, then the target's, then the Y axis.
    // normalized() below therefore gets a vector of usable length.
    if (tooShort(forward))
        forward = flatForward(target->getOrient());
    if (tooShort(forward))
        forward = kesh::Vec3f::unitY;
    forward = forward.normalized() * kDistanceInFront;

    kesh::Vec3f position = target->getCellPosition() + forward;
    const kesh::Vec3f start = position + kesh::Vec3f{0, 0, kDropFrom};
    const kesh::Vec3f end = start - kesh::Vec3f{0, 0, kDropDepth};
    SimCollisionResult hit;
    // The figure is dropped onto the ground. From a position at height 10 the segment runs from 12
    // down to 2, and a hit at time 0.4 puts it at 8. Without a hit it keeps the target's height.
    if (g_sim->thingTree && g_sim->thingTree->collideSegment(thing, start, end, plim::collision::kSolidWorld, &hit))
        position = start + (end - start) * hit.time;
    // The reversed direction turns the figure back towards the target.
    thing->warp(position, coords::orient(-forward, 0), target->getCell());
}

void CharacterMenu::addBody(OrderedItem* item) {
    PreviewThing* thing = previewThing.get();
    if (!thing)
        return;
    // This empties the playlist as well, and it happens before the new body is tried: if that
    // fails, nothing is shown. At most one body is listed, so its label reads "[1]".
    clearBodies();
    if (thing->addBody(item->getName(), -1, nullptr) == -1)
        return;
    bodies.emplace_back(item);
    item->appendOrder(static_cast<int>(bodies.size()));
}

void CharacterMenu::addAnim(OrderedItem* item) {
    PreviewThing* thing = previewThing.get();
    if (!thing || !thing->addAnim(item->getName(), -1, blend != 0))
        return;
    // The same item may be added repeatedly and collects one number for each place, as in "walk
    // [1, 3]".
    animations.emplace_back(item);
    item->appendOrder(static_cast<int>(animations.size()));
}

void CharacterMenu::clearAnims() {
    for (const kesh::ref<OrderedItem>& item : animations)
        item->clearOrder();
    animations.clear();
    if (PreviewThing* thing = previewThing.get())
        thing->clearAnims(-1);
}

void CharacterMenu::clearBodies() {
    // The animations go first, while the bodies they play on are still there.
    clearAnims();
    for (const kesh::ref<OrderedItem>& item : bodies)
        item->clearOrder();
    bodies.clear();
    if (PreviewThing* thing = previewThing.get())
        thing->clearBody(-1);
}

void CharacterMenu::popupAdvancedMenu() {
    PreviewThing* thing = previewThing.get();
    Menu* page = getTopMenu();
    if (!thing || !page)
        return;
    // The page and the transform item work on the same `info`, so it is made here only if missing.
    // The page itself is kept for the next popup until destroyPreview drops it.
    if (!info)
        info = std::make_unique<PreviewThingInfo>(thing);
    if (!advancedMenu)
        advancedMenu = new AdvancedMenu(info.get());
    page->getStack()->pushMenu(advancedMenu);
}

void CharacterMenu::doDebugThing() {
    PreviewThing* thing = previewThing.get();
    if (!thing)
        return;
    dbgLoadResourceFile(kTestEffectFile);
    thing->addEffect(kTestEffect, 0);
}

void CharacterMenu::clearAnimsCallback(MenuItem*, void* menu) {
    static_cast<CharacterMenu*>(menu)->clearAnims();
}

void CharacterMenu::toggleBlendingCallback(MenuItem* item, void* flag) {
    // `flag` points straight at the menu's `blend`, which addAnim reads for each later animation;
    // those already in the playlist are not changed here.
    int& blend = *static_cast<int*>(flag);
    blend = blend ? 0 : 1;
    item->setText("Blend animation transitions: %s", blend ? "true" : "false");
}

}  // namespace vorn
