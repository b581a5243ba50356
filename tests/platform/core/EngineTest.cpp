// Lifecycle order, frame order, fixed physics steps, destruction, finding, templates and scenes.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "CoreTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;
using coretest::Frames;
using coretest::Journal;
using coretest::Recorder;

namespace {

// Frames short enough that no physics step falls in the first three.
constexpr float kShort = 0.005f;

// One row of the table: run drives a new engine and writes to a journal, and expected holds the
// lines that journal must begin with. Lines after the last expected one are ignored, so a case
// that must prove silence closes with a marker such as "-- end"; a stray line before the marker
// shifts it and fails the case.
struct LifecycleCase {
    const char* name;
    std::function<void(Engine&, Journal&)> run;
    std::vector<std::string> expected;
    // GoogleTest shows the case by name rather than as raw bytes.
    friend void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }
};

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, Journal) {
    // Declared outside the block so that it outlives the engine, whose shutdown can still write to
    // it through the recorders.
    Journal j;
    {
        Engine e;
        GetParam().run(e, j);
    }
    // Engine shutdown may add destruction lines; the cases only judge what they recorded before.
    std::vector<std::string> seen(j.lines.begin(), j.lines.begin() + std::min(j.lines.size(), GetParam().expected.size()));
    EXPECT_EQ(seen, GetParam().expected) << "full journal size " << j.lines.size();
}

