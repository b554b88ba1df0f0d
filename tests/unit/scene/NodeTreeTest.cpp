// The node tree: child order, drawing order and cascade, lifecycle, removal from callbacks,
// and the body link.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

using engine::Node;
using engine::NodePtr;
using scene_test::RecordingNode;

namespace {

// Reads the children in the order getChildren gives them, which is how the tests below observe the
// sorting.
std::vector<std::string> names(const Node& parent) {
    std::vector<std::string> out;
    for (const auto& c : parent.getChildren()) out.push_back(c->getName());
    return out;
}

NodePtr named(const std::string& name) {
    auto n = Node::create();
    n->setName(name);
    return n;
}

TEST(NodeTree, ChildrenSortByZThenArrival) {
    auto root = Node::create();
    root->addChild(named("a"), 0);
    root->addChild(named("b"), -1);
    root->addChild(named("c"), 0);
    root->addChild(named("d"), 1);
    root->addChild(named("e"), -1);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"b", "e", "a", "c", "d"}));

    // A reordered child goes last among its new equals.
    root->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"b", "e", "c", "d", "a"}));
    // Setting the z it already has changes nothing.
    root->getChildByName("b")->setLocalZOrder(-1);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"b", "e", "c", "d", "a"}));
}

TEST(NodeTree, LookupByTagAndName) {
    auto root = Node::create();
    auto a = Node::create();
    root->addChild(a, 0, 7);
    root->addChild(Node::create(), 0, std::string("x"));
    EXPECT_EQ(root->getChildByTag(7), a.get());
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    // ASSERT, because the next line dereferences the result.
    ASSERT_NE(root->getChildByName("x"), nullptr);
    EXPECT_EQ(root->getChildByName("x")->getParent(), root.get());
    EXPECT_EQ(root->getChildByName("y"), nullptr);
}

TEST(NodeTree, BadAdditionsAreRefusedWithAWarning) {
    // Warnings from earlier tests would spoil the exact count below.
    engine::Log::clear();
    auto root = Node::create();
    auto child = Node::create();
    root->addChild(child);
    auto other = Node::create();
    other->addChild(child);  // already has a parent
    root->addChild(root);    // itself
    // Children are held by shared pointers, so a cycle would keep both nodes alive for good and
    // send a walk down the tree round without end.
    child->addChild(root);   // its own ancestor (a cycle)
    root->addChild(nullptr);
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    // One warning for each of the four refused calls. The first addChild of child to root is valid
    // and must stay silent.
    EXPECT_EQ(engine::Log::warningCount(), 4u);
    engine::Log::clear();
}

TEST(NodeTree, VisitDrawsNegativeZThenSelfThenRestAndSkipsHidden) {
    std::vector<std::string> journal;
    auto root = RecordingNode::make("root", &journal);
    auto back = RecordingNode::make("back", &journal);
    auto front = RecordingNode::make("front", &journal);
    auto hidden = RecordingNode::make("hidden", &journal);
    auto underHidden = RecordingNode::make("underHidden", &journal);
    // Added in an order that differs from the drawing order, so the result has to come from z.
    root->addChild(front, 2);
    root->addChild(back, -3);
    root->addChild(hidden, 1);
    hidden->addChild(underHidden);
    hidden->setVisible(false);
    // Works without a real SDL renderer, since the test looks at the order of the draw calls and
    // not at pixels.
    engine::Renderer renderer(nullptr, true);
    root->visit(renderer, engine::Transform{}, engine::DrawState{});
    // \"underHidden\" is visible by its own flag and still missing: hiding a node cuts off its
    // whole subtree.
    EXPECT_EQ(journal, (std::vector<std::string>{"back:draw", "root:draw", "front:draw"}));
}

struct CascadeCase {
    const char* name;
    bool cascadeOpacity, cascadeColor;
    uint8_t parentOpacity, childOpacity;
    // On a scale from 0 to 1, while the setters take 0 to 255.
    float expectedOpacity;
    engine::Color3 expectedColor;
};

void PrintTo(const CascadeCase& c, std::ostream* os) { *os << c.name; }

class NodeCascade : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(NodeCascade, DisplayedValuesFollowTheParentsFlags) {
    const auto& c = GetParam();
    auto parent = RecordingNode::make("p", nullptr);
    auto child = RecordingNode::make("c", nullptr);
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(c.cascadeOpacity);
    parent->setCascadeColorEnabled(c.cascadeColor);
    parent->setOpacity(c.parentOpacity);
    // A channel at 0, one at 255 and one between them, so that multiplying can be told from
    // replacing or averaging.
    parent->setColor({255, 0, 128});
    child->setOpacity(c.childOpacity);
    child->setColor({128, 255, 255});
    engine::Renderer renderer(nullptr, true);
    parent->visit(renderer, engine::Transform{}, engine::DrawState{});
    EXPECT_NEAR(child->lastState.opacity, c.expectedOpacity, 0.01f);
    EXPECT_EQ(child->lastState.color, c.expectedColor);
    // The parent's own state is never touched by its flags.
    EXPECT_NEAR(parent->lastState.opacity, c.parentOpacity / 255.0f, 0.01f);
}

