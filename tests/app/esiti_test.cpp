// How a command ends, as the author sees it: the exit status and the last words on standard
// error, for scenarios without a train, folders that are not folders and names that Windows
// cannot hold. (The same outcomes under --formato json are validated against the schema of the
// document by the test Schema.diagnostiche.)
#include <gtest/gtest.h>

#include "io/temporanei.h"
#include "support/supporto.h"

namespace {
namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::esegui_programma;

const std::string kLinea = prova::sorgente_linea({}, 10000);
const std::string kStazione = "stazione, 2000, 24, 300, 0, 0, 0, 0,0,0, 0,0,0, 30, 6,0,0, A";
const std::string kTreno = prova::sorgente_treno({kStazione});

// The last line of `testo` (which ends with a newline), without it.
std::string ultima_riga(const std::string& testo) {
  const size_t fine = testo.size() - 1;
  const size_t inizio = testo.rfind('\n', fine - 1);
  return testo.substr(inizio == std::string::npos ? 0 : inizio + 1, fine - inizio - 1);
}

TEST(Esiti, StatoEUltimeParole) {
  const std::string senza_treno = "ma lo scenario non ha un treno da guidare: ";
  const struct {
    const char* caso;
    std::string treno;  // the train source, P_7-.txt
    std::vector<std::string> argomenti;
    int stato;
    std::string finale;  // the line before the count, or the only line of a usage error
  } casi[] = {
      {"un file del treno senza stazioni",
       prova::sorgente_treno({"numero vetture, 6"}),
       {"compila", "P_linea.txt", "P_7-.txt"},
       2,
       "compattatore: file compilati scritti, " + senza_treno +
           "il file del treno non ha stazioni"},
      {"la stessa cosa verificata",
       prova::sorgente_treno({"numero vetture, 6"}),
       {"verifica", "P_linea.txt", "P_7-.txt"},
       2,
       "compattatore: verifica finita (nessun file scritto), " + senza_treno +
           "il file del treno non ha stazioni"},
      {"un file del treno vuoto",
       "",
       {"compila", "P_linea.txt", "P_7-.txt"},
       2,
       "compattatore: file compilati scritti, " + senza_treno +
           "il file del treno è vuoto o non ha la riga [generale]"},
      {"un file del treno senza [generale]",
       "numero vetture, 6\r\n" + kStazione + "\r\n[fine]\r\nx\r\n",
       {"compila", "P_linea.txt", "P_7-.txt"},
       2,
       "compattatore: file compilati scritti, " + senza_treno +
           "il file del treno è vuoto o non ha la riga [generale]"},
      {"il file della linea dato due volte",
       kTreno,
       {"compila", "P_linea.txt", "P_linea.txt", "--treno", "7"},
       2,
       "compattatore: file compilati scritti, " + senza_treno +
           "il file del treno è il file della linea"},
      {"un treno con le sue stazioni", kTreno, {"compila", "P_linea.txt", "P_7-.txt"}, 0, ""},
      {"--dir che nomina un file",
       kTreno,
       {"compila", "P_linea.txt", "P_7-.txt", "--dir", "P_7-.txt"},
       1,
       "compattatore compila: 'P_7-.txt' non è una cartella"},
      {"--dir che manca",
       kTreno,
       {"compila", "P_linea.txt", "P_7-.txt", "--dir", "manca"},
       1,
       "compattatore compila: la cartella 'manca' non esiste"},
      {"--dir di esegui che nomina un file",
       kTreno,
       {"esegui", "--dir", "P_7-.txt"},
       1,
       "compattatore: 'P_7-.txt' non è una cartella"},
      {"--dir di decompila che nomina un file",
       kTreno,
       {"decompila", "P_7-.txt", "--dir", "P_7-.txt"},
       1,
       "compattatore decompila: 'P_7-.txt' non è una cartella"},
      {"la cartella di esempio che è un file",
       kTreno,
       {"esempio", "P_7-.txt"},
       1,
       "compattatore esempio: 'P_7-.txt' non è una cartella"},
      {"un nome che Windows non accetta",
       kTreno,
       {"compila", "P_linea.txt", "P_7-.txt", "--nome", "x\">y"},
       1,
       "compattatore compila: nome dello scenario 'x\">y' contiene '\"', che Windows non accetta "
       "nei nomi dei file (<>:\"|?*)"},
      {"un numero del treno che è un dispositivo di Windows",
       kTreno,
       {"compila", "P_linea.txt", "P_7-.txt", "--treno", "com1"},
       1,
       "compattatore compila: numero del treno 'com1' è riservato da Windows al dispositivo com1 "
       "(anche con un'estensione): nessun file può chiamarsi così"},
  };
  for (const auto& c : casi) {
    CartellaTemporanea d;
    prova::scrivi(d / "P_linea.txt", kLinea);
    prova::scrivi(d / "P_7-.txt", c.treno);
    const auto r = esegui_programma(c.argomenti, d.percorso());
    EXPECT_EQ(r.stato, c.stato) << c.caso << "\n" << r.err;
    if (c.stato == 1) {
      EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.finale) << c.caso;
      continue;
    }
    if (c.finale.empty()) {
      EXPECT_EQ(r.err, "") << c.caso;
      continue;
    }
    // The reason comes once, just before the count of errors and warnings.
    const std::string prima = r.err.substr(0, r.err.size() - ultima_riga(r.err).size() - 1);
    EXPECT_EQ(ultima_riga(prima), c.finale) << c.caso << "\n" << r.err;
    EXPECT_EQ(r.err.find(senza_treno), r.err.rfind(senza_treno)) << c.caso;
  }
}

