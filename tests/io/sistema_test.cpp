/*
 * Checks three system helpers: whether two paths name one file by its identity rather than its
 * content, how a word is quoted for the platform's shell, and how system errors are given an
 * Italian reason with the system's own text in brackets. Each test compares fixed cases with
 * expected results.
 */
#include "io/sistema.h"

#include <gtest/gtest.h>

#include "io/errori_sistema.h"
#include "support/supporto.h"

namespace compattatore {
namespace {
namespace fs = std::filesystem;

TEST(Sistema, StessoFileAncheAttraversoUnCollegamento) {
  prova::CartellaTemporanea d;
  prova::scrivi(d / "a.txt", "a");
  prova::scrivi(d / "b.txt", "a");
  // A hard link is a second name for the same file, so the check must compare files, not path
  // text.
  fs::create_hard_link(d / "a.txt", d / "secondo_nome.txt");
  // "sotto" must exist for the path "sotto/.." to resolve back to the directory.
  fs::create_directory(d / "sotto");
  EXPECT_TRUE(stesso_file(d / "a.txt", d / "a.txt"));
  EXPECT_TRUE(stesso_file(d / "a.txt", d / "sotto" / ".." / "a.txt"));
  EXPECT_TRUE(stesso_file(d / "secondo_nome.txt", d / "a.txt"));
#if !defined(_WIN32)  // Wine makes symbolic links, but opens no file through them
  fs::create_symlink(d / "a.txt", d / "collegamento.txt");
  EXPECT_TRUE(stesso_file(d / "collegamento.txt", d / "a.txt"));
#endif
  EXPECT_FALSE(stesso_file(d / "b.txt", d / "a.txt"));  // same content, another file
  // A missing path must give false rather than throwing, or the test fails.
  EXPECT_FALSE(stesso_file(d / "manca.txt", d / "a.txt"));
}

// A word of a command the author copies to the shell: quoted only where the shell would split
// or read it otherwise.
TEST(Sistema, ParolaDiComandoTraVirgoletteSoloSeServe) {
  // Each build checks only its own platform's column.
  const struct {
    const char* testo;
    const char* posix;
    const char* windows;
  } casi[] = {
      {"Banco_linea.txt", "Banco_linea.txt", "Banco_linea.txt"},
      {"Città/modello/A_1-.txt", "Città/modello/A_1-.txt", "Città/modello/A_1-.txt"},
      {"due parole/A_linea.txt", "'due parole/A_linea.txt'", "\"due parole/A_linea.txt\""},
      {"l'altra/A.txt", "'l'\\''altra/A.txt'", "l'altra/A.txt"},
      {"a&b;c", "'a&b;c'", "\"a&b;c\""},
      {"$HOME*", "'$HOME*'", "$HOME*"},
      {"", "''", "\"\""},
  };
  // On POSIX "l'altra/A.txt" becomes 'l'\''altra/A.txt': close the quote, add an escaped quote,
  // reopen. A Windows shell does not treat ' or $ specially, so those words stay bare.
  for (const auto& c : casi) {
#if defined(_WIN32)
    EXPECT_EQ(parola_di_comando(c.testo), c.windows) << c.testo;
#else
    EXPECT_EQ(parola_di_comando(c.testo), c.posix) << c.testo;
#endif
  }
}

TEST(Sistema, MotiviInItalianoConIlTestoDelSistema) {
  const struct {
    std::errc e;
    const char* atteso;
  } casi[] = {
      {std::errc::permission_denied, "permesso negato (Permission denied)"},
      {std::errc::no_space_on_device, "spazio esaurito sul disco (No space left on device)"},
      {std::errc::is_a_directory, "al suo posto c'è una cartella (Is a directory)"},
      {std::errc::no_such_file_or_directory,
       "file o cartella inesistente (No such file or directory)"},
      {std::errc::read_only_file_system, "file system di sola lettura (Read-only file system)"},
      {std::errc::filename_too_long, "nome troppo lungo (File name too long)"},
  };
  for (const auto& c : casi) EXPECT_EQ(motivo_sistema(std::make_error_code(c.e)), c.atteso);
  // A reason without an Italian text keeps the system's.
  EXPECT_EQ(motivo_sistema(std::make_error_code(std::errc::bad_message)),
            std::make_error_code(std::errc::bad_message).message());
  // Only a read-only file system counts as a refused write here; a full disk does not.
  EXPECT_TRUE(scrittura_negata(std::make_error_code(std::errc::read_only_file_system)));
  EXPECT_FALSE(scrittura_negata(std::make_error_code(std::errc::no_space_on_device)));
}

}  // namespace
}  // namespace compattatore
