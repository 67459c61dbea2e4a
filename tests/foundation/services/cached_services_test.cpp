/*
 * Checks the static service getters: null before registration, a cached answer afterwards, and a
 * replaceable container behind them. One test registers a fake game service with the locator, the
 * other installs a container that supplies its own and counts its initializations. The getters
 * share static state that outlives a test.
 */
#include "foundation/services/cached_services.h"

#include <gtest/gtest.h>

#include "framework/container/service_descriptor.h"
#include "framework/container/services.h"

namespace quillmoor::foundation {
namespace {

struct FakeGame : engine::Object, teams::IGameService {
  bool IsGamePaused() const override { return false; }
  void PauseGame(bool, const std::string&) override {}
};

class CountingContainer : public CachedServicesContainer {
 public:
  int initialized = 0;
  std::shared_ptr<teams::IGameService> game = std::make_shared<FakeGame>();
  std::shared_ptr<teams::IGameService> Game() override { return game; }
  void InitializeServices() override { ++initialized; }
};

}  // namespace
}  // namespace quillmoor::foundation

// Used at global scope with the full type name, which is why the namespaces close above and reopen
// below.
QM_REGISTER_TYPE(quillmoor::foundation::FakeGame, "Quillmoor.Tests", "FakeGame");

namespace quillmoor::foundation {
namespace {

TEST(CachedServicesTest, GetterAnswersNullUntilRegisteredThenKeepsTheService) {
  EXPECT_EQ(CachedServices::Game(), nullptr);
  auto game = std::make_shared<FakeGame>();
  framework::Services::CreateServiceSingleton<teams::IGameService, FakeGame>(game);
  auto found = CachedServices::Game();
  // The interface is the second base of FakeGame, so its address can differ from the object's; the
  // cast gives the pointer to compare with.
  EXPECT_EQ(found.get(), static_cast<teams::IGameService*>(game.get()));
  // Kept even after the registration goes away.
  framework::TypedServiceDescriptor<FakeGame> same(game, {{engine::TypeOf<teams::IGameService>()}});
  // Removal succeeds with a descriptor built separately here from the same instance and interface
  // type.
  EXPECT_TRUE(framework::Services::Container().RemoveService(same));
  EXPECT_EQ(CachedServices::Game(), found);
}

TEST(CachedServicesTest, OverrideSwapsEveryGetterAndInitializesOnce) {
  auto container = std::make_shared<CountingContainer>();
  CachedServices::OverrideServicesContainer(container);
  EXPECT_EQ(container->initialized, 1);
  EXPECT_EQ(CachedServices::Game(), container->game);
  EXPECT_EQ(CachedServices::Updater(), nullptr);  // other slots resolve through the locator as before
  // Takes the counting container out again, so its fake game does not stay behind the static
  // getters.
  CachedServices::OverrideServicesContainer(std::make_shared<CachedServicesContainer>());
}

}  // namespace
}  // namespace quillmoor::foundation
