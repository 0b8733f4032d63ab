/*
 * Runs actions on nodes for a set number of frames and compares the nodes' pose, the order of
 * callbacks and the counts of running actions with values worked out beforehand or with a twin
 * node. A test builds an action, hands it to runAction and calls step, which lets the director's
 * action manager advance it; step(n) means n frames of 1/60 second unless a second argument sets
 * another frame time. The tables hold factories, so an action is made just before a node takes it.
 * Later tests set plain actions beside subclassed ones and demand the same result from both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Sky.h"
#include "engine/core/ActionDispatch.h"
#include "support/EngineFixture.h"

using namespace sky;

namespace {

class ActionTest : public test::SceneFixture {};

// A copy of the values the cases look at, taken after a step, so that a check works on plain
// numbers and needs no node.
struct Pose {
    Vec2 pos;
    float sx, sy, rot;
    Vec3 rot3;
    uint8_t opacity;
};

Pose poseOf(Node* n) {
    return {n->getPosition(), n->getScaleX(),     n->getScaleY(),
            n->getRotation(), n->getRotation3D(), n->getOpacity()};
}

}  // namespace

// Every case runs on a fresh node for longer than its action lasts, then is judged by the pose it
// ends in. The relative cases depend on prepare being called before the first step, as they add to
// what it set.
TEST_F(ActionTest, IntervalActionsReachTheirEnd) {
    struct Case {
        const char* what;
        std::function<Action*()> make;
        std::function<void(Node*)> prepare;
        std::function<void(const Pose&)> check;
    };
    auto none = [](Node*) {};
    // From (1, 1) the move by (10, 20) ends at (11, 21), and a scale of 1.5 doubled is 3. The
    // short way case compares modulo a full turn, because -10 and 350 are the same angle and
    // either may be stored: -10 + 360 is 350, and 350 + 360 wraps to 350. RotateBy is held to 400
    // as it stands, so a by-rotation must not wrap.
    const Case cases[] = {
        {"move to", [] { return MoveTo::create(0.5f, Vec2(10, 20)); }, none,
         [](const Pose& p) { EXPECT_EQ(p.pos, Vec2(10, 20)); }},
        {"move by", [] { return MoveBy::create(0.5f, Vec2(10, 20)); }, [](Node* n) { n->setPosition(1, 1); },
         [](const Pose& p) { EXPECT_EQ(p.pos, Vec2(11, 21)); }},
        {"scale to", [] { return ScaleTo::create(0.5f, 2.f, 3.f); }, none,
         [](const Pose& p) {
             EXPECT_FLOAT_EQ(p.sx, 2.f);
             EXPECT_FLOAT_EQ(p.sy, 3.f);
         }},
        {"scale by", [] { return ScaleBy::create(0.5f, 2.f); }, [](Node* n) { n->setScale(1.5f); },
         [](const Pose& p) { EXPECT_FLOAT_EQ(p.sx, 3.f); }},
        {"rotate to the short way", [] { return RotateTo::create(0.5f, -10.f); },
         [](Node* n) { n->setRotation(350.f); },
         [](const Pose& p) { EXPECT_NEAR(std::fmod(p.rot + 360.f, 360.f), 350.f, 1e-3f); }},
        {"rotate by", [] { return RotateBy::create(0.5f, 400.f); }, none,
         [](const Pose& p) { EXPECT_FLOAT_EQ(p.rot, 400.f); }},
        {"rotate by about the axes", [] { return RotateBy::create(0.5f, Vec3(-100, 0, 0)); },
         [](Node* n) { n->setRotation3D(Vec3(100, 0, 0)); },
         [](const Pose& p) { EXPECT_EQ(p.rot3, Vec3()); }},
        {"rotate to about the axes", [] { return RotateTo::create(0.5f, Vec3(0, 30, 0)); }, none,
         [](const Pose& p) { EXPECT_EQ(p.rot3, Vec3(0, 30, 0)); }},
        {"fade out", [] { return FadeOut::create(0.5f); }, none,
         [](const Pose& p) { EXPECT_EQ(p.opacity, 0); }},
        {"fade in", [] { return FadeIn::create(0.5f); }, [](Node* n) { n->setOpacity(0); },
         [](const Pose& p) { EXPECT_EQ(p.opacity, 255); }},
        {"fade to", [] { return FadeTo::create(0.5f, 100); }, none,
         [](const Pose& p) { EXPECT_EQ(p.opacity, 100); }},
        {"eased move lands exactly", [] { return EaseBackOut::create(MoveTo::create(0.5f, Vec2(5, 5))); },
         none, [](const Pose& p) { EXPECT_NEAR(p.pos.x, 5.f, 1e-4f); }},
        {"zero duration", [] { return MoveTo::create(0.f, Vec2(7, 7)); }, none,
         [](const Pose& p) { EXPECT_EQ(p.pos, Vec2(7, 7)); }},
    };
    for (const Case& c : cases) {
        // A failing check reports a line in a lambda or in this shared loop; the trace adds which
        // case was running.
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        scene->addChild(n);
        c.prepare(n);
        n->runAction(c.make());
        // Half a second is 30 frames. The 31st absorbs float rounding in the summed frame times,
        // so no action is left a hair short of its end and still counted as running.
        step(31);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        c.check(poseOf(n));
    }
}

// A node placed (scaled, turned, faded) right after its action was run, before the action's
// first frame, goes from there: every relative action reads its start at its first step.
TEST_F(ActionTest, ActionsStartFromTheStateAtTheirFirstStep) {
    struct Case {
        const char* what;
        std::function<Action*()> make;
        // Called between runAction and the first step. An action that read its start in runAction
        // would begin from the new node's default pose and miss both the halfway and the end
        // values.
        std::function<void(Node*)> placeAfterRun;
        std::function<void(const Pose&)> halfway;
        std::function<void(const Pose&)> end;
    };
    // The halfway values are start plus half the change: 100 + 10 / 2 is 105 for the move, (3 + 6)
    // / 2 is 4.5 for the scale that doubles, 30 + 90 / 2 is 75 for the rotation. A start read too
    // early shows there even for the "to" actions, whose end is the same from anywhere.
    const Case cases[] = {
        {"move by", [] { return MoveBy::create(0.5f, Vec2(10, 20)); },
         [](Node* n) { n->setPosition(100, 100); },
         [](const Pose& p) {
             EXPECT_NEAR(p.pos.x, 105.f, 1e-3f);
             EXPECT_NEAR(p.pos.y, 110.f, 1e-3f);
         },
         [](const Pose& p) { EXPECT_EQ(p.pos, Vec2(110, 120)); }},
        {"move to", [] { return MoveTo::create(0.5f, Vec2(0, 0)); }, [](Node* n) { n->setPosition(100, 0); },
         [](const Pose& p) { EXPECT_NEAR(p.pos.x, 50.f, 1e-3f); },
         [](const Pose& p) { EXPECT_EQ(p.pos, Vec2()); }},
        {"eased move by inside a spawn",
         [] {
             // Two wrappers lie between the manager and the move here, the spawn and the ease, and
             // both have to pass the late start on to it.
             return Spawn::create(
                 {EaseSineOut::create(MoveBy::create(0.5f, Vec2(-40, 0))), ScaleTo::create(0.5f, 1.f)});
         },
         [](Node* n) {
             n->setPosition(200, 50);
             n->setScale(0.2f);
         },
         [](const Pose& p) {
             // A linear move would be at exactly 180 by now. Sine out has covered sin(45 degrees),
             // about 0.707, of the -40, which puts x near 171.7; the two bounds show that the ease
             // is at work and has not yet arrived.
             EXPECT_LT(p.pos.x, 180.f);
             EXPECT_GT(p.pos.x, 160.f);
             // Halfway from 0.2, set after the run, to 1. A start of 1, the scale of a new node,
             // would give 1 here.
             EXPECT_NEAR(p.sx, 0.6f, 1e-3f);
         },
         [](const Pose& p) {
             EXPECT_EQ(p.pos, Vec2(160, 50));
             EXPECT_FLOAT_EQ(p.sx, 1.f);
         }},
        {"scale by", [] { return ScaleBy::create(0.5f, 2.f); }, [](Node* n) { n->setScale(3.f); },
         [](const Pose& p) { EXPECT_NEAR(p.sx, 4.5f, 1e-3f); },
         [](const Pose& p) { EXPECT_FLOAT_EQ(p.sx, 6.f); }},
        {"rotate by", [] { return RotateBy::create(0.5f, 90.f); }, [](Node* n) { n->setRotation(30.f); },
         [](const Pose& p) { EXPECT_NEAR(p.rot, 75.f, 1e-3f); },
         [](const Pose& p) { EXPECT_FLOAT_EQ(p.rot, 120.f); }},
        {"rotate to", [] { return RotateTo::create(0.5f, 0.f); }, [](Node* n) { n->setRotation(40.f); },
         [](const Pose& p) { EXPECT_NEAR(p.rot, 20.f, 1e-3f); },
         [](const Pose& p) { EXPECT_FLOAT_EQ(p.rot, 0.f); }},
        {"fade to", [] { return FadeTo::create(0.5f, 200); }, [](Node* n) { n->setOpacity(0); },
         [](const Pose& p) { EXPECT_EQ(p.opacity, 100); }, [](const Pose& p) { EXPECT_EQ(p.opacity, 200); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(c.make());
        c.placeAfterRun(n);
        // 15 frames are 0.25 s, half of every duration in the table.
        step(15);
        c.halfway(poseOf(n));
        // With the 15 before it this makes 31 frames, one more than the 30 the actions need.
        step(16);
        c.end(poseOf(n));
    }
}

// Sixty units in one second make one unit a frame, so x reads as the number of frames passed.
// There is no spare frame here: after the 60th the move must have arrived and left the manager as
// well.
TEST_F(ActionTest, ActionsAdvanceByFrameTime) {
    node->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    step(15);
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-3f);
    step(45);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The wrapped move goes from 0 to 1 in one second, so x is the value of the curve itself at the
// elapsed time.
TEST_F(ActionTest, EaseCurves) {
    struct Case {
        const char* what;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float at, expected;
    };
    // The expected values follow from the curves. Quadratic in-out gives 2 * 0.25 * 0.25 = 0.125
    // in its first half and 1 - 2 * 0.25 * 0.25 = 0.875 in its second, one point on each side of
    // the switch at 0.5. Back out is above 1 at 0.7, so a move that clamped its progress to 1
    // would fail.
    const Case cases[] = {
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.5f,
         std::sin(3.14159265f / 4.f)},
        {"sine in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.25f,
         0.5f * (1.f - std::cos(3.14159265f * 0.25f))},
        {"quadratic in-out, first half",
         [](ActionInterval* a) { return EaseQuadraticActionInOut::create(a); }, 0.25f, 0.125f},
        {"quadratic in-out, second half",
         [](ActionInterval* a) { return EaseQuadraticActionInOut::create(a); }, 0.75f, 0.875f},
        {"back out overshoots", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.7f, 1.0802f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(c.wrap(MoveTo::create(1.f, Vec2(1, 0))));
        // Ten equal frames add up to the wanted time, for example ten of 0.07 s for 0.7. The
        // action is still unfinished then, which is why it is stopped below before the next case
        // steps.
        step(10, c.at / 10.f);
        EXPECT_NEAR(n->getPositionX(), c.expected, 2e-3f);
        n->stopAllActions();
    }
}

// Instant actions take no time: a callback fires in the same frame in which the action before it
// ends. The log gives the order, and its length after each step gives the timing.
TEST_F(ActionTest, SequenceSpawnAndRepeatCompose) {
    std::string log;
    // The inner lambda holds the log by reference and the letter by value, so the log has to
    // outlive the sequence, while the parameter c may go when mark returns.
    auto mark = [&](char c) { return CallFunc::create([&log, c] { log += c; }); };
    node->runAction(Sequence::create({
        mark('a'),
        Spawn::create({MoveBy::create(0.5f, Vec2(10, 0)), ScaleTo::create(0.25f, 2.f)}),
        mark('b'),
        Repeat::create(Sequence::create({DelayTime::create(0.1f), mark('r')}), 3),
        mark('c'),
    }));
    step(1);
    EXPECT_EQ(log, "a");
    // Thirty frames have passed in all, the 0.5 s of the spawn. It lasts as long as its longest
    // member; the scale was done after 0.25 s and has to hold its 2 until then.
    step(29);
    EXPECT_EQ(log, "ab");
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-4f);
    EXPECT_FLOAT_EQ(node->getScale(), 2.f);
    // Three rounds of 0.1 s are 18 frames, so 30 leave room for the repeat and for the callback
    // after it.
    step(30);
    EXPECT_EQ(log, "abrrrc");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One long frame has to be split over several rounds of the inner action. Of 0.25 s two rounds use
// 0.2, and the 0.05 left over must go into the third, which adds 18 degrees to the 72. Dropping
// the rest at the end of a round would lose that half turn.
TEST_F(ActionTest, RepeatForeverCarriesTheRemainder) {
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 36.f)));
    step(1, 0.25f);  // two and a half turns of the inner action
    EXPECT_NEAR(node->getRotation(), 36.f * 2.f + 18.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ReverseUndoes) {
    node->setPosition(5, 5);
    auto* by = MoveBy::create(0.2f, Vec2(10, -4));
    // The move goes to (15, 1) and back to (5, 5); the reverse of doubling the scale is halving
    // it, so 1 becomes 0.5. Together the three last 0.5 s, well inside the 60 frames.
    node->runAction(Sequence::create({by, by->reverse(), ScaleBy::create(0.1f, 2.f)->reverse()}));
    step(60);
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 5.f, 1e-4f);
    EXPECT_FLOAT_EQ(node->getScale(), 0.5f);
}

// Three ways in which a step can pull the ground from under itself: the callback removes the node
// it runs on, stops the sequence it belongs to, or the action removes its own target.
TEST_F(ActionTest, CallbacksThatRemoveTheirNodeOrStopTheirSequence) {
    // Remove and free its own node from inside its sequence.
    Node* doomed = Node::create();
    scene->addChild(doomed);
    bool ran = false;
    // The result is noted inside the callback, since the pointer may no longer be used once the
    // step is over. The move that follows must not reach the removed node.
    doomed->runAction(Sequence::create({DelayTime::create(0.05f), CallFuncN::create([&](Node* n) {
                                            n->removeFromParent();
                                            ran = n->getParent() == nullptr;  // still alive here
                                        }),
                                        MoveBy::create(1.f, Vec2(1, 1))}));
    step(10);
    EXPECT_TRUE(ran);

    // Stop everything, then start something new, from inside a sequence.
    int after = 0;
    // Both callbacks are instant and would fall in the same frame, so the sequence has to notice
    // between them that it was stopped. The move started from inside is a new action and must
    // survive the stop that came just before it.
    node->runAction(Sequence::create({CallFunc::create([&] {
                                          node->stopAllActions();
                                          node->runAction(MoveTo::create(0.1f, Vec2(3, 3)));
                                      }),
                                      CallFunc::create([&] { ++after; })}));
    step(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getPosition(), Vec2(3, 3));

    // RemoveSelf ends its node's actions along with it.
    Node* self = Node::create();
    scene->addChild(self);
    self->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create()}));
    step(10);
    // The node may be freed by now, so its pointer is merely compared with the list's entries and
    // not followed.
    EXPECT_EQ(scene->getChildren().contains(self), false);
}

// The move is stopped at its 30th frame, at x = 30, and must stay there, while the fade on the
// same node goes on to its end at frame 60. A stop by tag may not touch the neighbour.
TEST_F(ActionTest, StopActionAndTags) {
    auto* a = MoveBy::create(1.f, Vec2(60, 0));
    a->setTag(7);
    node->runAction(a);
    node->runAction(FadeOut::create(1.f));
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    step(30);
    node->stopActionByTag(7);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, TargetsRunInTheOrderTheyFirstGotAnAction) {
    // Stopping a target's actions between frames and starting new ones puts it last; the others
    // keep their order, however the manager tidies its list.
    std::string log;
    std::vector<Node*> targets;
    // All targets wait the same 0.05 s, so their callbacks fall in one frame and the log shows the
    // order in which the manager steps the targets. The index is written as a single digit, which
    // limits it to 0 to 9.
    auto runOn = [&](int i) {
        targets[i]->runAction(Sequence::create(
            {DelayTime::create(0.05f), CallFunc::create([&log, i] { log += static_cast<char>('0' + i); })}));
    };
    for (int i = 0; i < 10; ++i) {
        targets.push_back(Node::create());
        scene->addChild(targets.back());
        runOn(i);
    }
    targets[2]->stopAllActions();
    targets[5]->stopAllActions();
    // These actions were given no tag, so looking up kInvalidTag finds the target's one action.
    // Stopping it by pointer must have the same effect as stopAllActions on the other two.
    targets[7]->stopAction(targets[7]->getActionByTag(Action::kInvalidTag));
    runOn(2);
    auto* manager = director()->getActionManager();
    // Ten started, three stopped and one started again leave 8. In the log 2 comes last, behind 9,
    // while 5 and 7 are missing.
    EXPECT_EQ(manager->getNumberOfRunningActions(), 8u);
    EXPECT_EQ(targets[5]->getNumberOfRunningActions(), 0u);
    step(10);
    EXPECT_EQ(log, "01346892");
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, NodeFreedWithRunningActionsTakesThemAlong) {
    // The RefPtr keeps the node alive over the steps, for it has no parent to hold it.
    RefPtr<Node> n(Node::create());
    n->runAction(RepeatForever::create(MoveBy::create(1.f, Vec2(1, 0))));  // never added: paused
    step(5);
    // A paused target's actions still count as running, though the position shows that they do not
    // advance.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(n->getPositionX(), 0.f);
    // Drops the last reference. The manager must let go of the action without touching the freed
    // node in the steps that follow.
    n.reset();
    step(2);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, BlinkRestoresVisibility) {
    node->runAction(Blink::create(0.5f, 3));
    int hidden = 0;
    // 29 frames stop one short of the blink's 30, so visibility is sampled only while it runs. The
    // 5 frames after the loop carry it past its end, where the node must be visible whatever phase
    // came last.
    for (int i = 0; i < 29; ++i) {
        step(1);
        if (!node->isVisible()) ++hidden;
    }
    EXPECT_GT(hidden, 5);
    step(5);
    EXPECT_TRUE(node->isVisible());
}

namespace {
// A move that counts its updates: a subclass of a common action, so it must keep its override.
class CountingMove : public MoveBy {
public:
    static CountingMove* create(float duration, const Vec2& delta) {
        return createObject<CountingMove>(duration, delta);
    }
    void update(float t) override {
        ++updates;
        MoveBy::update(t);
    }
    int updates = 0;
};
}  // namespace

// Both nodes do the same moves, one through the plain class and one through an override that adds
// a count. The positions must agree frame by frame, and the count proves that the override was
// really called: bypassing it would give the same positions.
TEST_F(ActionTest, ASubclassOfACommonActionKeepsItsOverridesAndLandsWhereThePlainOneDoes) {
    Node* plain = Node::create();
    Node* counted = Node::create();
    scene->addChild(plain);
    scene->addChild(counted);
    auto* move = MoveBy::create(0.3f, Vec2(7.3f, -2.1f));
    plain->runAction(RepeatForever::create(Sequence::create({move, move->reverse()})));
    auto* countingMove = CountingMove::create(0.3f, Vec2(7.3f, -2.1f));
    counted->runAction(RepeatForever::create(Sequence::create({countingMove, countingMove->reverse()})));
    for (int i = 0; i < 50; ++i) {
        // Frame times run through 0.0137 to 0.0685 s, so the ends of the 0.3 s moves fall inside
        // frames and the carried remainder is compared too. The 50 frames cover about 2 s, more
        // than three rounds there and back.
        step(1, 0.0137f * static_cast<float>(i % 5 + 1));
        ASSERT_EQ(plain->getPosition(), counted->getPosition()) << "frame " << i;
    }
    EXPECT_GT(countingMove->updates, 0);
}

namespace {
// Subclasses of the two composites the manager looks ahead into: they take the virtual path.
class OwnSequence : public Sequence {
public:
    static OwnSequence* create(std::initializer_list<FiniteTimeAction*> steps) {
        return createObject<OwnSequence>(std::vector<FiniteTimeAction*>(steps));
    }
};
class OwnRepeat : public RepeatForever {
public:
    static OwnRepeat* create(ActionInterval* inner) { return createObject<OwnRepeat>(inner); }
};
}  // namespace

// Behind other targets, so the manager's look-ahead reaches them before they step.
TEST_F(ActionTest, SubclassedCompositesBehindOtherTargetsStepLikeThePlainOnes) {
    std::vector<Node*> targets;
    for (int i = 0; i < 10; ++i) {
        targets.push_back(Node::create());
        scene->addChild(targets.back());
        auto* move = MoveBy::create(1.f, Vec2(30, 0));
        auto* back = move->reverse();
        // Target 6 has a subclassed repeat around a plain sequence and target 7 a plain repeat
        // around a subclassed sequence, so each of the two classes is tried alone. The others are
        // all plain, and target 0 serves as the measure.
        if (i == 6)
            targets.back()->runAction(OwnRepeat::create(Sequence::create({move, back})));
        else if (i == 7)
            targets.back()->runAction(RepeatForever::create(OwnSequence::create({move, back})));
        else
            targets.back()->runAction(RepeatForever::create(Sequence::create({move, back})));
    }
    // 90 frames are 1.5 s: one second out to 30 and half a second back, which leaves x at 15.
    step(90);
    for (int i : {6, 7}) EXPECT_EQ(targets[i]->getPosition(), targets[0]->getPosition()) << i;
    EXPECT_NEAR(targets[0]->getPositionX(), 15.f, 1e-3f);
}

// The manager keeps each target's actions in one array that it tidies as targets go; the targets
// left must still find their own actions afterwards, and only their own.
TEST_F(ActionTest, TargetsFindTheirOwnActionsAfterOthersWentAway) {
    std::vector<Node*> targets;
    // Each target has a move with a tag of its own, 100 to 111; 0, 3, 6 and 9 have a fade as well.
    // Stopping the even ones and removing 1 leaves 3, 5, 7, 9 and 11, with 3 and 9 holding two
    // actions each.
    for (int i = 0; i < 12; ++i) {
        targets.push_back(Node::create());
        scene->addChild(targets.back());
        auto* a = MoveBy::create(10.f, Vec2(1, 0));
        a->setTag(100 + i);
        targets.back()->runAction(a);
        if (i % 3 == 0) targets.back()->runAction(FadeTo::create(10.f, 0));
    }
    for (int i = 0; i < 12; i += 2) targets[i]->stopAllActions();  // between frames
    step(1);
    targets[1]->removeFromParent();  // cleaned up: its actions stop
    targets[3]->pause();
    step(1);
    for (int i = 5; i < 12; i += 2) {
        SCOPED_TRACE(i);
        Action* a = targets[i]->getActionByTag(100 + i);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getTarget(), targets[i]);
        EXPECT_EQ(targets[i]->getNumberOfRunningActions(), i % 3 == 0 ? 2u : 1u);
        // That tag belongs to the odd target before this one, whose action is still there, so null
        // shows that the search ends at the target's own actions.
        EXPECT_EQ(targets[i]->getActionByTag(100 + i - 2), nullptr);
    }
    EXPECT_EQ(targets[0]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(targets[3]->getNumberOfRunningActions(), 2u);
    EXPECT_TRUE(director()->getActionManager()->isTargetPaused(targets[3]));
    // Pausing keeps both of its actions but must hold its position, even while another target's
    // action is stopped and the manager goes on stepping.
    const float pausedAt = targets[3]->getPositionX();
    targets[7]->stopActionByTag(107);
    step(3);
    EXPECT_EQ(targets[3]->getPositionX(), pausedAt);
    EXPECT_EQ(targets[7]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(targets[9]->getNumberOfRunningActions(), 2u);
    // What is left belongs to targets 3, 5, 9 and 11, in this order; 7 has just lost its only
    // action.
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 2u + 1u + 2u + 1u);
}

TEST_F(ActionTest, StoppingAFinishedActionWhoseNodeIsGoneDoesNothing) {
    // The test's own reference lets the finished action outlive both its run and its node, which
    // goes at the end of the block below.
    RefPtr<Action> done(MoveBy::create(0.05f, Vec2(1, 0)));
    {
        RefPtr<Node> gone(Node::create());
        scene->addChild(gone.get());
        gone->runAction(done.get());
        step(10);
        gone->removeFromParent();
    }
    // Something has to be running on this node: a stop that took the wrong action would then show
    // in the count.
    node->runAction(MoveBy::create(1.f, Vec2(1, 0)));
    node->stopAction(done.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ASpawnOfManyActionsRunsEachAsIfAlone) {
    Node* other = Node::create();
    scene->addChild(other);
    // Called twice for two separate sets, since an action keeps the state of its run and one
    // object cannot serve both nodes.
    auto actions = [] {
        return std::vector<FiniteTimeAction*>{
            EaseSineOut::create(MoveBy::create(0.5f, Vec2(40, 0))),
            Sequence::create({ScaleTo::create(0.2f, 2.f), ScaleTo::create(0.2f, 1.5f)}),
            FadeTo::create(0.3f, 55),
            RotateBy::create(0.6f, 90.f),
        };
    };
    node->runAction(Spawn::create(actions()));
    for (FiniteTimeAction* a : actions()) other->runAction(a);
    // The members last 0.5, 0.4, 0.3 and 0.6 s, so the spawn takes 36 frames and 40 see it out.
    // Those that end early must hold their end values while the rotation goes on. Small tolerances
    // allow for progress being computed by another route; an opacity may differ by one where it
    // rounds.
    for (int f = 0; f < 40; ++f) {
        step(1);
        SCOPED_TRACE(f);
        EXPECT_NEAR(node->getPositionX(), other->getPositionX(), 1e-3f);
        EXPECT_NEAR(node->getScaleX(), other->getScaleX(), 1e-4f);
        EXPECT_NEAR(node->getOpacity(), other->getOpacity(), 1);
        EXPECT_NEAR(node->getRotation(), other->getRotation(), 1e-3f);
    }
    EXPECT_FLOAT_EQ(node->getPositionX(), other->getPositionX());
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A running repeat's steps go straight to what it repeats; when something stops it from within
// (or from outside), it must end as a subclassed one does, which the manager steps as it is.
TEST_F(ActionTest, ARunningRepeatStoppedFromWithinOrOutsideEndsLikeASubclassedOne) {
    struct Case {
        const char* what;
        std::function<void(Node*, RepeatForever*)> during;  // from the sequence, at frame 20
        std::function<void(Node*, RepeatForever*)> after;   // between frames 30 and 31
    };
    auto none = [](Node*, RepeatForever*) {};
    const Case cases[] = {
        {"stops all actions of its node", [](Node* n, RepeatForever*) { n->stopAllActions(); }, none},
        {"stops and runs itself again",
         [](Node* n, RepeatForever* r) {
             n->stopAction(r);
             n->runAction(r);
         },
         none},
        {"is stopped directly while held", [](Node*, RepeatForever* r) { r->stop(); }, none},
        {"is stopped directly between frames", none, [](Node*, RepeatForever* r) { r->stop(); }},
        {"another repeat starts and stops", none,
         [](Node* n, RepeatForever*) {
             n->getParent()->runAction(RepeatForever::create(DelayTime::create(1)));
         }},
        // Until frame 31 the target waits; then it runs again.
        {"its target is paused and resumed", [](Node* n, RepeatForever*) { n->pause(); },
         [](Node* n, RepeatForever*) { n->resume(); }},
        {"another action joins it",
         [](Node* n, RepeatForever*) { n->runAction(MoveBy::create(0.2f, Vec2(5, 7))); }, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two nodes run the same steps, the first under a plain repeat and the second under a
        // subclassed one. The second sets the standard for the first.
        Node* nodes[2] = {Node::create(), Node::create()};
        RepeatForever* repeats[2] = {};
        int frame = 0;
        for (int k = 0; k < 2; ++k) {
            scene->addChild(nodes[k]);
            Node* n = nodes[k];
            // The repeats are captured by reference because this callback is built before its
            // repeat exists; the node and k are copied, as they end with each turn of this loop.
            auto mark = CallFunc::create([&c, &frame, n, &repeats, k] {
                if (frame == 20) c.during(n, repeats[k]);
            });
            auto* seq = Sequence::create(
                {MoveBy::create(0.1f, Vec2(10, 3)), mark, MoveBy::create(0.1f, Vec2(-4, 1))});
            repeats[k] = k == 0 ? RepeatForever::create(seq) : OwnRepeat::create(seq);
            n->runAction(repeats[k]);
        }
        for (frame = 0; frame < 60; ++frame) {
            // Both nodes get the same call between two steps, so no step is on the stack while it
            // is made.
            if (frame == 31)
                for (int k = 0; k < 2; ++k) c.after(nodes[k], repeats[k]);
            step(1);
            ASSERT_EQ(nodes[0]->getPosition(), nodes[1]->getPosition()) << "frame " << frame;
            ASSERT_EQ(nodes[0]->getNumberOfRunningActions(), nodes[1]->getNumberOfRunningActions());
        }
        for (Node* n : nodes) n->removeFromParent();
        // One case starts repeats on the scene itself, and removing the two nodes does not end
        // those.
        scene->stopAllActions();
    }
}

// A step holds its action through the manager's own reference: one its own callback stops must
// live to the end of that step and go once it ends, whether its target runs one action or more.
TEST_F(ActionTest, AnActionStoppedByItsOwnStepLivesToTheStepsEnd) {
    for (bool alongside : {false, true}) {
        SCOPED_TRACE(alongside ? "beside another action" : "alone");
        // Objects alive before the run. The same number at the end proves that the stopped
        // sequence and all its parts were freed, not just that they no longer run.
        const size_t liveBefore = Ref::getLiveCount();
        if (alongside) node->runAction(FadeTo::create(1.f, 0));
        int after = 0;
        // Declared before it is built, because the callback captures it by reference and reads it
        // when it fires, long after the assignment.
        Action* self = nullptr;
        self = Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { node->stopAction(self); }),
                                 CallFunc::create([&] { ++after; })});
        node->runAction(self);
        step(10);
        EXPECT_EQ(after, 0);
        // Ten frames are about a sixth of the fade's second, so the action beside it is still
        // running.
        EXPECT_EQ(node->getNumberOfRunningActions(), alongside ? 1u : 0u);
        node->stopAllActions();
        // One more step before counting, so that references held until the end of a frame are
        // gone.
        step(1);
        EXPECT_EQ(Ref::getLiveCount(), liveBefore);
    }
}

// Ties go away from zero: 0.5 becomes 1 and -0.5 becomes -1. Adding 0.5 and cutting off the
// fraction is not enough, since 0.49999997 + 0.5 rounds up to 1 in float although the answer is 0.
// From 8388608 on a float has no fraction left, and 8388607.5 is the last one with a half.
TEST_F(ActionTest, OpacityRoundsAsLroundDoes) {
    // Every half up to an opacity's range and its neighbours, then the edges of the inline case.
    std::vector<float> values = {0.49999997f, 8388607.5f, 8388608.f, -0.5f, -1.5f, -0.f};
    for (int k = 0; k <= 512; ++k) {
        const float half = static_cast<float>(k) / 2.f;
        // The value itself is a tie or a whole number; the nearest floats on either side must
        // already go the way of their own side. k up to 512 takes this to 256, just past the
        // largest opacity.
        values.insert(values.end(), {std::nextafter(half, -1.f), half, std::nextafter(half, 1000.f)});
    }
    for (float v : values) {
        EXPECT_EQ(ActionDispatch::roundHalfAway(v), std::lround(v)) << v;
    }
    // Beyond long's range, and for a NaN, std::lround's own answer, whatever it is.
    for (float v : {1e30f, -1e30f, NAN, INFINITY}) {
        EXPECT_EQ(ActionDispatch::roundHalfAway(v), std::lround(v)) << v;
    }
}

// Animate casts its target to a sprite once a run: run after run on other nodes, each shows its
// frames on the node it runs on, and a node that is no sprite only takes the time.
TEST_F(ActionTest, AnAnimateRunAgainDrawsOnItsNewTarget) {
    auto frame = [](float w) { return SpriteFrame::createWithTexture(nullptr, Rect(0, 0, w, 4)); };
    Animation* animation = Animation::create();
    // Widths 10, 11 and 12 tell the frames apart. At 0.05 s each the animation takes 0.15 s, which
    // is 9 frames.
    for (int i = 0; i < 3; ++i) animation->addSpriteFrame(frame(10.f + static_cast<float>(i)));
    animation->setDelayPerUnit(0.05f);
    animation->setRestoreOriginalFrame(true);
    RefPtr<Animate> animate(Animate::create(animation));
    // A subclass of Sprite must be recognised as a sprite too, so a test for the exact class would
    // not do.
    class OwnSprite : public Sprite {};
    RefPtr<Sprite> first(Sprite::createWithSpriteFrame(frame(1)));
    RefPtr<Node> plain(Node::create());
    RefPtr<Sprite> own(new OwnSprite());
    own->release();  // the RefPtr's reference alone
    own->setSpriteFrame(frame(2));
    // The first sprite comes round again at the end, after a plain node and another sprite. A
    // target remembered from an earlier run would show as a frame set on the wrong node.
    for (Node* n : {static_cast<Node*>(first.get()), plain.get(), static_cast<Node*>(own.get()),
                    static_cast<Node*>(first.get())}) {
        scene->addChild(n);
        auto* sprite = dynamic_cast<Sprite*>(n);
        SpriteFrame* original = sprite ? sprite->getSpriteFrame() : nullptr;
        n->runAction(animate.get());
        // 4 / 60 s is 0.067, inside the second unit of 0.05 s, hence frame 1.
        step(4);
        if (sprite) {
            EXPECT_EQ(sprite->getSpriteFrame(), animation->getFrames().at(1));
        }
        // Ten frames in all are past the 9 needed, and restoring is on, so the sprite has its own
        // frame back.
        step(6);
        if (sprite) {
            EXPECT_EQ(sprite->getSpriteFrame(), original);
        }
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}
