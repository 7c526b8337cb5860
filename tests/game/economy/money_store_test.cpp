// The balance in the SQLite store: a game killed right after a change keeps that change, and
// the next start reads it back without granting the start money again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "engine/core/scene.h"
#include "engine/store/sqlite_store.h"
#include "game/base/game_data.h"
#include "game/economy/money_service.h"
#include "tests/engine/store/temp_dir.h"

namespace dabble {
namespace {

namespace fs = std::filesystem;

// A start of the game over the store file at `path`; false when the store does not open.
bool StartOn(Scene& scene, const fs::path& path, uint64_t startMoney) {
  scene.GetLog().ClearSinks();
  auto opened = SqliteStore::Open(path, nullptr);
  if (!opened.store) return false;
  scene.SetService<Store>(std::move(opened.store));
  auto data = std::make_shared<GameData>();
  data->startMoney = startMoney;
  data->Init();
  scene.CreateObject("Money").AddComponent<MoneyService>();
  scene.Tick();
  return true;
}

// The child: a first start, then a purchase and a reward; it reports the balance once the last
// change has returned, then waits to be killed.
[[noreturn]] void RunGame(const fs::path& path, int ackFd) {
  Scene scene;
  if (!StartOn(scene, path, 500)) _exit(10);
  MoneyService* money = MoneyService::Default();
  money->SpendMoney(120);
  money->AddMoney(37);
  const uint64_t balance = money->GetMoney();
  if (write(ackFd, &balance, sizeof balance) != sizeof balance) _exit(11);
  for (;;) pause();
}

TEST(MoneyStoreTest, AKilledGameKeepsItsLastChangeAndTheNextStartReadsIt) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const fs::path path = dir.Path() / "save.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    RunGame(path, fds[1]);
  }
  close(fds[1]);
  uint64_t acknowledged = 0;
  const ssize_t got = read(fds[0], &acknowledged, sizeof acknowledged);
  close(fds[0]);
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof acknowledged));
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(acknowledged, 417u);

  Scene scene;
  ASSERT_TRUE(StartOn(scene, path, 500));
  MoneyService* money = MoneyService::Default();
  EXPECT_EQ(money->GetMoney(), 417u);
  EXPECT_EQ(scene.Service<Store>().GetString("Money", ""), "417");
  EXPECT_FALSE(scene.Service<Store>().Has(MoneyService::kUnreadableMoneyKey));
  GameData::ResetDefault();
  MoneyService::ResetDefault();
}

}  // namespace
}  // namespace dabble