const LifecycleCase kLifecycle[] = {
    {"CreationThenActivationAtOnceThenFirstFrameBeforeFrameStep",
     [](Engine& e, Journal& j) {
         // Adding a behaviour to an active object runs its creation and activation inside the
         // call, which is why both lines stand before "-- step".
         e.CreateObject("a")->AddComponent<Recorder>(j, "a");
         j.Add("-- step");
         // The first step brings a.first ahead of a.frame, and the second brings no a.first.
         // Together they pass 0.01 s, half a physics step, so no a.physics line gets in between.
         e.Step(kShort);
         e.Step(kShort);
         j.Add("-- end");
     },
     {"a.create", "a.activate", "-- step", "a.first", "a.frame", "a.after", "a.frame", "a.after", "-- end"}},
    {"PhysicsThenFrameThenAfterFrame",
     [](Engine& e, Journal& j) {
         e.CreateObject("a")->AddComponent<Recorder>(j, "a");
         e.Step(kShort);
         j.Clear();
         // With the 0.005 s already passed this makes 0.025 s, enough for one physics step of 0.02
         // s and not for a second.
         e.Step(0.02f);
     },
     {"a.physics", "a.frame", "a.after"}},
    {"DeactivatingParentDeactivatesChildren",
     [](Engine& e, Journal& j) {
         SceneObject* p = e.CreateObject("p");
         p->AddComponent<Recorder>(j, "p");
         SceneObject* c = e.CreateObject("c", p);
         c->AddComponent<Recorder>(j, "c");
         e.Step(kShort);
         j.Clear();
         // Switching the parent off reaches the child through the hierarchy, parent first. The
         // child's own flag stays set, so it would come back with its parent.
         p->SetActive(false);
         j.Add(c->activeSelf() && !c->activeInHierarchy() ? "c keeps own flag" : "c flag wrong");
         e.Step(kShort);
         j.Add("-- end");
     },
     {"p.deactivate", "c.deactivate", "c keeps own flag", "-- end"}},
    {"ReactivationRunsActivationNotCreation",
     [](Engine& e, Journal& j) {
         SceneObject* a = e.CreateObject("a");
         a->AddComponent<Recorder>(j, "a");
         e.Step(kShort);
         j.Clear();
         // Off and on again between two frames: both hooks run inside the calls, while creation
         // and the first-frame hook are not repeated for a behaviour that has already had them.
         a->SetActive(false);
         a->SetActive(true);
         e.Step(kShort);
     },
     {"a.deactivate", "a.activate", "a.frame", "a.after"}},
    {"BehaviourOnInactiveObjectCreatedOnFirstActivation",
     [](Engine& e, Journal& j) {
         SceneObject* a = e.CreateObject("a");
         a->SetActive(false);
         a->AddComponent<Recorder>(j, "a");
         // This step must leave no line: a behaviour added to an inactive object waits even for
         // its creation until the object is first activated.
         e.Step(kShort);
         j.Add("-- activate");
         a->SetActive(true);
         e.Step(kShort);
     },
     {"-- activate", "a.create", "a.activate", "a.first", "a.frame", "a.after"}},
    {"ChildOfInactiveParentWaitsForParent",
     [](Engine& e, Journal& j) {
         SceneObject* p = e.CreateObject("p");
         p->SetActive(false);
         // The child's own flag is on, but an inactive parent holds back its creation just as its
         // own flag would.
         e.CreateObject("c", p)->AddComponent<Recorder>(j, "c");
         e.Step(kShort);
         j.Add("-- activate");
         p->SetActive(true);
         e.Step(kShort);
     },
     {"-- activate", "c.create", "c.activate", "c.first", "c.frame", "c.after"}},
    {"DisabledBehaviourIsCreatedButNotActivated",
     [](Engine& e, Journal& j) {
         SceneObject* a = e.CreateObject("a");
         a->SetActive(false);
         auto* r = a->AddComponent<Recorder>(j, "a");
         // The enabled flag holds back less than an inactive object does: activating the object
         // still creates the behaviour, but activation and the first frame wait for
         // SetEnabled(true).
         r->SetEnabled(false);
         a->SetActive(true);
         e.Step(kShort);
         j.Add("-- enable");
         r->SetEnabled(true);
         e.Step(kShort);
     },
     {"a.create", "-- enable", "a.activate", "a.first", "a.frame", "a.after"}},
    {"ObjectDeactivatedInCreationGetsNoActivation",
     [](Engine& e, Journal& j) {
         SceneObject* a = e.CreateObject("a");
         a->SetActive(false);
         auto* r = a->AddComponent<Recorder>(j, "a");
         // Switches the object off between creation and activation. The engine has to look at the
         // state again after the creation hook, and since the behaviour was never activated, no
         // a.deactivate line is due either.
         r->onCreate = [a] { a->SetActive(false); };
         a->SetActive(true);
         e.Step(kShort);
         j.Add("-- end");
     },
     {"a.create", "-- end"}},
    {"TemplateCopyStartsActiveTemplateNeverRuns",
     [](Engine& e, Journal& j) {
         // The builder runs once for the template and again for each copy, and isTemplate() tells
         // the runs apart. A "tmpl" or "tmplkid" line in the journal would mean that the template
         // itself had come to life.
         SceneObject* t = e.CreateTemplate("t", [&j](SceneObject& root) {
             root.AddComponent<Recorder>(j, root.isTemplate() ? "tmpl" : "copy");
             SceneObject* kid = root.engine().CreateObject("kid", &root);
             kid->AddComponent<Recorder>(j, root.isTemplate() ? "tmplkid" : "kid");
         });
         e.Step(kShort);
         j.Add("-- copy");
         // Root and kid are both created and activated before Instantiate returns, the root's two
         // hooks ahead of the kid's. The next step then goes phase by phase: both first-frame
         // hooks, both frame steps, both after-frame steps.
         SceneObject* c = e.Instantiate(t);
         j.Add(c->activeInHierarchy() && !t->activeInHierarchy() ? "copy active" : "wrong state");
         e.Step(kShort);
     },
     {"-- copy", "copy.create", "copy.activate", "kid.create", "kid.activate", "copy active", "copy.first", "kid.first",
      "copy.frame", "kid.frame", "copy.after", "kid.after"}},
    {"CopyOfInactiveTemplateStartsInactive",
     [](Engine& e, Journal& j) {
         // The last argument, false, makes copies start inactive, so the copy's creation waits for
         // the SetActive(true) below, as with an ordinary inactive object.
         SceneObject* t = e.CreateTemplate(
             "t", [&j](SceneObject& root) { root.AddComponent<Recorder>(j, root.isTemplate() ? "tmpl" : "copy"); }, false);
         SceneObject* c = e.Instantiate(t);
         e.Step(kShort);
         j.Add(c->activeSelf() ? "wrong state" : "copy inactive");
         c->SetActive(true);
     },
     {"copy inactive", "copy.create", "copy.activate"}},
    {"DestroyAtEndOfFrameTakesChildren",
     [](Engine& e, Journal& j) {
         SceneObject* p = e.CreateObject("p");
         auto* r = p->AddComponent<Recorder>(j, "p");
         SceneObject* c = e.CreateObject("c", p);
         c->AddComponent<Recorder>(j, "c");
         e.Step(kShort);
         j.Clear();
         // Destroy called in the middle of a frame only marks the object: p and c both finish this
         // frame, after-frame step included. Deactivation then goes parent first and destruction
         // child first, so a child's destruction hook runs before its parent's.
         r->onFrame = [&e, p] { e.Destroy(p); };
         e.Step(kShort);
         // Reads the flags through the old pointers, so destroyed objects must still be readable
         // right after the step that ended them.
         j.Add(p->destroyed() && c->destroyed() ? "both destroyed" : "not destroyed");
         j.Add(e.Find("p") || e.Find("c") ? "still found" : "gone");
         e.Step(kShort);
         j.Add("-- end");
     },
     {"p.frame", "c.frame", "p.after", "c.after", "p.deactivate", "c.deactivate", "c.destroyed", "p.destroyed",
      "both destroyed", "gone", "-- end"}},
};

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, LifecycleOrder, ::testing::ValuesIn(kLifecycle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EngineFrame, PhysicsFrameDueCallsAfterFrameInOrder) {
    Journal j;
    Engine e;
    auto* r = e.CreateObject("a")->AddComponent<Recorder>(j, "a");
    e.Step(0.02f);
    // A delay of zero does not run the call here; it waits for the next step and falls between the
    // frame step and the after-frame step. The step before this one has used up the creation and
    // first-frame hooks.
    r->ScheduleInvoke("Call", 0.0f, [&j] { j.Add("a.call"); });
    j.Clear();
    e.Step(0.02f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.physics", "a.frame", "a.call", "a.after"}));
}

// Time left over from one frame must carry into the next. A frame of 0.0167 s is too short for a
// physics step of 0.02 s; the second brings the sum to 0.0333, which pays for one step and leaves
// 0.0133, and so on until six frames have paid for five steps.
TEST(EngineFrame, FixedStepAccumulatorAt60Fps) {
    Engine e;
    std::vector<uint64_t> perFrame;
    for (int i = 0; i < 6; ++i) {
        uint64_t before = e.physicsStepCount();
        e.Step(1.0f / 60);
        perFrame.push_back(e.physicsStepCount() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<uint64_t>{0, 1, 1, 1, 1, 1}));
    // Makes 600 frames in all, or 10 s, which is 500 steps of 0.02 s. A rounding drift in the
    // accumulator would show here as a step too many or too few.
    Frames(e, 594);
    EXPECT_EQ(e.physicsStepCount(), 500u);
}

TEST(EngineFrame, TimeScaleZeroStopsPhysicsAndScaledTime) {
    Engine e;
    // A hold brings the time scale to zero: 30 frames pass, real time reaches half a second, and
    // scaled time stays at exactly zero.
    e.holds().Take("frozen");
    Frames(e, 30);
    EXPECT_EQ(e.physicsStepCount(), 0u);
    EXPECT_EQ(e.time(), 0.0);
    EXPECT_FLOAT_EQ(float(e.realtimeSinceStartup()), 30.0f / 60);
    e.holds().Release("frozen");
    // Five steps are exactly 0.1 / 0.02. More would mean that the held half second had been saved
    // up and paid out on release.
    e.Step(0.1f);
    EXPECT_FLOAT_EQ(e.deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(e.unscaledDeltaTime(), 0.1f);
    EXPECT_EQ(e.physicsStepCount(), 5u);
}

// A frame longer than a third of a second is cut to that length, and a negative or NaN one counts
// as zero. A NaN let into the running time would stay there, because adding to NaN gives NaN.
TEST(EngineFrame, FrameTimeIsClampedAndNeverNegativeOrNaN) {
    Engine e;
    e.Step(5.0f);
    EXPECT_FLOAT_EQ(e.unscaledDeltaTime(), 1.0f / 3);
    e.Step(-1.0f);
    EXPECT_EQ(e.unscaledDeltaTime(), 0.0f);
    e.Step(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(e.unscaledDeltaTime(), 0.0f);
    EXPECT_FALSE(std::isnan(e.time()));
}

// Notes the delta time seen in each phase, in the order the phases run.
class StepClock : public Behaviour {
public:
    std::vector<float> seen;
    void OnPhysicsStep() override { seen.push_back(Time::deltaTime()); }
    void OnFrame() override { seen.push_back(Time::deltaTime()); }
};

// The same Time::deltaTime() call gives 0.02 inside the physics step and the frame's own 0.025 in
// the frame step, so the engine must put the frame's value back after physics.
TEST(EngineFrame, DeltaTimeIsFixedInsidePhysicsStep) {
    Engine e;
    auto* c = e.CreateObject("a")->AddComponent<StepClock>();
    e.Step(0.025f);
    EXPECT_EQ(c->seen, (std::vector<float>{0.02f, 0.025f}));
}

class Marker : public Behaviour {};
// Never added to an object, so a search for it must come back with null rather than with some
// other behaviour.
class OtherMarker : public Behaviour {};

TEST(EngineFind, ByTagNameAndTypeSeeOnlyActiveUnlessAsked) {
    Engine e;
    SceneObject* a = e.CreateObject("a");
    a->tag = "Enemy";
    SceneObject* b = e.CreateObject("b");
    b->tag = "Enemy";
    auto* mb = b->AddComponent<Marker>();
    SceneObject* c = e.CreateObject("c");
    c->tag = "Player";
    // Results come in creation order, a before b, and the comparison depends on it.
    EXPECT_EQ(e.FindObjectsWithTag("Enemy"), (std::vector<SceneObject*>{a, b}));
    EXPECT_EQ(e.FindWithTag("Player"), c);
    EXPECT_EQ(e.FindObjectOfType<Marker>(), mb);
    EXPECT_EQ(e.FindObjectOfType<OtherMarker>(), nullptr);
    // An inactive object drops out of searches by tag, name and type alike; passing true to the
    // type searches brings it back.
    b->SetActive(false);
    EXPECT_EQ(e.FindObjectsWithTag("Enemy"), (std::vector<SceneObject*>{a}));
    EXPECT_EQ(e.Find("b"), nullptr);
    EXPECT_EQ(e.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(e.FindObjectOfType<Marker>(true), mb);
    EXPECT_EQ(e.FindObjectsOfType<Marker>(true).size(), 1u);
    EXPECT_EQ(e.FindWithTag("Nobody"), nullptr);
}

TEST(EngineFind, TemplatePartsAreNotSceneObjects) {
    Engine e;
    SceneObject* t = e.CreateTemplate("t", [](SceneObject& root) {
        root.tag = "Enemy";
        root.engine().CreateObject("kid", &root)->AddComponent<Marker>();
    });
    // Even the search that includes inactive objects must pass over template parts, and they do
    // not add to objectCount().
    EXPECT_EQ(e.FindObjectOfType<Marker>(true), nullptr);
    EXPECT_TRUE(e.FindObjectsWithTag("Enemy").empty());
    EXPECT_EQ(e.objectCount(), 0u);
    SceneObject* copy = e.Instantiate(t);
    EXPECT_EQ(e.FindObjectsOfType<Marker>(true).size(), 1u);
    // The parent check proves that the Marker found belongs to the copy, not to the template's own
    // kid.
    EXPECT_EQ(e.FindObjectOfType<Marker>()->object().parent(), copy);
    EXPECT_EQ(copy->tag, "Enemy");
}

TEST(EngineTemplates, CopyKeepsTemplatePlacementUnlessGiven) {
    Engine e;
    SceneObject* t = e.CreateTemplate("t", [](SceneObject&) {});
    // Placement is set after the builder has run, so a copy must take it from the template object
    // as it stands at Instantiate.
    t->SetPosition({1, 2, 0});
    t->SetLocalScale({2, 2, 1});
    SceneObject* plain = e.Instantiate(t);
    EXPECT_EQ(plain->position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(plain->localScale(), (Vec3{2, 2, 1}));
    // A position and rotation given in the call replace the template's own.
    SceneObject* placed = e.Instantiate(t, Vec3{5, 6, 0}, 90.0f);
    EXPECT_EQ(placed->position(), (Vec3{5, 6, 0}));
    EXPECT_FLOAT_EQ(placed->rotation(), 90.0f);
    EXPECT_EQ(e.Instantiate(plain), nullptr) << "only templates are copied";
}

TEST(EngineDestroy, EveryObjectIsDestroyedOnceAtShutdown) {
    Journal j;
    {
        Engine e;
        for (int i = 0; i < 5; ++i) {
            SceneObject* o = e.CreateObject("o" + std::to_string(i));
            o->AddComponent<Recorder>(j, "o" + std::to_string(i));
            // Objects 0, 2 and 4 are marked to outlive scene loads and 1 and 3 are not, so
            // shutdown has to reach both kinds, and each one once.
            if (i % 2 == 0) e.DontDestroyOnLoad(o);
        }
        e.Step(kShort);
        j.Clear();
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(j.Count("o" + std::to_string(i) + ".destroyed"), 1u) << i;
}

// The object is waiting to be destroyed when its scene is unloaded, so two paths lead to its end.
// The journal must still show one destruction, also after the later step.
TEST(EngineDestroy, PendingDestroySurvivesImmediateSceneLoad) {
    Journal j;
    Engine e;
    e.RegisterScene(0, [&j](Engine& en) { en.CreateObject("a")->AddComponent<Recorder>(j, "a"); });
    e.RegisterScene(1, [](Engine&) {});
    e.LoadSceneNow(0);
    e.Destroy(e.Find("a"));
    e.LoadSceneNow(1);
    e.Step(kShort);
    EXPECT_EQ(j.Count("a.destroyed"), 1u);
}

// ---- scenes

struct SceneFixture : ::testing::Test {
    // Must stay above the engine: members are destroyed in reverse order, and the recorders may
    // still write here while the engine shuts down.
    Journal j;
    Engine e;
    // Leaves scene 0 running with a carried object and its child, an object that goes with the
    // scene, and a template. One step gets the first-frame hooks out of the way, and the clear
    // lets each test start from an empty journal.
    void SetUp() override {
        e.RegisterScene(0, [this](Engine& en) {
            SceneObject* keep = en.CreateObject("keep");
            keep->AddComponent<Recorder>(j, "keep");
            en.CreateObject("keepKid", keep);
            // Marking the parent is enough: keepKid is never marked, yet it has to survive the
            // switch too.
            en.DontDestroyOnLoad(keep);
            en.CreateObject("menu")->AddComponent<Recorder>(j, "menu");
            en.CreateTemplate("tmpl", [](SceneObject& r) { r.engine().CreateObject("part", &r); });
        });
        e.RegisterScene(1, [this](Engine& en) { en.CreateObject("game")->AddComponent<Recorder>(j, "game"); });
        e.LoadSceneNow(0);
        e.Step(kShort);
        j.Clear();
    }
};

TEST_F(SceneFixture, SyncLoadSwitchesAtEndOfFrameAndKeepsCarriedObjects) {
    // Only a request: the index stays 0 until the end of the next step, so menu still plays a
    // whole frame before it is deactivated and destroyed.
    e.LoadScene(1);
    EXPECT_EQ(e.activeSceneIndex(), 0);
    e.Step(kShort);
    EXPECT_EQ(e.activeSceneIndex(), 1);
    EXPECT_NE(e.Find("keep"), nullptr);
    EXPECT_NE(e.Find("keepKid"), nullptr);
    EXPECT_NE(e.Find("game"), nullptr);
    EXPECT_EQ(e.Find("menu"), nullptr);
    auto menu = j.Of("menu");
    EXPECT_EQ(menu, (std::vector<std::string>{"menu.frame", "menu.after", "menu.deactivate", "menu.destroyed"}));
    // The two lines are keep's frame and after-frame steps; the switch itself must not touch a
    // carried object.
    EXPECT_TRUE(j.Of("keep").size() == 2 && j.Count("keep.deactivate") == 0);
    // The new scene is built last, and its objects wait until the next frame for their first one.
    EXPECT_EQ(j.lines.back(), "game.activate");
}

TEST_F(SceneFixture, UnknownSceneIsLoggedAndNothingChanges) {
    // The log is shared by the whole program, so without this a message from an earlier test could
    // satisfy the check below.
    Log::Clear();
    e.LoadScene(7);
    e.Step(kShort);
    EXPECT_EQ(e.activeSceneIndex(), 0);
    EXPECT_NE(e.Find("menu"), nullptr);
    EXPECT_TRUE(Log::Contains("scene 7 is not registered"));
}

TEST_F(SceneFixture, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    AsyncOperation* op = e.LoadSceneAsync(1);
    op->allowSceneActivation = false;
    float last = op->progress();
    for (int i = 0; i < 40; ++i) {
        e.Step(kShort);
        EXPECT_GE(op->progress(), last);
        EXPECT_LE(op->progress(), 0.9f);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // Not a repeat of the line above: EXPECT_FLOAT_EQ accepts a value a few rounding steps below
    // 0.9f, which would fail a caller's >= test and leave the load waiting for good.
    EXPECT_GE(op->progress(), 0.9f) << "callers gate activation on progress >= 0.9";
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(e.activeSceneIndex(), 0);
    EXPECT_NE(e.Find("menu"), nullptr);
    // Permission given after the hold takes effect within a single step.
    op->allowSceneActivation = true;
    e.Step(kShort);
    EXPECT_EQ(e.activeSceneIndex(), 1);
    EXPECT_TRUE(op->isDone());  // the operation stays readable after the switch
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(e.Find("keep"), nullptr);
    EXPECT_EQ(e.Find("menu"), nullptr);
}

// A scene left in steps: switched to during play, it is finished a step per frame (no slice
// time), in order, a step's own steps after those waiting; those frames run nothing else and
// count no time. Built at once, the same steps run in the same order before any frame.
TEST_F(SceneFixture, LoadStepsRunOverLaterFramesInOrderWhileNothingElseRuns) {
    auto stepped = [this](Engine& en) {
        j.Add("build");
        en.AddLoadStep([this, &en] {
            j.Add("step.1");
            en.CreateObject("game")->AddComponent<Recorder>(j, "game");
            en.AddLoadStep([this] { j.Add("step.3"); });
        });
        en.AddLoadStep([this] { j.Add("step.2"); });
    };
    e.RegisterScene(2, stepped);
    e.loadSliceMs = 0;
    e.LoadScene(2);
    // Plays an ordinary frame and switches at its end, so the builder runs now but both of its
    // load steps are still waiting.
    e.Step(kShort);
    EXPECT_EQ(j.lines.back(), "build");
    EXPECT_TRUE(e.sceneLoading());
    const uint64_t frame = e.frameCount();
    const double time = e.time();
    auto* keep = e.Find("keep")->GetComponent<Recorder>();
    j.Clear();
    // Three steps for three load steps. The first one queues "step.3" behind the waiting "step.2",
    // which gives the order 1, 2, 3.
    for (int i = 0; i < 3; ++i) e.Step(kShort);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"step.1", "game.create", "game.activate", "step.2", "step.3"}));
    EXPECT_FALSE(e.sceneLoading());
    EXPECT_EQ(e.frameCount(), frame);
    EXPECT_EQ(e.time(), time);
    EXPECT_EQ(j.Count("keep.frame"), 0u) << keep->name << " stepped while the scene was loading";
    j.Clear();
    e.Step(kShort);
    EXPECT_EQ(e.frameCount(), frame + 1);
    EXPECT_NEAR(e.time() - time, kShort, 1e-6) << "the loading frames' time is not counted";
    EXPECT_EQ(j.Count("game.first"), 1u);
    EXPECT_EQ(j.Count("keep.frame"), 1u);

    std::vector<std::string> loaded = {"build", "step.1", "game.create", "game.activate", "step.2", "step.3"};
    j.Clear();
    e.LoadSceneNow(2);
    EXPECT_FALSE(e.sceneLoading());
    std::vector<std::string> now;
    // Reloading scene 2 also tears down its old game object. The filter drops the carried object's
    // lines and those starting with "game.de", which covers deactivation and destruction but
    // leaves "game.create" in.
    for (auto& l : j.lines)
        if (l.rfind("keep.", 0) != 0 && l.rfind("game.de", 0) != 0) now.push_back(l);
    EXPECT_EQ(now, loaded);
}

// Others' loading work follows the steps of a scene switched to during play, a call per frame
// with the slice's budget, until it reports none left; a scene built at once does without it.
TEST_F(SceneFixture, LoadingWorkFollowsTheStepsUntilItIsDone) {
    e.RegisterScene(2, [this](Engine& en) { en.AddLoadStep([this] { j.Add("step"); }); });
    // The first call leaves 1 and asks for another; the second leaves 0 and ends the loading. With
    // the one load step ahead of them, that makes the three loading frames below.
    int left = 2;
    e.loadingWork = [&](double budgetMs) {
        j.Add("work " + std::to_string(int(budgetMs)));
        return --left > 0;
    };
    e.LoadScene(2);
    e.Step(kShort);
    const uint64_t frame = e.frameCount();
    j.Clear();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(e.sceneLoading()) << i;
        e.Step(kShort);
    }
    EXPECT_FALSE(e.sceneLoading());
    EXPECT_EQ(e.frameCount(), frame);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"step", "work 4", "work 4"}));
    j.Clear();
    e.LoadSceneNow(2);
    EXPECT_FALSE(e.sceneLoading());
    EXPECT_EQ(j.Count("work 4"), 0u);
}

