// Work done beside the caller's: the flushes of the files a run writes. The threads are the
// process's own and are used again: a flush goes to a thread left idle by an earlier one, and a
// new thread is started only when every thread is busy, so flushes still run side by side.
#pragma once

#include <functional>

namespace compattatore {

/// Runs `lavoro` on a thread of the pool. The thread takes none of the signals that end a run
/// (see piattaforma::senza_segnali). Throws std::system_error when every thread is busy and no
/// new one can be started; `lavoro` must not throw.
void in_disparte(std::function<void()> lavoro);

}  // namespace compattatore
