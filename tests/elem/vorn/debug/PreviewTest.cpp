/*
 * Puts two small figures on a test disc and checks the preview tools on them, from the inside out.
 * A figure made of several bodies comes first, then the thing that stands it in the world and
 * plays a list of animations on each body, then the menu that drives that thing, and last the
 * slider item. Bodies and animations are found through the catalogue in animlist.res, which has to
 * be loaded before anything is looked up in it. Time moves only when a test ticks or sets it.
 */
#include "elem/records/BodyResource.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/debug/CharacterMenu.h"
#include "elem/vorn/debug/FullBody.h"
#include "elem/vorn/debug/PreviewThing.h"
#include "elem/vorn/debug/PreviewTools.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/resource/FindResource.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorn {
namespace {

using testing::ElementsAre;

/// Two small figures in files of their own, with their animations beside them, and the catalogue that lists them.
constexpr char kFigures[] = R"(
local function figure(name, anims)
    disc.resources(name .. ".res"):body{name = name, lods = {},
        bones = {{"hips", size = 0.3}, {"head", parent = "hips", translate = {0, 0, 1}}},
        markers = {{"top", translate = {0, 0, 2}}, {"hand", translate = {0.5, 0, 1}}}}
    local file = disc.resources(name .. "_anims.res")
    for anim, duration in pairs(anims) do
        file:anim{name = name .. "/" .. anim, duration = duration}
    end
end
figure("chars/ann", {short = 0.5, long = 1, third = 0.5, fourth = 0.5})
figure("chars/bob", {nod = 0.5, shake = 0.5, wave = 0.5})
disc.resources("animlist.res"):catalogue{name = "animlist", types = {"body", "banm"}}
)";

// Describes the files in its constructor, so a class that names this as its first base has them on
// the disc before its other bases are built.
struct Disc {
    Disc() { disc.describe(kFigures); }
    support::TestDisc disc;
};

// Bases are destroyed in reverse order, so the disc also outlives the world.
class PreviewTest : public Disc, public support::WorldTest {
protected:
    const plim::BodyResource* body(const char* name) {
        // Naming the catalogue lets the figure's own file be loaded on demand. The tests that call
        // this or anim load animlist.res first.
        return findOrLoadResource<plim::BodyResource>(name, "animlist");
    }
    const plim::BodyAnimResource* anim(const char* name) {
        return findOrLoadResource<plim::BodyAnimResource>(name, "animlist");
    }
    // Gives the ids in the order in which the figure keeps its bodies, which puts a parent before
    // its children.
    std::vector<int> order(const FullBody& figure) {
        std::vector<int> ids;
        for (const auto& sub : figure.getSubBodies())
            ids.push_back(sub->id);
        return ids;
    }
    const plim::BodyAnimResource* playing(PreviewThing& thing, int id) {
        // The body must exist. The result is null while it has no animation.
        return thing.getFigure().getBody(id)->getAnim();
    }
    PreviewThing& makeThing() {
        wendle::loadResFile("animlist.res", wendle::Cache::Startup);
        return *(thing = new PreviewThing());
    }
    // Runs before the world is torn down. The weak pointer reads null if the thing is already
    // gone, so it is not deleted twice.
    ~PreviewTest() override {
        if (PreviewThing* made = thing.get())
            delete made;
    }

    kesh::WeakPtr<PreviewThing> thing;
};