TEST_F(SceneFixture, AsyncLoadGoesOnAtTimeScaleZero) {
    e.holds().Take("frozen");
    AsyncOperation* op = e.LoadSceneAsync(1);
    // Progress goes by frames, not by scaled time, so a load started while the game is held still
    // finishes.
    Frames(e, e.asyncLoadFrames + 1, kShort);
    EXPECT_EQ(e.activeSceneIndex(), 1);
    EXPECT_TRUE(op->isDone());
}

}  // namespace

namespace {

TEST(EngineFrame, ReactivatedBehaviourStepsOncePerFrame) {
    Journal j;
    Engine e;
    // Created before a, so b has had its turn in each phase by the time a toggles it. Coming back
    // puts b at the end of the order, behind a, where the same pass could meet it a second time.
    auto* b = e.CreateObject("b")->AddComponent<Recorder>(j, "b");
    auto* a = e.CreateObject("a")->AddComponent<Recorder>(j, "a");
    e.Step(0.01f);
    // A toggles B, which already ran this frame, in its frame step and in its physics step.
    auto toggle = [b] {
        b->object().SetActive(false);
        b->object().SetActive(true);
    };
    a->onFrame = toggle;
    a->onPhysics = toggle;
    j.Clear();
    e.Step(0.01f);  // one physics step falls in this frame
    EXPECT_EQ(j.Count("b.frame"), 1u);
    EXPECT_EQ(j.Count("b.after"), 1u);
    EXPECT_EQ(j.Count("b.physics"), 1u);
}

}  // namespace

