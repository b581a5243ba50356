// Find-or-create scene singletons.
#include <gtest/gtest.h>
#include "platform/core/SceneSingleton.h"

using namespace platform;

namespace {

// The created counter rises with each OnCreate call, so a test can tell a component that was found
// from one that was made again.
class Spawner : public SceneSingleton<Spawner> {
public:
    static constexpr const char* kObjectName = "Spawner";
    void OnCreate() override { ++created; }
    int created = 0;
};

TEST(SceneSingleton, CreatesObjectWithFixedNameOnce) {
    Engine e;
    Spawner* s = Spawner::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->object().name, "Spawner");
    EXPECT_EQ(s->created, 1);
    EXPECT_EQ(Spawner::Instance(), s);
    EXPECT_EQ(e.objectCount(), 1u);
}

TEST(SceneSingleton, FindsOneAlreadyInTheScene) {
    Engine e;
    // The object is called Holder on purpose: the lookup goes by component, not by object name,
    // and a count of 1 shows that no second object was made.
    auto* existing = e.CreateObject("Holder")->AddComponent<Spawner>();
    EXPECT_EQ(Spawner::Instance(), existing);
    EXPECT_EQ(e.objectCount(), 1u);
}

TEST(SceneSingleton, ForgetsInstanceOfUnloadedScene) {
    Engine e;
    e.RegisterScene(0, [](Engine&) { Spawner::Instance(); });
    e.RegisterScene(1, [](Engine&) {});
    e.LoadSceneNow(0);
    // Registered() reports the current instance without making one. Instance() would build a new
    // Spawner in scene 1, and the null check below could not pass.
    Spawner* first = Spawner::Registered();
    ASSERT_NE(first, nullptr);
    e.LoadSceneNow(1);
    EXPECT_EQ(Spawner::Registered(), nullptr);
    Spawner* second = Spawner::Instance();
    EXPECT_EQ(second->created, 1);
    EXPECT_EQ(e.Find("Spawner"), &second->object());
}

TEST(SceneSingleton, EngineShutdownClearsInstance) {
    {
        // The inner block ends the engine's life before the check.
        Engine e;
        Spawner::Instance();
    }
    EXPECT_EQ(Spawner::Registered(), nullptr);
}

}  // namespace