TEST_F(PreviewTest, AFigureOrdersParentsBeforeChildrenWhateverTheOrderOfAttaching) {
    wendle::loadResFile("animlist.res", wendle::Cache::Startup);
    FullBody figure(&gameScheduler);
    // Bodies are attached from the leaf upwards: 2 hangs on 1 and 1 hangs on 0, and neither parent
    // is there when its child comes.
    figure.attachBody(2, body("chars/ann"), 1, "hand");
    figure.attachBody(1, body("chars/bob"), 0, "top");
    EXPECT_THAT(order(figure), ElementsAre(1, 2)) << "the first child's parent came; its own is not there yet";
    EXPECT_EQ(figure.findsub(1)->parent, nullptr);
    figure.attachBody(0, body("chars/ann"), FullBody::kNoParent, nullptr);
    EXPECT_THAT(order(figure), ElementsAre(0, 1, 2));
    EXPECT_EQ(figure.findsub(2)->parent, figure.findsub(1));

    // Bob hangs 2 above Ann's origin, and the second Ann hangs on Bob's hand, half a unit aside and 1 up from that.
    figure.sync(0);
    const kesh::Vec3f hand = figure.getBody(2)->getWorldMatrix().translation();
    EXPECT_NEAR(hand.x, 0.5f, 1e-5f);
    EXPECT_NEAR(hand.z, 3.0f, 1e-5f);

    // Removing a parent leaves its child in the figure without a parent.
    EXPECT_TRUE(figure.removeBody(0));
    EXPECT_THAT(order(figure), ElementsAre(1, 2));
    EXPECT_EQ(figure.findsub(1)->parent, nullptr);
    EXPECT_EQ(figure.getBodyParentId(1), 0) << "the parent id stays";
    EXPECT_EQ(figure.getBodyParentId(7), -1);
    EXPECT_STREQ(figure.getBodyParentMarker(7), "");
    EXPECT_FALSE(figure.removeBody(0));
}

TEST_F(PreviewTest, AFigureAnswersForBodiesItDoesNotHave) {
    wendle::loadResFile("animlist.res", wendle::Cache::Startup);
    FullBody figure(&gameScheduler);
    // The id 3 rather than 0 makes the body's bits visible in the transform id below.
    figure.attachBody(3, body("chars/ann"), FullBody::kNoParent, nullptr);
    EXPECT_EQ(figure.getMarkerPos("nose"), kesh::Vec3f::zero);
    EXPECT_FALSE(figure.getAnimFlags(9));
    EXPECT_EQ(figure.getAnimTime(9), 0);
    EXPECT_EQ(figure.findTransformID("nose"), 0);
    const int id = figure.findTransformID("top");
    EXPECT_EQ(id >> 8 & 0xF, 3) << "the sub-body's id sits in bits 8 to 11";
    GenericTransform transform;
    figure.getTransform(id, &transform);
    EXPECT_TRUE(transform.matrixValid);
    // Replaces body 3 with body 5, which does not exist, and keeps the other bits. The transform
    // is still marked valid from the call before, so the false below shows that a failed lookup
    // clears the mark.
    figure.getTransform((id & ~0xF00) | 0x500, &transform);
    EXPECT_FALSE(transform.matrixValid);
}

TEST_F(PreviewTest, AnimationControlsReachOneBodyByIdOrEveryBody) {
    wendle::loadResFile("animlist.res", wendle::Cache::Startup);
    FullBody figure(&gameScheduler);
    figure.attachBody(0, body("chars/ann"), FullBody::kNoParent, nullptr);
    figure.attachBody(1, body("chars/bob"), 0, "hand");
    // One animation goes to both bodies, even though it belongs to Ann's folder.
    figure.setFullAnim(anim("chars/ann/long"), {});
    EXPECT_EQ(figure.getBody(1)->getAnim(), anim("chars/ann/long"));
    figure.setAnim(1, anim("chars/bob/nod"), {});
    // No body has the id 7, so this must leave both animations as they are.
    figure.setAnim(7, anim("chars/bob/wave"), {});
    EXPECT_EQ(figure.getBody(0)->getAnim(), anim("chars/ann/long")) << "only the body with the id";

    // Progress is a share of each body's own animation: 1 s for the long one, 0.5 s for the nod.
    figure.setFullAnimProgress(0.5f);
    EXPECT_FLOAT_EQ(figure.getAnimTime(0), 0.5f);
    EXPECT_FLOAT_EQ(figure.getAnimTime(1), 0.25f);
    // A share of 0.2 of the half-second nod is 0.1 s, and the body that was not named stays at 0.5
    // s.
    figure.setAnimProgress(1, 0.2f);
    EXPECT_FLOAT_EQ(figure.getAnimTime(1), 0.1f);
    EXPECT_FLOAT_EQ(figure.getAnimProgress(1), 0.2f);
    EXPECT_FLOAT_EQ(figure.getAnimTime(0), 0.5f);
    // This sets seconds rather than a share, so both bodies get the same 0.4 whatever the length
    // of their animations.
    figure.setFullAnimTime(0.4f);
    EXPECT_FLOAT_EQ(figure.getAnimTime(0), 0.4f);
    EXPECT_FLOAT_EQ(figure.getAnimTime(1), 0.4f);
    figure.setAnimTime(9, 0.1f);
    EXPECT_FLOAT_EQ(figure.getAnimTime(0), 0.4f) << "an id that no body has changes nothing";
}

