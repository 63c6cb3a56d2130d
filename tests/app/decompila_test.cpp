// `compattatore decompila` driven from outside: the plain run's files back to sources that
// compile to the same bytes, with and without the route plan; a spoilt file; the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/supporto.h"

namespace {
namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::esegui_programma;

// Copies the compiled files of the plain run named in `nomi` into `cartella`.
void copia_compilati(const fs::path& cartella, std::initializer_list<std::string> nomi) {
  // copy_file with default options throws if the target already exists, so each name can be copied
  // into a folder only once.
  for (const std::string& n : nomi) fs::copy_file(prova::cartella_incorporata() / n, cartella / n);
}

// `compila` of the two decompiled sources in `sorgenti`, into `uscita`.
prova::Risultato ricompila(const fs::path& sorgenti, const fs::path& uscita,
                           bool con_tracciato = true) {
  // The source paths are joined to `sorgenti`, which is also the working folder of the run, so the
  // relative names resolve either way.
  std::vector<std::string> a = {"compila", (sorgenti / prova::kFileLinea).string(),
                                (sorgenti / prova::kFileTreno).string(), "--dir", uscita.string()};
  // Without the plan, compila is told not to expect or write one, so only the list and the
  // stretches come out.
  if (!con_tracciato) a.emplace_back("--senza-tracciato");
  return esegui_programma(a, sorgenti);
}

TEST(Decompila, LaCorsaNormaleTornaBytePerByte) {
  CartellaTemporanea d;
  fs::create_directory(d / "sorgenti");
  fs::create_directory(d / "di_nuovo");
  const auto r = esegui_programma(
      {"decompila", prova::cartella_incorporata().string(), "--dir", (d / "sorgenti").string()},
      d.percorso());
  EXPECT_EQ(r.stato, 0) << r.err;
  // With all three compiled files present, nothing is warned about.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "scritto " + (d / "sorgenti" / prova::kFileLinea).string() + "\nscritto " +
                       (d / "sorgenti" / prova::kFileTreno).string() + "\n");
  // Windows-1252 and CR LF, like the embedded sources.
  const std::string treno = prova::leggi(d / "sorgenti" / prova::kFileTreno);
  // The byte 0xB0 stands alone here; a UTF-8 text would hold it as two bytes and this search would
  // fail.
  EXPECT_NE(treno.find("2\xB0 Bivio Orte Nord\r\n"), std::string::npos);
  EXPECT_EQ(prova::righe_crlf(treno).size(), 120u);

  const auto c = ricompila(d / "sorgenti", d / "di_nuovo");
  EXPECT_EQ(c.stato, 0) << c.err;
  prova::controlla_byte(d / "di_nuovo", prova::kCompilatiAttesi);
}

TEST(Decompila, SenzaTracciatoUnAvvisoEGliStessiFileSenzaTracciato) {
  CartellaTemporanea d;
  // Only the list and the stretches are copied, so the plan cannot be found beside them.
  copia_compilati(d.percorso(), {prova::kFileElenco, prova::kFileTratti});
  fs::create_directory(d / "sorgenti");
  fs::create_directory(d / "di_nuovo");
  const auto r = esegui_programma(
      {"decompila", (d / prova::kFileTratti).string(), "--dir", (d / "sorgenti").string()},
      d.percorso());
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_NE(r.err.find("avviso: senza il tracciato il sorgente della linea non ha curve"),
            std::string::npos)
      << r.err;
  // The missing plan also means the line source carries no curve at all.
  EXPECT_EQ(prova::leggi(d / "sorgenti" / prova::kFileLinea).find("curva"), std::string::npos);

  const auto c = ricompila(d / "sorgenti", d / "di_nuovo", false);
  EXPECT_EQ(c.stato, 0) << c.err;
  // Exactly two files are written, without the plan.
  EXPECT_EQ(prova::elenco_file(d / "di_nuovo"),
            (std::vector<std::string>{prova::kFileTratti, prova::kFileElenco}));
  // Only the first two expected files are checked, to match the two written without the plan.
  prova::controlla_byte(d / "di_nuovo", std::span(prova::kCompilatiAttesi).first(2));
}