namespace {

// A recorder that takes only some of the steps.
class PartRecorder : public Recorder {
public:
    // The mask says which phases call this recorder, so a line for any other phase is an error.
    PartRecorder(Journal& j, std::string who, uint8_t steps) : Recorder(j, std::move(who)) { SetSteps(steps); }
};

// Behaviours leave and come back in bulk (holes pile up, lists get squeezed between phases):
// each step still reaches exactly the behaviours that take it, in the order they became active.
TEST(EngineFrame, StepsKeepActivationOrderThroughChurn) {
    Journal j;
    Engine e;
    // Five masks dealt out in turn over 40 behaviours give eight of each kind; those with mask 0
    // must not appear in any phase.
    const uint8_t kinds[] = {Behaviour::kFrame, Behaviour::kPhysics, Behaviour::kAfterFrame, Behaviour::kAll, 0};
    std::vector<PartRecorder*> all;
    for (int i = 0; i < 40; ++i)
        all.push_back(e.CreateObject("o")->AddComponent<PartRecorder>(j, std::to_string(i), kinds[i % 5]));
    e.Step(0.01f);
    // Two in three leave; then every fourth leaver comes back (to the end of the order).
    std::vector<int> order;
    for (int i = 0; i < 40; ++i)
        if (i % 3 != 0) all[size_t(i)]->object().SetActive(false);
        else order.push_back(i);
    // A step between leaving and coming back gives the engine a chance to close the holes, so the
    // returners cannot simply slip into their old places.
    e.Step(0.01f);
    for (int i = 0; i < 40; ++i)
        if (i % 3 != 0 && i % 4 == 0) {
            all[size_t(i)]->object().SetActive(true);
            // Order now holds the 14 that stayed, 0, 3, 6 up to 39, followed by the six that came
            // back: 4, 8, 16, 20, 28 and 32.
            order.push_back(i);
        }
    e.Step(0.01f);  // the comers-back start
    j.Clear();
    e.Step(0.02f);  // one physics step
    for (auto [step, bit] : {std::pair{"frame", Behaviour::kFrame}, {"physics", Behaviour::kPhysics}, {"after", Behaviour::kAfterFrame}}) {
        std::vector<std::string> want, got;
        for (int i : order)
            if (kinds[i % 5] & bit) want.push_back(std::to_string(i) + "." + step);
        // Picks this phase's lines by their ending, as in "8.frame". The size test comes first
        // because the subtraction is unsigned and would wrap on a shorter line.
        for (auto& l : j.lines)
            if (l.size() > std::strlen(step) && l.compare(l.size() - std::strlen(step), std::string::npos, step) == 0) got.push_back(l);
        EXPECT_EQ(got, want) << step;
    }
}

}  // namespace