TEST_F(PreviewTest, BodiesTakeIdsInTurnAndFilesLoadOnDemand) {
    PreviewThing& figure = makeThing();
    // A name that is not found takes no id, so the next body still gets 0.
    EXPECT_EQ(figure.addBody("chars/nobody", -1, nullptr), -1);
    EXPECT_EQ(figure.addBody("chars/ann", -1, nullptr), 0) << "its file was loaded through the catalogue";
    EXPECT_EQ(figure.addBody("chars/bob", -1, nullptr), 1);
    // Here -1 stands for every body. Ids 0 and 1 are not given out again, and the next body gets
    // 2.
    figure.clearBody(-1);
    EXPECT_EQ(figure.addBody("chars/bob", -1, nullptr), 2) << "clearing does not reset the count";
    EXPECT_FALSE(figure.addAnim("chars/bob/none", -1, false));
    EXPECT_FALSE(figure.addEffect("anything", -1)) << "-1 names no body here";
}

TEST_F(PreviewTest, APlaylistPlaysInTurnAndStartsAgain) {
    PreviewThing& figure = makeThing();
    const int id = figure.addBody("chars/ann", -1, nullptr);
    ASSERT_TRUE(figure.addAnim("chars/ann/short", id, false));
    // With -1 the animation goes to every body, which here is the same one as above.
    ASSERT_TRUE(figure.addAnim("chars/ann/long", -1, false));
    tick(2);
    // Each plays for its length, half a second and then one, at 30 ticks a second.
    const std::pair<const char*, int> turns[] = {
        {"chars/ann/short", 15}, {"chars/ann/long", 30}, {"chars/ann/short", 15}};
    for (const auto& [name, ticks] : turns) {
        ASSERT_EQ(playing(figure, id), anim(name));
        int played = 0;
        // The limit of 100 ends the loop if the animation never changes, so the test fails instead
        // of hanging.
        while (playing(figure, id) == anim(name) && played < 100) {
            tick();
            ++played;
        }
        EXPECT_NEAR(played, ticks, 1) << name;
    }
}

TEST_F(PreviewTest, BodiesWithSyncPointsGoOnTogether) {
    PreviewThing& figure = makeThing();
    const int ann = figure.addBody("chars/ann", -1, nullptr);
    const int bob = figure.addBody("chars/bob", -1, nullptr);
    // Ann's list is short, sync, long and Bob's is nod, shake, sync, wave. Ann reaches her sync
    // point after half a second and Bob reaches his after a full one.
    figure.addAnim("chars/ann/short", ann, false);
    figure.addSync(ann);
    figure.addAnim("chars/ann/long", ann, false);
    figure.addAnim("chars/bob/nod", bob, false);
    figure.addAnim("chars/bob/shake", bob, false);
    figure.addSync(bob);
    figure.addAnim("chars/bob/wave", bob, false);

    // Twenty ticks are two thirds of a second: Ann's animation ended at about 15, and Bob is in
    // his second until about 30.
    tick(20);
    EXPECT_EQ(playing(figure, ann), anim("chars/ann/short")) << "Ann waits for Bob";
    EXPECT_EQ(playing(figure, bob), anim("chars/bob/shake"));
    int tickOfAnn = 0, tickOfBob = 0;
    // Zero means not seen yet, so the count starts at 1. Twenty more ticks reach 40, well past the
    // 30 at which Bob is done.
    for (int t = 1; t <= 20 && !(tickOfAnn && tickOfBob); ++t) {
        tick();
        if (!tickOfAnn && playing(figure, ann) == anim("chars/ann/long"))
            tickOfAnn = t;
        if (!tickOfBob && playing(figure, bob) == anim("chars/bob/wave"))
            tickOfBob = t;
    }
    // Without this check, two changes that never came would both be 0 and pass as equal.
    EXPECT_NE(tickOfAnn, 0);
    EXPECT_EQ(tickOfAnn, tickOfBob);
}