// An object no source writes: status 2, the message names the stretch, and the sources hold
// the rest, so that they compile to the files as they were.
TEST(Decompila, UnOggettoCheNessunSorgenteScriveStato2) {
  CartellaTemporanea d;
  copia_compilati(d.percorso(), {prova::kFileTracciato, prova::kFileElenco, prova::kFileTratti});
  std::string tratti = prova::leggi(d / prova::kFileTratti);
  constexpr size_t kTratto = 100;
  // Byte 0 of each 15-byte record is the object; stretch 100 starts at offset 1500, and 0 there
  // means the stretch is free.
  ASSERT_EQ(tratti[15 * kTratto], 0) << "il tratto 100 della corsa normale è libero";
  tratti[15 * kTratto] = 7;
  prova::scrivi(d / prova::kFileTratti, tratti);
  fs::create_directory(d / "sorgenti");
  fs::create_directory(d / "di_nuovo");
  const auto r = esegui_programma(
      {"decompila", d.percorso().string(), "--dir", (d / "sorgenti").string()}, d.percorso());
  EXPECT_EQ(r.stato, 2) << r.err;
  // The position follows the same spacing as in the confronta test: 100 × 50 = 4950 m, as 929 × 50
  // = 46450 m.
  EXPECT_NE(r.err.find("  tratto 100 (4950 m): oggetto 7 (sconosciuto)"), std::string::npos)
      << r.err;
  const auto c = ricompila(d / "sorgenti", d / "di_nuovo");
  EXPECT_EQ(c.stato, 0) << c.err;
  // The unknown object is left out of the sources, so they compile back to the plain run's files
  // and not to the edited one.
  prova::controlla_byte(d / "di_nuovo", prova::kCompilatiAttesi);

  // An unknown object on every free stretch: the first 50 problems are listed, then how many
  // more there are.
  for (size_t i = 0; i < tratti.size(); i += 15) {
    if (tratti[i] == 0) tratti[i] = 7;
  }
  prova::scrivi(d / prova::kFileTratti, tratti);
  // A new folder is needed because `sorgenti` already holds the sources, and writing over them is
  // refused without --sovrascrivi.
  fs::create_directory(d / "molti");
  const auto molti = esegui_programma(
      {"decompila", d.percorso().string(), "--dir", (d / "molti").string()}, d.percorso());
  EXPECT_EQ(molti.stato, 2) << molti.err;
  // The anchored pattern requires the count of further problems to be the last line of the error
  // text.
  EXPECT_TRUE(std::regex_search(molti.err, std::regex("\n  e [0-9]+ altri\n$"))) << molti.err;
}

TEST(Decompila, AltroNomeEAltroTreno) {
  CartellaTemporanea d;
  const auto r = esegui_programma({"decompila", prova::cartella_incorporata().string(), "--dir",
                                   d.percorso().string(), "--nome", "Altro", "--treno", "9"},
                                  d.percorso());
  EXPECT_EQ(r.stato, 0) << r.err;
  // The names given differ from those inside the files, which brings the warning.
  EXPECT_NE(r.err.find("avviso: nome e treno dei file compilati sono"), std::string::npos) << r.err;
  // The folder starts empty, so only the two sources named after --nome and --treno are in it.
  EXPECT_EQ(prova::elenco_file(d.percorso()),
            (std::vector<std::string>{"Altro_9-.txt", "Altro_linea.txt"}));
}

// A train number that cannot name a file: refused unless the author gives another; then the
// check codes of the files no longer fit the table, which no source gives.
TEST(Decompila, TrenoNeiFileCheNonVaBeneComeNome) {
  CartellaTemporanea d;
  copia_compilati(d.percorso(), {prova::kFileElenco, prova::kFileTratti});
  std::string elenco = prova::leggi(d / prova::kFileElenco);
  // Equal first and last positions make sure the one replacement below changes the only
  // occurrence.
  ASSERT_EQ(elenco.find("3349"), elenco.rfind("3349"));
  // The replacement has the same length, so every other byte keeps its offset.
  elenco.replace(elenco.find("3349"), 4, "3/49");
  prova::scrivi(d / prova::kFileElenco, elenco);
  const auto r = esegui_programma({"decompila", d.percorso().string(), "--dir", "."}, d.percorso());
  // The train number from the files is refused as a file name before anything is written, with
  // status 1.
  EXPECT_EQ(r.stato, 1);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "compattatore decompila: numero del treno '3/49' contiene un separatore di cartelle "
            "(nei file compilati: dai --treno)");
  // With a usable --treno the sources are written, but status 2 reports that the check codes no
  // longer fit the edited table.
  const auto con_treno = esegui_programma(
      {"decompila", d.percorso().string(), "--dir", ".", "--treno", "3349"}, d.percorso());
  EXPECT_EQ(con_treno.stato, 2);
  EXPECT_NE(con_treno.err.find("voce 85 e tratto 1: i valori fissi e i codici di controllo"),
            std::string::npos)
      << con_treno.err;
}

