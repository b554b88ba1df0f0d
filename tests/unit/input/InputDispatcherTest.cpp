// Touch and key dispatch over a small running tree: order, claiming and swallowing, the two
// listener modes, cancellation, and trees changing under the dispatch.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"

using engine::InputDispatcher;
using engine::Node;
using engine::NodePtr;
using engine::Touch;
using engine::TouchListener;
using engine::Vec2;
using Journal = std::vector<std::string>;

namespace {

// Feeds touches and keys straight into an InputDispatcher and checks which listeners hear them,
// and in what order. The fixture hands the dispatcher a root node, the tests hang children and
// listeners under it, and the callbacks append "<name>:<phase>" strings to one shared journal.
// Comparing that journal with a literal list therefore checks the callers, their phases and their
// order at once. The journal grows for the length of a test, so a test with several steps clears
// it before a step it wants to judge alone.
class DispatchTest : public ::testing::Test {
protected:
    // The root is entered by hand because nothing else here starts the tree. Nodes added under it
    // count as running, while a node left out of it does not.
    void SetUp() override {
        root = named("root");
        root->onEnter();
        // The supplier reads `root` when it is called and appends a raw pointer. The fixture's
        // NodePtr keeps the node alive while the dispatcher uses it.
        input.setRoots([this](std::vector<Node*>& roots) { roots.push_back(root.get()); });
    }
    void TearDown() override {
        // Pairs with the onEnter in SetUp. The null check matters if SetUp stopped before creating
        // the root, since gtest still runs TearDown then.
        if (root) root->onExit();
    }
    static NodePtr named(const std::string& name) {
        auto n = Node::create();
        n->setName(name);
        return n;
    }
    // Adds a named node under `parent`. `z` places it among its siblings and, when negative,
    // behind the parent itself. The caller also gets a shared pointer, so removing the node from
    // the tree does not destroy it while the test holds that pointer.
    NodePtr child(Node& parent, const std::string& name, int z = 0) {
        auto n = named(name);
        parent.addChild(n, z);
        return n;
    }
    // A one-by-one listener on `node` that journals every call as "<name>:<phase>".
    std::shared_ptr<TouchListener> oneByOne(Node& node, bool claim, bool swallow = false) {
        auto l = TouchListener::createOneByOne();
        // The name is copied here and again into each callback, so journaling does not need the
        // node to be alive or to keep its name.
        const std::string name = node.getName();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](const Touch&) {
            journal.push_back(name + ":began");
            // The return value is the claim: true makes this listener follow the touch through
            // moved and ended, false drops it after began.
            return claim;
        };
        l->onTouchMoved = [this, name](const Touch&) { journal.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](const Touch&) { journal.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { journal.push_back(name + ":cancelled"); };
        node.addTouchListener(l);
        // Returned so that a test can change flags or replace a callback after the listener has
        // been registered.
        return l;
    }
    // The whole-list counterpart of oneByOne. These callbacks return nothing, so such a listener
    // cannot claim a touch; the journal adds the number of touches passed in, as in
    // "front:all-began(1)".
    std::shared_ptr<TouchListener> allAtOnce(Node& node) {
        auto l = TouchListener::createAllAtOnce();
        const std::string name = node.getName();
        l->onTouchesBegan = [this, name](const std::vector<Touch>& t) { journal.push_back(name + ":all-began" + count(t)); };
        l->onTouchesMoved = [this, name](const std::vector<Touch>& t) { journal.push_back(name + ":all-moved" + count(t)); };
        l->onTouchesEnded = [this, name](const std::vector<Touch>& t) { journal.push_back(name + ":all-ended" + count(t)); };
        l->onTouchesCancelled = [this, name](const std::vector<Touch>& t) {
            journal.push_back(name + ":all-cancelled" + count(t));
        };
        node.addTouchListener(l);
        return l;
    }
    static std::string count(const std::vector<Touch>& t) { return std::string("(").append(std::to_string(t.size())).append(")"); }
    // One complete touch: down, one move, up. Because the touch is ended, the same id can be used
    // again by a second tap() in the same test.
    void tap(int id = 1) {
        input.touchBegan(id, {10, 10});
        input.touchMoved(id, {12, 12});
        input.touchEnded(id, {12, 12});
    }