TEST_F(PreviewTest, APlaylistOfSyncPointsAloneCountsAsEmpty) {
    PreviewThing& figure = makeThing();
    const int id = figure.addBody("chars/ann", -1, nullptr);
    // Two sync points in a row leave the list with no animation to arrive at, yet the ticks must
    // return with nothing playing.
    EXPECT_TRUE(figure.addSync(id));
    EXPECT_TRUE(figure.addSync(id));
    tick(3);
    EXPECT_EQ(playing(figure, id), nullptr);
    figure.clearAnims(-1);
    figure.addAnim("chars/ann/short", id, true);
    tick();
    EXPECT_EQ(playing(figure, id), anim("chars/ann/short"));
}

TEST_F(PreviewTest, AnAnimationsSoundIsLookedForFromTheLastFolderForwards) {
    disc.load(R"(file:sound{name = "chars/ann/sounds/sub/step"} file:sound{name = "chars/sounds/ann/sub/step"}
                 file:sound{name = "chars/sounds/ann/sub/only"})");
    // Two sounds fit this name, and the one with its sounds folder nearer the end of the path
    // wins.
    EXPECT_EQ(findAnimSound("chars/ann/sub/step"), findResource<plim::SoundDataResource>("chars/ann/sounds/sub/step"));
    // This sound exists only with the sounds folder directly under chars, so the search has to go
    // on to the front of the path.
    EXPECT_EQ(findAnimSound("chars/ann/sub/only"), findResource<plim::SoundDataResource>("chars/sounds/ann/sub/only"));
    EXPECT_EQ(findAnimSound("chars/ann/sub/none"), nullptr);
}

// Puts the character menu on a page of a stack, still collapsed, so each test expands it with its
// first selection.
class CharacterMenuTest : public PreviewTest {
protected:
    CharacterMenuTest() {
        wendle::loadResFile("animlist.res", wendle::Cache::Startup);
        page->addChild(menu);
        stack.pushMenu(page);
    }
    // Members are destroyed only after this body has run, so the menu is let go here by hand. The
    // tick then runs while the world still exists.
    ~CharacterMenuTest() override {
        stack.clear();
        page.reset();
        tick();
    }

    // Matches the whole text, so "chars/ann" no longer finds the line once it reads "chars/ann
    // [1]". A missing line throws, which fails the test at once.
    MenuItem& line(const MenuItem& item, const std::string& text) {
        for (const auto& child : item.getChildren())
            if (text == child->getText())
                return *child;
        throw std::invalid_argument("no line " + text);
    }

    MenuStack stack;
    kesh::ref<Menu> page = new Menu();
    CharacterMenu* menu = new CharacterMenu();
};

TEST_F(CharacterMenuTest, ExpandingStandsAFigureAndListsTheBodies) {
    menu->onSelect();
    ASSERT_NE(menu->getPreviewThing(), nullptr);
    EXPECT_EQ(menu->getPreviewThing()->getCellPosition(), kesh::Vec3f::zero) << "no camera: it stays where it is";
    std::vector<std::string> lines;
    for (const auto& child : menu->getChildren())
        lines.emplace_back(child->getText());
    EXPECT_THAT(lines, ElementsAre("Clear all animations", "Blend animation transitions: false", "Transform...",
                                   "chars/ann", "chars/bob"));
    // Selecting the line flips the setting. The text is then read from the menu again rather than
    // from a line kept from before.
    line(*menu, "Blend animation transitions: false").onSelect();
    EXPECT_NE(menu->getChildren()[1]->getText(), nullptr);
    EXPECT_STREQ(menu->getChildren()[1]->getText(), "Blend animation transitions: true");

    menu->onSelect();
    EXPECT_EQ(menu->getPreviewThing(), nullptr);
    EXPECT_TRUE(menu->getChildren().empty());
}

