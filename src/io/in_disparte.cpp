#include "io/in_disparte.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "io/piattaforma.h"

namespace compattatore {
namespace pf = piattaforma;

namespace {

// The pool outlives everything: its threads wait on it until the process ends, so it is never
// destroyed (a static object's destructor would run under them).
struct Pool {
  std::mutex m;
  std::condition_variable c;
  std::deque<std::function<void()>> coda;
  size_t liberi = 0;  // threads waiting for work
};

Pool* pool = nullptr;
Pool* del_genitore = nullptr;  // the parent's pool in a child: never used, kept reachable
std::once_flag una_volta;

void lavora(Pool* p) {
  std::unique_lock<std::mutex> l(p->m);
  for (;;) {
    ++p->liberi;
    p->c.wait(l, [p] { return !p->coda.empty(); });
    --p->liberi;
    std::function<void()> lavoro = std::move(p->coda.front());
    p->coda.pop_front();
    l.unlock();
    lavoro();
    l.lock();
  }
}

// Around a fork: the pool's lock is held across it, so that no thread of the parent is halfway
// through a change. The child has none of the parent's threads, and its copy of the condition
// still counts the parent's waiting ones (signalling it would wait for them forever): the child
// leaves that copy alone and starts a pool of its own, with no thread; work queued by the parent
// stays the parent's.
void prima_del_fork() { pool->m.lock(); }
void dopo_nel_genitore() { pool->m.unlock(); }
void dopo_nel_figlio() {
  del_genitore = pool;
  pool = new Pool;
}

}  // namespace

void in_disparte(std::function<void()> lavoro) {
  std::call_once(una_volta, [] {
    pool = new Pool;
    pf::intorno_al_fork(prima_del_fork, dopo_nel_genitore, dopo_nel_figlio);
  });
  Pool* p = pool;
  std::unique_lock<std::mutex> l(p->m);
  p->coda.push_back(std::move(lavoro));
  if (p->coda.size() <= p->liberi) {
    p->c.notify_one();
    return;
  }
  try {
    pf::senza_segnali([p] { std::thread(lavora, p).detach(); });
  } catch (...) {
    p->coda.pop_back();
    throw;
  }
}

}  // namespace compattatore