// Cascading multiplies parent and child: for opacity, 128/255 * 128/255 is about 0.25. For colour,
// {255, 0, 128} with {128, 255, 255} gives {128, 0, 128}. With a flag off, the child's own value
// passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Flags, NodeCascade,
    ::testing::Values(
        CascadeCase{"none", false, false, 128, 255, 1.0f, {128, 255, 255}},
        CascadeCase{"opacity", true, false, 128, 128, 0.25f, {128, 255, 255}},
        CascadeCase{"color", false, true, 128, 255, 1.0f, {128, 0, 128}},
        CascadeCase{"both", true, true, 0, 255, 0.0f, {128, 0, 128}}),
    [](const ::testing::TestParamInfo<CascadeCase>& p) { return std::string(p.param.name); });

TEST(NodeCascadeChain, StopsAtAParentThatDoesNotCascade) {
    auto a = RecordingNode::make("a", nullptr);
    auto b = RecordingNode::make("b", nullptr);
    auto c = RecordingNode::make("c", nullptr);
    a->addChild(b);
    b->addChild(c);
    a->setOpacity(128);
    a->setCascadeOpacityEnabled(true);
    b->setOpacity(128);
    engine::Renderer renderer(nullptr, true);
    a->visit(renderer, engine::Transform{}, engine::DrawState{});
    EXPECT_NEAR(b->lastState.opacity, 0.25f, 0.01f);
    // The flag of the direct parent decides: a cascades, but that ends at b, so c keeps its full
    // opacity and not even b's share reaches it.
    EXPECT_NEAR(c->lastState.opacity, 1.0f, 0.01f);  // b does not cascade
    b->setCascadeOpacityEnabled(true);
    a->visit(renderer, engine::Transform{}, engine::DrawState{});
    // With b cascading as well, c receives what b displays, 0.25, times its own 1.0.
    EXPECT_NEAR(c->lastState.opacity, 0.25f, 0.01f);
}

// Removes nodes from inside its own draw.
class RemovingNode : public Node {
public:
    // Plain pointers that own nothing. The tree must still hold the nodes when draw uses them.
    std::vector<Node*> victims;
    void draw(engine::Renderer&, const engine::Transform&, const engine::DrawState&) override {
        for (Node* v : victims) v->removeFromParent();
        // Runs after the node may have removed itself, so whoever walks the tree must keep it
        // alive until draw returns. Emptying the list also keeps a later draw from using released
        // nodes.
        victims.clear();
    }
};

TEST(NodeTree, RemovingNodesWhileDrawingIsSafe) {
    auto root = Node::create();
    auto remover = std::make_shared<RemovingNode>();
    std::weak_ptr<RemovingNode> watch = remover;
    auto sibling = Node::create();
    root->addChild(remover);
    root->addChild(sibling);
    // The sibling comes later in the walk and goes first, so the walk meets a child that has left
    // in the meantime. The remover itself goes last.
    remover->victims = {sibling.get(), remover.get()};
    sibling.reset();
    // With the test's own references gone, a node's life depends on the tree and on the walk that
    // is under way.
    remover.reset();
    engine::Renderer renderer(nullptr, true);
    root->visit(renderer, engine::Transform{}, engine::DrawState{});
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_TRUE(watch.expired());
}

TEST(NodeLifecycle, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> journal;
    auto root = RecordingNode::make("root", &journal);
    auto child = RecordingNode::make("child", &journal);
    auto grandchild = RecordingNode::make("grand", &journal);
    root->addChild(child);
    child->addChild(grandchild);
    EXPECT_TRUE(journal.empty());  // nothing enters before the root does

    // No director is involved, so the test plays its part and makes the two calls in order.
    root->onEnter();
    root->onEnterTransitionDidFinish();
    EXPECT_TRUE(grandchild->isRunning());
    // Entering and the ready call run from the leaves up, so a node can rely on its children being
    // ready when its own turn comes.
    EXPECT_EQ(journal, (std::vector<std::string>{"grand:enter", "child:enter", "root:enter", "grand:ready",
                                                 "child:ready", "root:ready"}));
    journal.clear();

    // A child added to a running tree enters at once, and hears the transition is over.
    auto late = RecordingNode::make("late", &journal);
    child->addChild(late);
    EXPECT_TRUE(late->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"late:enter", "late:ready"}));
    journal.clear();

    child->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
    // Exiting runs the other way, parent before children, and siblings in their order: \"grand\"
    // was added before \"late\".
    EXPECT_EQ(journal, (std::vector<std::string>{"child:exit", "grand:exit", "late:exit"}));
    journal.clear();
    root->onExit();
    // The removed branch has already exited and must not hear it a second time.
    EXPECT_EQ(journal, (std::vector<std::string>{"root:exit"}));
}