TEST_F(CharacterMenuTest, ChosenAnimationsShowTheirPlacesAndTheBodyComesFirst) {
    menu->onSelect();
    MenuItem& ann = line(*menu, "chars/ann");
    ann.onSelect();
    ASSERT_STREQ(ann.getChildren()[0]->getText(), "Show this model");
    // The ref keeps this line alive when ann collapses and drops its children, because first is
    // still read at the end of the test.
    const kesh::ref<MenuItem> held = ann.getChildren()[1];
    MenuItem& first = *held;
    const std::string firstName = first.getText();
    first.onSelect();
    EXPECT_STREQ(ann.getText(), "chars/ann [1]");
    EXPECT_EQ(first.getText(), firstName + " [1]");
    // The second animation takes place 2, so choosing the first one again gives it place 3 beside
    // its place 1.
    ann.getChildren()[2]->onSelect();
    first.onSelect();
    EXPECT_EQ(first.getText(), firstName + " [1, 3]");
    // The line that shows the model and Ann's four animations make five.
    EXPECT_EQ(ann.getChildren().size(), 5u);

    ann.onSelect();
    EXPECT_FALSE(ann.expanded) << "only its first two animations play";
    EXPECT_TRUE(ann.getChildren().empty());
    ann.onSelect();
    // Child 0 is the model's line, so child 3 is the third animation. With it in the list,
    // selecting ann no longer collapses the line.
    ann.getChildren()[3]->onSelect();
    ann.onSelect();
    EXPECT_TRUE(ann.expanded) << "its third animation plays";

    MenuItem& bob = line(*menu, "chars/bob");
    bob.onSelect();
    // Showing Bob replaces Ann as the body, so the places on her line and on her animations go
    // too.
    bob.getChildren()[0]->onSelect();
    EXPECT_STREQ(bob.getText(), "chars/bob [1]");
    EXPECT_STREQ(ann.getText(), "chars/ann");
    EXPECT_EQ(first.getText(), firstName) << "another body clears every order";
}

TEST_F(CharacterMenuTest, CollapsingTakesTheAdvancedPageOffItsStack) {
    menu->onSelect();
    menu->popupAdvancedMenu();
    ASSERT_EQ(stack.top(), menu->getAdvancedMenu());
    MenuItem& targets = *stack.top()->getChildren()[0];
    // Opens the list on the advanced page, so that the collapse below has to deal with a page
    // whose lines are expanded.
    targets.onSelect();
    menu->onSelect();
    EXPECT_EQ(stack.top(), page.get());
    EXPECT_EQ(menu->getAdvancedMenu(), nullptr);
}