    NodePtr root;
    InputDispatcher input;
    Journal journal;
};

TEST_F(DispatchTest, TouchesGoFrontToBackInDrawingOrder) {
    auto a = child(*root, "a", 0);
    auto b = child(*root, "b", 1);
    auto c = child(*root, "c", -1);
    auto a1 = child(*a, "a1", 0);
    auto a2 = child(*a, "a2", -1);
    // Nobody claims, so the touch is offered to the whole tree and the journal shows the full
    // order. Negative z draws a child before its parent (c before root, a2 before a), and dispatch
    // runs through the drawing order backwards.
    for (Node* n : {root.get(), a.get(), b.get(), c.get(), a1.get(), a2.get()}) oneByOne(*n, false);
    input.touchBegan(1, {0, 0});
    // Drawn: c, root, a2, a, a1, b.
    EXPECT_EQ(journal, (Journal{"b:began", "a1:began", "a:began", "a2:began", "root:began", "c:began"}));
    EXPECT_FALSE(input.isTouchDown(1));  // no one claimed it
}

// One row of the claim table: how the two overlapping listeners are set up, and the journal a full
// tap must leave.
struct ClaimCase {
    const char* name;
    bool frontClaims, frontSwallows, backClaims;
    Journal expected;
};

// gtest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class DispatchClaims : public DispatchTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(DispatchClaims, OnlyClaimersFollowTheTouchAndSwallowingHidesItFromThoseBehind) {
    const auto& c = GetParam();
    auto back = child(*root, "back", 0);
    auto front = child(*root, "front", 1);
    // The front node has z 1 and the back node z 0, so the front listener is asked first. The back
    // one does not swallow, having nobody of interest behind it.
    oneByOne(*front, c.frontClaims, c.frontSwallows);
    oneByOne(*back, c.backClaims);
    tap();
    EXPECT_EQ(journal, c.expected);
}

