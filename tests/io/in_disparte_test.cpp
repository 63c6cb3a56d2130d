// The pool that runs the flushes beside a run: work waiting for other work still runs, and a
// child made by fork can use the pool its parent used.
#include "io/in_disparte.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace compattatore {
namespace {

using namespace std::chrono_literals;

// Each task waits until every task has started: with one thread for all of them, or a queue that
// waits for a busy thread, none would finish.
TEST(InDisparte, IlLavoroCheAttendeAltroLavoroNonLoBlocca) {
  constexpr int kCompiti = 6;
  for (int giro = 0; giro < 3; ++giro) {
    auto partiti = std::make_shared<std::atomic<int>>(0);
    std::vector<std::future<void>> fatti;
    for (int i = 0; i < kCompiti; ++i) {
      auto fatto = std::make_shared<std::promise<void>>();
      fatti.push_back(fatto->get_future());
      in_disparte([partiti, fatto] {
        partiti->fetch_add(1);
        const auto limite = std::chrono::steady_clock::now() + 10s;
        while (partiti->load() < kCompiti && std::chrono::steady_clock::now() < limite) {
          std::this_thread::yield();
        }
        fatto->set_value();
      });
    }
    for (auto& f : fatti) ASSERT_EQ(f.wait_for(20s), std::future_status::ready) << giro;
    EXPECT_EQ(partiti->load(), kCompiti) << giro;
  }
}

#if !defined(_WIN32)
// The parent's threads are not in the child: the child's work must still run there.
TEST(InDisparte, UnFiglioUsaIlPoolDelGenitore) {
  auto prima = std::make_shared<std::promise<void>>();
  std::future<void> f = prima->get_future();
  in_disparte([prima] { prima->set_value(); });
  ASSERT_EQ(f.wait_for(20s), std::future_status::ready);
  std::this_thread::sleep_for(20ms);  // the parent's thread back waiting when the child is made

  const pid_t figlio = ::fork();
  ASSERT_GE(figlio, 0);
  if (figlio == 0) {
    // One after the other, with a pause: the later ones go to a thread left idle.
    for (int i = 0; i < 4; ++i) {
      std::promise<void> nel_figlio;
      std::future<void> g = nel_figlio.get_future();
      in_disparte([&nel_figlio] { nel_figlio.set_value(); });
      if (g.wait_for(20s) != std::future_status::ready) ::_exit(1);
      std::this_thread::sleep_for(20ms);
    }
    ::_exit(0);
  }
  int stato = 0;
  ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
}
#endif

}  // namespace
}  // namespace compattatore