TEST_F(CharacterMenuTest, TargetItemsRebuildTheirListAndKeepTheHighlight) {
    menu->onSelect();
    PreviewThing& figure = *menu->getPreviewThing();
    figure.addBody("chars/ann", -1, nullptr);
    figure.addBody("chars/bob", -1, nullptr);
    // Ids are not reused, so the bodies left after the next call are 1 and 2. These are the
    // targets expected further down.
    figure.clearBody(0);
    figure.addBody("chars/ann", -1, nullptr);
    menu->popupAdvancedMenu();
    Menu& advanced = *stack.top();
    EXPECT_STREQ(advanced.getText(), "Super-Deluxe Character Preview Tool");
    MenuItem& targets = *advanced.getChildren()[0];
    targets.onSelect();
    EXPECT_STREQ(targets.getChildren()[0]->getText(), "Attachment model: <none>");
    EXPECT_STREQ(targets.getChildren()[1]->getText(), "Attachment point: <none>");
    advanced.moveSelection(0);
    // The call before puts the highlight on the first line that can be selected, and this goes
    // four lines down from there.
    advanced.moveSelection(4);
    ASSERT_STREQ(advanced.getSelection()->getText(), "Set all anim targets");
    const int index = advanced.getSelectionIndex();
    // Selecting rebuilds the list and replaces the highlighted line, so the place is compared by
    // index and the line is asked for anew.
    advanced.getSelection()->onSelect();
    EXPECT_EQ(advanced.getSelectionIndex(), index);
    EXPECT_STREQ(advanced.getSelection()->getText(), "Set all anim targets") << "a new line in the same place";
    EXPECT_THAT(menu->getInfo()->animTargets, ElementsAre(1, 2));
    // The next line down empties the targets again, and the highlight stays on it through that
    // rebuild as well.
    advanced.moveSelection(1);
    advanced.getSelection()->onSelect();
    EXPECT_EQ(advanced.getSelectionIndex(), index + 1);
    EXPECT_TRUE(menu->getInfo()->animTargets.empty());
}

TEST(SliderItemTest, AValueStaysWithinItsBoundsOrWrapsRound) {
    struct Case {
        float minimum, maximum;
        bool wrap;
        float set, expected;
    };
    // A wrapping range includes its minimum but not its maximum: 190 becomes 190 - 360 = -170, and
    // 180 itself becomes -180. Without wrapping, the value stops at the nearer bound. NaN ends at
    // 0, which is the minimum of that case.
    const Case cases[] = {
        {-180, 180, true, 190, -170}, {-180, 180, true, 180, -180}, {-180, 180, true, -190, 170},
        {0, 10, false, 12, 10},       {0, 10, false, -1, 0},        {0, 10, false, NAN, 0},
        {0, 10, false, 4, 4},
    };
    for (const Case& c : cases) {
        kesh::ref<SliderItem> slider = new SliderItem("s", 0, c.minimum, c.maximum, 1, c.wrap);
        slider->setSliderValue(c.set);
        EXPECT_EQ(slider->getValue(), c.expected) << c.set;
    }
}

TEST(SliderItemTest, TheStickSlidesTheValueAndCancelPutsItBack) {
    MenuStack stack;
    kesh::ref<Menu> page = new Menu();
    stack.pushMenu(page);
    // Starts at 0 and moves 2 units a second at full stick, with bounds far enough away not to
    // matter here.
    auto* slider = new SliderItem("s", 0, -SliderItem::kLargest, SliderItem::kLargest, 2, false);
    page->addChild(slider);
    int changes = 0;
    // The callback is a plain function pointer, so the lambda captures nothing and gets the
    // counter through the void pointer.
    slider->setSliderChangeCallback([](SliderItem*, void* count) { ++*static_cast<int*>(count); }, &changes);
    slider->onSelect();
    EXPECT_EQ(slider->colorIndex, MenuRenderAttr::kEditing);
    MenuInput input{.dt = 0.1f, .x = 1};
    // Ten calls of 0.1 s at 2 units a second add up to 2, and each of them reports one change.
    // Summing 0.1 is inexact, hence the tolerance below.
    for (int i = 0; i < 10; ++i)
        SliderItem::sliderInputCallback(&input, slider);
    EXPECT_NEAR(slider->getValue(), 2.0f, 1e-5f);
    EXPECT_EQ(changes, 10);
    // Moves on to about 2.2, so the cancel has to undo the whole edit and not just its last step.
    SliderItem::sliderInputCallback(&input, slider);
    // Assigning a new input also resets the stick and the time step to their defaults, which
    // leaves just the cancel.
    input = {.cancel = true};
    SliderItem::sliderInputCallback(&input, slider);
    EXPECT_EQ(slider->getValue(), 0);
    EXPECT_NE(slider->colorIndex, MenuRenderAttr::kEditing);
}

}  // namespace
}  // namespace vorn