// Swallowing works only together with a claim. In front_declines the front listener has swallowing
// on but returns false, so the back one is still offered the touch and gets its move and end. In
// front_shares both claim, and each phase runs front to back before the next phase starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, DispatchClaims,
    ::testing::Values(
        ClaimCase{"front_swallows", true, true, true, {"front:began", "front:moved", "front:ended"}},
        ClaimCase{"front_shares", true, false, true,
                  {"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}},
        ClaimCase{"front_declines", false, true, true, {"front:began", "back:began", "back:moved", "back:ended"}},
        ClaimCase{"nobody_claims", false, false, false, {"front:began", "back:began"}}),
    [](const ::testing::TestParamInfo<ClaimCase>& p) { return std::string(p.param.name); });

TEST_F(DispatchTest, TouchCarriesStartAndPreviousLocations) {
    auto n = child(*root, "n");
    std::vector<Touch> seen;
    auto l = TouchListener::createOneByOne();
    // The comma expression stores the touch and then yields true. Without that claim the moves and
    // the end would not reach this listener.
    l->onTouchBegan = [&](const Touch& t) { return seen.push_back(t), true; };
    l->onTouchMoved = [&](const Touch& t) { seen.push_back(t); };
    l->onTouchEnded = [&](const Touch& t) { seen.push_back(t); };
    n->addTouchListener(l);
    input.touchBegan(4, {1, 1});
    input.touchMoved(4, {5, 2});
    input.touchMoved(4, {9, 3});
    input.touchEnded(4, {10, 4});
    ASSERT_EQ(seen.size(), 4u);
    // seen[0] is the began, seen[1] and seen[2] are the moves, seen[3] is the end. The second move
    // goes from (5, 2) to (9, 3), so its previous location is the first move's and its delta is
    // (4, 1), not the distance from the start at (1, 1).
    EXPECT_EQ(seen[2].id, 4);
    EXPECT_EQ(seen[2].location, (Vec2{9, 3}));
    EXPECT_EQ(seen[2].previousLocation, (Vec2{5, 2}));
    EXPECT_EQ(seen[2].getDelta(), (Vec2{4, 1}));
    EXPECT_EQ(seen[3].startLocation, (Vec2{1, 1}));
    EXPECT_EQ(seen[3].location, (Vec2{10, 4}));
    // Moves and ends of unknown touches are nobody's business.
    input.touchMoved(99, {0, 0});
    input.touchEnded(99, {0, 0});
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(DispatchTest, AllAtOnceListenersGetWhatWasNotSwallowed) {
    auto back = child(*root, "back", 0);
    auto front = child(*root, "front", 1);
    allAtOnce(*front);
    auto claimer = oneByOne(*back, true, false);
    tap();
    // One-by-one listeners go first even when drawn behind.
    EXPECT_EQ(journal, (Journal{"back:began", "front:all-began(1)", "back:moved", "front:all-moved(1)", "back:ended",
                                "front:all-ended(1)"}));
    journal.clear();
    // Switching the flag on a listener already registered takes effect with the next touch. The
    // all-at-once listener then hears nothing of that touch, neither its began nor its later
    // phases.
    claimer->setSwallowTouches(true);
    tap();
    EXPECT_EQ(journal, (Journal{"back:began", "back:moved", "back:ended"}));
}

TEST_F(DispatchTest, CancelReachesClaimersInsteadOfEnd) {
    auto a = child(*root, "a", 0);
    auto b = child(*root, "b", 1);
    oneByOne(*a, true);
    allAtOnce(*b);
    input.touchBegan(1, {0, 0});
    input.touchBegan(2, {5, 5});
    // Drops the began entries so that the comparison below sees only what the cancel causes.
    journal.clear();
    input.cancelAllTouches();
    // Touches are cancelled one by one: for each, the claimer hears it first and then the
    // all-at-once listener, with a list of one. Two active touches therefore give two "(1)"
    // entries, not a single "(2)".
    EXPECT_EQ(journal, (Journal{"a:cancelled", "b:all-cancelled(1)", "a:cancelled", "b:all-cancelled(1)"}));
    EXPECT_EQ(input.activeTouchCount(), 0u);
    journal.clear();
    // The cancel has already forgotten touch 1, so its late end counts as an unknown touch and
    // reaches nobody.
    input.touchEnded(1, {0, 0});
    EXPECT_TRUE(journal.empty());
}

// The skipped listeners would claim without swallowing, so one offered the touch by mistake would
// add its own line to the journal. The live listener proves that the dispatch did run.
TEST_F(DispatchTest, NewTouchesSkipHiddenStoppedAndDisabledListeners) {
    auto hiddenParent = child(*root, "hiddenParent");
    auto underHidden = child(*hiddenParent, "underHidden");
    // The child's own visible flag is untouched; a hidden ancestor is enough to keep new touches
    // away from it.
    hiddenParent->setVisible(false);
    oneByOne(*underHidden, true);
    auto disabled = child(*root, "disabled");
    oneByOne(*disabled, true)->setEnabled(false);
    auto offstage = named("offstage");  // never added: not running
    oneByOne(*offstage, true);
    auto live = child(*root, "live", -5);
    oneByOne(*live, false);
    input.touchBegan(1, {0, 0});
    EXPECT_EQ(journal, (Journal{"live:began"}));

    // Touches switched off (a scene fade): nothing is offered at all.
    journal.clear();
    input.setTouchEnabled(false);
    input.touchBegan(2, {0, 0});
    EXPECT_TRUE(journal.empty());
}

TEST_F(DispatchTest, ListenerOfAHiddenClaimerStillHearsTheEnd) {
    auto button = child(*root, "button");
    auto l = oneByOne(*button, true);
    // Replaces the callback set by oneByOne, while moved and ended keep theirs. Visibility is
    // judged when a touch begins, so a claimer that hides itself still gets the rest of that touch
    // and can finish its press.
    l->onTouchBegan = [&](const Touch&) {
        journal.push_back("button:began");
        button->setVisible(false);  // hides on press
        return true;
    };
    tap();
    EXPECT_EQ(journal, (Journal{"button:began", "button:moved", "button:ended"}));
}

// Dispatch runs front, self, back. The back node is removed before its turn and is not called. The
// middle one claims but is gone afterwards, so its move and end are not delivered either.
TEST_F(DispatchTest, NodesRemovedFromInsideCallbacksAreSafe) {
    std::weak_ptr<Node> watchSelf, watchBack;
    {
        auto back = child(*root, "back", 0);
        auto self = child(*root, "self", 1);
        auto front = child(*root, "front", 2);
        watchSelf = self;
        watchBack = back;
        // The front listener removes the node behind; the middle one removes itself.
        auto fl = oneByOne(*front, false);
        // Captures a raw pointer on purpose: a NodePtr held by a callback would keep its node
        // alive, and the expiry checks below would fail. The scope around this setup likewise
        // drops the test's own pointers, leaving the tree as owner.
        fl->onTouchBegan = [this, raw = back.get()](const Touch&) {
            journal.push_back("front:began");
            raw->removeFromParent();
            return false;
        };
        auto sl = oneByOne(*self, true);
        sl->onTouchBegan = [this, raw = self.get()](const Touch&) {
            journal.push_back("self:began");
            raw->removeFromParent();
            return true;
        };
        oneByOne(*back, true);
    }
    tap();
    EXPECT_EQ(journal, (Journal{"front:began", "self:began"}));
    // Expiry shows that no reference to the removed nodes is left over once the tap has finished.
    EXPECT_TRUE(watchSelf.expired());
    EXPECT_TRUE(watchBack.expired());
}

TEST_F(DispatchTest, ListenerAddedAgainIsNotDoubled) {
    auto n = child(*root, "n");
    auto l = oneByOne(*n, false);
    n->addTouchListener(l);
    auto other = child(*root, "other");
    other->addTouchListener(l);  // belongs to n: refused
    input.touchBegan(1, {0, 0});
    EXPECT_EQ(journal, (Journal{"n:began"}));
    // The refused second add leaves the owner unchanged. The test's own pointer keeps the listener
    // alive after removal, so its cleared owner can be read.
    EXPECT_EQ(l->owner(), n.get());
    n->removeAllListeners();
    EXPECT_EQ(l->owner(), nullptr);
    journal.clear();
    input.touchBegan(2, {0, 0});
    EXPECT_TRUE(journal.empty());
}

// Unlike touches, keys ignore visibility: the hidden node has z 2 and hears them first. The
// disabled listener at z 3 would otherwise come before it. Key callbacks return nothing, so no
// listener can hold a key back from those behind.
TEST_F(DispatchTest, KeysReachEveryRunningListenerFrontToBack) {
    auto back = child(*root, "back", 0);
    auto front = child(*root, "front", 1);
    auto hidden = child(*root, "hidden", 2);
    hidden->setVisible(false);
    auto off = child(*root, "off", 3);
    for (Node* n : {back.get(), front.get(), hidden.get(), off.get()}) {
        auto k = engine::KeyListener::create();
        const std::string name = n->getName();
        k->onKeyPressed = [this, name](int code) { journal.push_back(name + ":down" + std::to_string(code)); };
        k->onKeyReleased = [this, name](int code) { journal.push_back(name + ":up" + std::to_string(code)); };
        if (n == off.get()) k->setEnabled(false);
        n->addKeyListener(k);
    }
    input.keyPressed(engine::KeyCode::Back);
    input.keyReleased(engine::KeyCode::Back);
    EXPECT_EQ(journal, (Journal{"hidden:down6", "front:down6", "back:down6", "hidden:up6", "front:up6", "back:up6"}));
}

// Letters run on from 124 for a, so d is 124 + 3 = 127 and z is 124 + 25 = 149. Escape and the
// Android back key share code 6, and F1 gives 0.
TEST(KeyCodes, PlatformKeysMapToTheGamesCodes) {
    const std::pair<SDL_Keycode, int> table[] = {
        {SDLK_ESCAPE, 6}, {SDLK_AC_BACK, 6}, {SDLK_BACKSPACE, 7}, {SDLK_LEFT, 26}, {SDLK_RIGHT, 27},
        {SDLK_UP, 28},    {SDLK_DOWN, 29},   {SDLK_SPACE, 59},    {SDLK_a, 124},   {SDLK_d, 127},
        {SDLK_j, 133},    {SDLK_w, 146},     {SDLK_z, 149},       {SDLK_F1, 0},    {SDLK_RETURN, 35},
    };
    for (const auto& [key, code] : table) EXPECT_EQ(engine::keyCodeFromSdl(key), code) << SDL_GetKeyName(key);
}

}  // namespace
