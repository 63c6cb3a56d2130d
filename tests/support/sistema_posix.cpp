// The test helpers that ask the system on POSIX systems: temporary folders, SHA-256 (OpenSSL),
// child processes.
#include <grp.h>
#include <openssl/evp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "support/supporto.h"

namespace prova {
namespace fs = std::filesystem;

// mkdtemp swaps the trailing XXXXXX for unique characters inside modello's own buffer, so the
// created folder's name is read back from modello; on failure it throws, and no object is made.
CartellaTemporanea::CartellaTemporanea() {
  std::string modello = (fs::temp_directory_path() / "compattatore-prova-XXXXXX").string();
  if (::mkdtemp(modello.data()) == nullptr) throw std::runtime_error("mkdtemp");
  percorso_ = modello;
}

std::string sha256(const std::string& byte) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(byte.data(), byte.size(), d, &n, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 non calcolato");
  }
  static const char* cifre = "0123456789abcdef";
  std::string h;
  // Each digest byte becomes two lowercase hex digits, high nibble first: the byte 0xA3 gives
  // "a3", so SHA-256's 32 bytes give 64 characters.
  for (unsigned int i = 0; i < n; ++i) {
    h += cifre[d[i] >> 4];
    h += cifre[d[i] & 0xF];
  }
  return h;
}

namespace {
constexpr uid_t kNessuno = 65534;
// When not root it changes nothing and reports success. Otherwise it drops the extra groups, then
// the group, then the user last, because after setuid the group could no longer be changed. Any
// failure returns false, which callers turn into exit code 125.
bool lascia_privilegi() {
  if (::geteuid() != 0) return true;
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNessuno) != 0 || ::setuid(kNessuno) != 0) {
    return false;
  }
  // A coverage build's program writes its counts where LLVM_PROFILE_FILE says: into files of
  // its own for this user, who cannot write those that root's processes made.
  if (const char* p = std::getenv("LLVM_PROFILE_FILE"); p != nullptr && *p != '\0') {
    // For example, /tmp/c/p.profraw becomes /tmp/c/nessuno-p.profraw in the same folder.
    const fs::path f(p);
    ::setenv("LLVM_PROFILE_FILE", (f.parent_path() / ("nessuno-" + f.filename().string())).c_str(),
             1);
  }
  return true;
}
}  // namespace

std::optional<fs::path> sul_path(const std::string& nome) {
  const char* path = std::getenv("PATH");
  std::stringstream s(path ? path : "/usr/bin:/bin");
  std::string cartella;
  // The first PATH folder where nome is executable for this process wins. Empty entries are
  // skipped rather than read as the current folder, and without PATH only /usr/bin and /bin are
  // searched.
  while (std::getline(s, cartella, ':')) {
    const fs::path p = fs::path(cartella) / nome;
    if (!cartella.empty() && ::access(p.c_str(), X_OK) == 0) return p;
  }
  return std::nullopt;
}

std::optional<fs::path> chromium() {
  // A non-empty COMPATTATORE_CHROMIUM is taken as it is, without checking that it exists;
  // otherwise the three names are tried in order on PATH.
  if (const char* c = std::getenv("COMPATTATORE_CHROMIUM"); c && *c) return fs::path(c);
  for (const char* nome : {"chromium", "chromium-browser", "google-chrome"}) {
    if (auto p = sul_path(nome)) return p;
  }
  return std::nullopt;
}

// The child exits with f's result, 124 if f throws, or 125 if dropping privileges fails. The
// parent gets -1 when the child did not exit normally, for example when a signal killed it.
int in_processo_figlio(const std::function<int()>& f, bool senza_privilegi) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (senza_privilegi && !lascia_privilegi()) ::_exit(125);
    int r = 124;
    try {
      r = f();
    } catch (...) {
    }
    ::_exit(r);
  }
  int stato = 0;
  ::waitpid(pid, &stato, 0);
  return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