TEST(Esiti, FileECartelleCheNonSiPossonoLeggereOScrivere) {
#if defined(_WIN32)
  GTEST_SKIP() << prova::kSenzaBitPosix;
#else
  // Every command names the file or folder it cannot read or write, with the system's reason;
  // the commands run as the user nobody when the test is root, so that permissions hold. In c
  // the table cannot be read; in a both can, and the folder chiusa can be neither read nor
  // written.
  CartellaTemporanea d;
  const fs::path c = d / "c";
  const fs::path a = d / "a";
  for (const fs::path& p : {c, a, d / "chiusa"}) fs::create_directory(p);
  for (const fs::path& p : {c, a}) {
    for (const std::string& f : {prova::kFileTratti, prova::kFileElenco}) {
      fs::copy_file(prova::cartella_incorporata() / f, p / f);
      fs::permissions(p / f, fs::perms::owner_read | fs::perms::others_read);
    }
  }
  prova::scrivi(d / "P_linea.txt", kLinea);
  prova::scrivi(d / "P_7-.txt", kTreno);
  const auto leggibile = fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
  for (const fs::path& p : {d.percorso(), c, a}) fs::permissions(p, leggibile);
  for (const fs::path& p : {d / "P_7-.txt", c / prova::kFileElenco, d / "chiusa"}) {
    fs::permissions(p, fs::perms::none);
  }
  const std::string negato = "': permesso negato (Permission denied)";
  const std::string tratti = "c/" + prova::kFileTratti;
  const std::string elenco = "impossibile leggere 'c/" + prova::kFileElenco + negato;
  const std::string buoni = "a/" + prova::kFileTratti;
  const struct {
    std::vector<std::string> argomenti;
    int stato;
    std::string messaggio;
  } casi[] = {
      {{"verifica", "P_linea.txt", "P_7-.txt"},
       1,
       "compattatore verifica: impossibile leggere 'P_7-.txt" + negato},
      {{"mostra", tratti}, 1, "compattatore mostra: " + elenco},
      {{"disegna", tratti, "-o", "p.html"}, 1, "compattatore disegna: " + elenco},
      {{"decompila", tratti, "--dir", "a"}, 1, "compattatore decompila: " + elenco},
      {{"confronta", "c/" + prova::kFileElenco, "c/" + prova::kFileElenco},
       2,
       "compattatore confronta: " + elenco},
      {{"mostra", "chiusa"}, 1, "compattatore mostra: impossibile leggere 'chiusa" + negato},
      {{"confronta", "chiusa", "c"},
       2,
       "compattatore confronta: impossibile leggere 'chiusa" + negato},
      {{"ripara", "chiusa"}, 1, "compattatore ripara: impossibile riparare 'chiusa" + negato},
      {{"disegna", "chiusa", "-o", "p.html", "--osserva"},
       1,
       "compattatore disegna: impossibile leggere 'chiusa" + negato},
      {{"disegna", buoni, "-o", "chiusa/p.html"},
       1,
       "compattatore disegna: impossibile scrivere 'chiusa/p.html" + negato},
      {{"decompila", buoni, "--dir", "chiusa"},
       1,
       "compattatore decompila: impossibile scrivere 'chiusa/" + prova::kFileLinea + negato},
  };
  for (const auto& k : casi) {
    const auto r = esegui_programma(k.argomenti, d.percorso(), true);
    EXPECT_EQ(r.stato, k.stato) << k.messaggio;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), k.messaggio);
    EXPECT_EQ(r.out, "");
  }
  for (const fs::path& p : {c, a}) {
    EXPECT_EQ(prova::elenco_file(p),
              (std::vector<std::string>{prova::kFileTratti, prova::kFileElenco}));
  }