TEST(Decompila, TestiDeiFileMostratiSenzaCaratteriDiControllo) {
  // A hand-edited table whose scenario name holds ESC: the name reaches the warning and the
  // problem list, shown as ^[ and never sent raw to the terminal.
  CartellaTemporanea d;
  copia_compilati(d.percorso(), {prova::kFileElenco, prova::kFileTratti});
  std::string elenco = prova::leggi(d / prova::kFileElenco);
  const size_t i = elenco.find("Viterbo_Orte_Roma_Via_Linea_Cintura");
  ASSERT_NE(i, std::string::npos);
  // Replaces the first "e" of the name with ESC, which the error text must show in caret notation
  // as ^[.
  elenco[i + 3] = '\x1b';
  prova::scrivi(d / prova::kFileElenco, elenco);
  fs::create_directory(d / "sorgenti");
  // The --nome X that differs from the file's name brings the warning that quotes the edited
  // scenario name.
  const auto r = esegui_programma(
      {"decompila", prova::kFileElenco, "--dir", "sorgenti", "--nome", "X"}, d.percorso());
  EXPECT_EQ(r.stato, 2) << r.err;
  // No raw ESC byte may reach the error stream.
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\"Vit^[rbo_Orte_Roma_Via_Linea_Cintura\" e \"3349\""), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("  voce 85 e tratto 1: "), std::string::npos) << r.err;
}

TEST(Decompila, Rifiuti) {
  CartellaTemporanea d;
  // Only the plan is in the working folder, so naming it alone leaves both the list and the
  // stretches missing.
  copia_compilati(d.percorso(), {prova::kFileTracciato});
  fs::create_directory(d / "piena");
  // A file with the train source's name makes `piena` a folder where writing must be refused.
  prova::scrivi(d / "piena" / prova::kFileTreno, "mio\r\n");
  fs::create_directory(d / "solo");
  // `solo` holds the list without the stretches beside it.
  fs::copy_file(prova::cartella_incorporata() / prova::kFileElenco,
                d / "solo" / prova::kFileElenco);
  const std::string servono =
      "compattatore decompila: servono l'elenco (NOME_TRENO.sim) e i tratti (NOME_TRENO.dat) dello "
      "scenario; manca ";
  const std::string incorporata = prova::cartella_incorporata().string();
  const std::string piena = (fs::path("piena") / "").string();  // "piena/", and "piena\" on Windows
  const std::string gia_piena = "compattatore decompila: '" + piena +
                                "Viterbo_Orte_Roma_Via_Linea_Cintura_3349-.txt' esiste "
                                "già: scegli un'altra cartella, o --sovrascrivi\n";
  const struct {
    std::vector<std::string> argomenti;
    std::string messaggio;
  } casi[] = {
      {{"decompila", incorporata},
       "compattatore decompila: manca --dir CARTELLA, la cartella dove scrivere i due sorgenti\n"},
      {{"decompila", "--dir", "."},
       "compattatore decompila: manca il file compilato da "
       "decompilare\n"},
      {{"decompila", incorporata, "--dir", "non-esiste"},
       "compattatore decompila: la cartella 'non-esiste' non esiste\n"},
      {{"decompila", prova::kFileTracciato, "--dir", "."}, servono + "il file dell'elenco\n"},
      {{"decompila", "solo/" + prova::kFileElenco, "--dir", "."}, servono + "il file dei tratti\n"},
      {{"decompila", incorporata, "--dir", "piena"}, gia_piena},
      {{"decompila", incorporata, "--dir", ".", "--treno", "3/4"}, "compattatore decompila: "},
  };
  // Every refusal exits with 1, writes nothing to standard output, and its error text must start
  // with the message; rfind at 0 tests for a prefix.
  for (const auto& c : casi) {
    const auto r = esegui_programma(c.argomenti, d.percorso());
    EXPECT_EQ(r.stato, 1) << c.messaggio << r.err;
    EXPECT_EQ(r.err.rfind(c.messaggio, 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // The refused run left the existing file in `piena` untouched.
  EXPECT_EQ(prova::leggi(d / "piena" / prova::kFileTreno), "mio\r\n");
  // No case wrote sources into the working folder, not even those with --dir ".".
  EXPECT_EQ(prova::elenco_file(d.percorso()),
            (std::vector<std::string>{prova::kFileTracciato, "piena", "solo"}));

  const auto r =
      esegui_programma({"decompila", incorporata, "--dir", "piena", "--sovrascrivi"}, d.percorso());
  // With --sovrascrivi the same run succeeds and replaces the file.
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_NE(prova::leggi(d / "piena" / prova::kFileTreno), "mio\r\n");

  // Help goes to standard output with status 0.
  const auto aiuto = esegui_programma({"decompila", "--help"}, d.percorso());
  EXPECT_EQ(aiuto.stato, 0);
  EXPECT_EQ(aiuto.out.rfind("Uso: compattatore decompila FILE... [opzioni]\n", 0), 0u);
}

}  // namespace