// Looks a sibling up through its parent, which sorts the parent's children, in one of the
// lifecycle calls.
class SiblingLookup : public Node {
public:
    enum class When { Enter, Ready, Exit } when = When::Enter;
    void onEnter() override {
        Node::onEnter();
        if (when == When::Enter) lookUp();
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        if (when == When::Ready) lookUp();
    }
    void onExit() override {
        // Looks before calling the base, the reverse of the enter call, so the sorting happens
        // before this node's own exit work.
        if (when == When::Exit) lookUp();
        Node::onExit();
    }

private:
    // The result is dropped on purpose; the sorting done by the lookup is what counts. The node
    // must have a parent, which holds in the test below.
    void lookUp() { (void)getParent()->getChildByName("c"); }
};

TEST(NodeLifecycle, ChildSortingItsSiblingsMidWalkLeavesNoneOut) {
    using When = SiblingLookup::When;
    // A fresh tree for each call under test, because the list stays sorted after the first lookup
    // and would no longer move.
    for (When when : {When::Enter, When::Ready, When::Exit}) {
        SCOPED_TRACE(static_cast<int>(when));
        std::vector<std::string> journal;
        auto root = Node::create();
        auto looker = std::make_shared<SiblingLookup>();
        looker->when = when;
        // Added first but drawn last: the lookup reorders the list under the walk.
        root->addChild(looker, 2);
        root->addChild(RecordingNode::make("b", &journal), 0, "b");
        root->addChild(RecordingNode::make("c", &journal), 1, "c");
        root->onEnter();
        root->onEnterTransitionDidFinish();
        root->onExit();
        // The list starts as looker, b, c and is sorted to b, c, looker. A walk by index that had
        // just handled the looker in slot 0 would go on with c in slot 1 and leave out b. Looker
        // and root write nothing, so the journal shows b and c alone.
        EXPECT_EQ(journal, (std::vector<std::string>{"b:enter", "c:enter", "b:ready", "c:ready", "b:exit",
                                                     "c:exit"}));
    }
}

TEST(NodeLifecycle, GetSceneFindsTheRootScene) {
    auto scene = engine::Scene::create();
    auto mid = Node::create();
    auto leaf = Node::create();
    scene->addChild(mid);
    mid->addChild(leaf);
    EXPECT_EQ(leaf->getScene(), scene.get());
    auto loose = Node::create();
    loose->addChild(Node::create());
    // The topmost node here is a plain Node and not a Scene, so there is nothing to find.
    EXPECT_EQ(loose->getChildren()[0]->getScene(), nullptr);
}

TEST(NodeLifecycle, RemoveAllChildrenExitsAndReleasesThem) {
    // Declared before the nodes, so it is destroyed after them and their pointers to it stay
    // valid.
    std::vector<std::string> journal;
    auto root = RecordingNode::make("root", &journal);
    root->onEnter();
    std::weak_ptr<Node> first, second;
    {
        auto a = RecordingNode::make("a", &journal);
        auto b = RecordingNode::make("b", &journal);
        // The shared pointers end with this block. From there on root alone keeps the two nodes
        // alive, so the weak pointers tell whether removal released them.
        first = a;
        second = b;
        root->addChild(a);
        root->addChild(b);
    }
    journal.clear();
    root->removeAllChildren();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:exit", "b:exit"}));
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
    root->onExit();
}

// Records what the node tells its body.
class BodyProbe : public engine::BodyLink {
public:
    // Kept as one list for the three calls, so that their order can be checked as well as their
    // number.
    std::vector<std::string> calls;
    void nodeTransformChanged(Node&) override { calls.push_back("moved"); }
    void nodeEntered(Node&) override { calls.push_back("entered"); }
    void nodeExited(Node&) override { calls.push_back("exited"); }
};

TEST(NodeBody, HearsCodeMovesEnterAndExitButNotItsOwnEcho) {
    auto root = Node::create();
    auto n = Node::create();
    root->addChild(n);
    auto body = std::make_shared<BodyProbe>();
    n->setPhysicsBody(body);
    EXPECT_EQ(n->getPhysicsBody(), body.get());
    EXPECT_TRUE(body->calls.empty());  // not running: nothing to enter yet

    root->onEnter();
    n->setPosition(10, 20);
    n->setRotation(30);
    n->setPosition(10, 20);  // unchanged: no news
    // The physics side already knows this pose. Reporting it back as a move would make each
    // physics update look like a change made by code.
    n->setTransformFromPhysics({5, 5}, 45);
    EXPECT_EQ(n->getPosition(), (engine::Vec2{5, 5}));
    EXPECT_FLOAT_EQ(n->getRotation(), 45);
    root->onExit();
    // Two moves, from the first setPosition and from setRotation. The repeated position and the
    // pose from physics add none.
    EXPECT_EQ(body->calls, (std::vector<std::string>{"entered", "moved", "moved", "exited"}));

    // Swapping bodies on a running node moves the world membership along.
    root->onEnter();
    auto other = std::make_shared<BodyProbe>();
    body->calls.clear();
    n->setPhysicsBody(other);
    // A null body detaches the current one, which has to leave the world just as in a swap.
    n->setPhysicsBody(nullptr);
    EXPECT_EQ(body->calls, (std::vector<std::string>{"exited"}));
    EXPECT_EQ(other->calls, (std::vector<std::string>{"entered", "exited"}));
    root->onExit();
}

}  // namespace