#endif
}

// A lock file that another user left, which this user can only read: the lock is taken on it all
// the same, the run writes its files, and the lock file goes.
TEST(Esiti, UnFileDiBloccoDiUnAltroUtenteSoloLeggibile) {
#if defined(_WIN32)
  GTEST_SKIP() << prova::kSenzaBitPosix;
#else
  CartellaTemporanea d;
  prova::scrivi(d / "P_linea.txt", kLinea);
  prova::scrivi(d / "P_7-.txt", kTreno);
  const fs::path out = d / "out";
  fs::create_directory(out);
  fs::permissions(d.percorso(),
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(out, fs::perms::owner_all | fs::perms::others_all);
  for (const char* f : {"P_linea.dat", "P_7.sim", "P_7.dat"}) {
    const fs::path blocco = out / compattatore::nome_blocco(f);
    prova::scrivi(blocco, "");
    fs::permissions(blocco,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  }
  const auto r =
      esegui_programma({"compila", "P_linea.txt", "P_7-.txt", "--dir", "out"}, d.percorso(), true);
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_EQ(prova::elenco_file(out),
            (std::vector<std::string>{"P_7.dat", "P_7.sim", "P_linea.dat"}));
#endif
}

TEST(Esiti, UnNomeCheWindowsNonAccettaPresoDalNomeDelFile) {
  CartellaTemporanea d;
  prova::scrivi(d / "con_linea.txt", kLinea);
  prova::scrivi(d / "con_7-.txt", kTreno);
  const auto r = esegui_programma({"verifica", "con_linea.txt", "con_7-.txt"}, d.percorso());
  EXPECT_EQ(r.stato, 1);
  EXPECT_EQ(
      r.err.substr(0, r.err.find('\n')),
      "compattatore verifica: nome dello scenario 'con' è riservato da Windows al dispositivo "
      "con (anche con un'estensione): nessun file può chiamarsi così");
}

TEST(Esiti, UnNomeCheWindowsNonAccettaNeiFileCompilati) {
  // Compiled files edited by hand, whose table holds a name that no file can have: decompila
  // refuses to write sources by it, and says how to give another.
  CartellaTemporanea d;
  prova::scrivi(d / "Prova_linea.txt", kLinea);
  prova::scrivi(d / "Prova_7-.txt", kTreno);
  ASSERT_EQ(esegui_programma({"compila", "Prova_linea.txt", "Prova_7-.txt"}, d.percorso()).stato,
            0);
  std::string sim = prova::leggi(d / "Prova_7.sim");
  const size_t nome = sim.find("Prova");
  ASSERT_NE(nome, std::string::npos);
  sim.replace(nome, 5, "Prov?");
  prova::scrivi(d / "Prova_7.sim", sim);
  const auto r = esegui_programma({"decompila", "Prova_7.sim", "--dir", "."}, d.percorso());
  EXPECT_EQ(r.stato, 1);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "compattatore decompila: nome dello scenario 'Prov?' contiene '?', che Windows non "
            "accetta nei nomi dei file (<>:\"|?*) (nei file compilati: dai --nome)");
}

}  // namespace