Risultato esegui_programma(const std::vector<std::string>& argomenti, const fs::path& cartella,
                           bool senza_privilegi, const fs::path& programma) {
  // The outputs sit beside cartella, not inside it, so /t/x gives /t/x.out and /t/x.err and they
  // never mix with the program's own files.
  fs::path out_file = cartella.parent_path() / (cartella.filename().string() + ".out");
  fs::path err_file = cartella.parent_path() / (cartella.filename().string() + ".err");
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The outputs are opened before privileges are dropped: the child keeps writing through the
    // already open streams even if its new user could not create the files.
    FILE* o = std::freopen(out_file.c_str(), "w", stdout);
    FILE* e = std::freopen(err_file.c_str(), "w", stderr);
    if (!o || !e) ::_exit(126);
    if (senza_privilegi && !lascia_privilegi()) ::_exit(125);
    // Exit 126 marks a failed setup and 127 a failed execv, so the parent can tell them apart from
    // the program's own codes.
    if (::chdir(cartella.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    std::string eseguibile = programma.string();
    argv.push_back(eseguibile.data());
    // execv wants char*, so the arguments are copied into strings the child can point into while
    // execv runs.
    std::vector<std::string> copia = argomenti;
    for (auto& a : copia) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(eseguibile.c_str(), argv.data());
    ::_exit(127);
  }
  int stato = 0;
  ::waitpid(pid, &stato, 0);
  Risultato r;
  r.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
  r.out = leggi(out_file);
  r.err = leggi(err_file);
  // The outputs are removed after reading, so a later run with the same cartella never reads stale
  // text.
  fs::remove(out_file);
  fs::remove(err_file);
  return r;
}

namespace {

// A child that runs the built program in `cartella`, its output going to `out` and `err`.
pid_t figlio_programma(const std::vector<std::string>& argomenti, const fs::path& cartella,
                       const char* out, const char* err) {
  const pid_t pid = ::fork();
  // The parent returns at once without waiting, and a failed fork's -1 reaches the caller too.
  if (pid != 0) return pid;
  if (!std::freopen(out, "w", stdout) || !std::freopen(err, "w", stderr)) ::_exit(126);
  if (::chdir(cartella.c_str()) != 0) ::_exit(126);
  std::vector<std::string> copia = argomenti;
  std::string eseguibile = COMPATTATORE_ESEGUIBILE;
  std::vector<char*> argv{eseguibile.data()};
  for (auto& a : copia) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(eseguibile.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

std::vector<Risultato> esegui_insieme(const std::vector<std::vector<std::string>>& righe,
                                      const fs::path& cartella) {
  // Every child starts before any is waited for, so they run together; row 2 writes 2.out and
  // 2.err, and results keep the rows' order.
  CartellaTemporanea uscite;
  std::vector<pid_t> figli;
  for (size_t i = 0; i < righe.size(); ++i) {
    const std::string n = std::to_string(i);
    // The temporary paths live until the call returns, which is enough, because the child opens
    // them inside it.
    figli.push_back(figlio_programma(righe[i], cartella, (uscite / (n + ".out")).c_str(),
                                     (uscite / (n + ".err")).c_str()));
  }
  std::vector<Risultato> risultati;
  for (size_t i = 0; i < figli.size(); ++i) {
    Risultato r;
    r.stato = attendi_processo(figli[i]);
    r.out = leggi(uscite / (std::to_string(i) + ".out"));
    r.err = leggi(uscite / (std::to_string(i) + ".err"));
    risultati.push_back(std::move(r));
  }
  return risultati;
}

int avvia_programma(const std::vector<std::string>& argomenti, const fs::path& cartella) {
  return figlio_programma(argomenti, cartella, "/dev/null", "/dev/null");
}

int avvia_programma(const std::vector<std::string>& argomenti, const fs::path& cartella,
                    const fs::path& out, const fs::path& err) {
  return figlio_programma(argomenti, cartella, fs::absolute(out).c_str(),
                          fs::absolute(err).c_str());
}

// A death by signal becomes its negative number, so SIGKILL gives -9; a failed wait or any other
// status gives -1000.
int attendi_processo(int pid) {
  int stato = 0;
  if (::waitpid(pid, &stato, 0) != pid) return -1000;
  if (WIFSIGNALED(stato)) return -WTERMSIG(stato);
  return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1000;
}

int processo_terminato() {
  // The child is already reaped on return, so the returned pid names no child of this process.
  const pid_t morto = ::fork();
  if (morto == 0) ::_exit(0);
  ::waitpid(morto, nullptr, 0);
  return morto;
}

int questo_processo() { return ::getpid(); }

void uccidi(int pid) { ::kill(pid, SIGKILL); }

}  // namespace prova
