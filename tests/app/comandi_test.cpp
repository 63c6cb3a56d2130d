// The built program driven from outside, as a user runs it: commands, options, help.
#include <gtest/gtest.h>

#include <regex>

#include "io/temporanei.h"
#include "model/codici.h"
#include "support/supporto.h"

namespace {
using prova::CartellaTemporanea;
using prova::esegui_programma;

// Each case must exit with status 0, print its command's usage line first and mention --help.
// "run" and "compile" are aliases: "run -h" prints the esegui usage. "compile a --help" shows that
// help wins even after an operand. The temporary folder is the working directory and must stay
// empty.
TEST(RigaDiComando, AiutoDiOgniComando) {
  CartellaTemporanea d;
  const struct {
    std::vector<std::string> argomenti;
    const char* inizio;
  } casi[] = {
      {{"--help"}, "Uso: compattatore [COMANDO] [opzioni]\n"},
      {{"-h"}, "Uso: compattatore [COMANDO] [opzioni]\n"},
      {{"esegui", "--help"}, "Uso: compattatore esegui [opzioni]\n"},
      {{"run", "-h"}, "Uso: compattatore esegui [opzioni]\n"},
      {{"compila", "--help"}, "Uso: compattatore compila LINEA TRENO [opzioni]\n"},
      {{"compile", "a", "--help"}, "Uso: compattatore compila LINEA TRENO [opzioni]\n"},
      {{"codici", "--help"}, "Uso: compattatore codici [opzioni]\n"},
      {{"verifica", "--help"}, "Uso: compattatore verifica LINEA TRENO [opzioni]\n"},
      {{"esempio", "--help"}, "Uso: compattatore esempio CARTELLA [opzioni]\n"},
  };
  for (const auto& c : casi) {
    const auto r = esegui_programma(c.argomenti, d.percorso());
    EXPECT_EQ(r.stato, 0) << c.argomenti[0];
    // rfind with start 0 can only match at position 0, so the result is 0 exactly when the output
    // begins with the usage line; any other result is npos.
    EXPECT_EQ(r.out.rfind(c.inizio, 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--help"), std::string::npos) << r.out;
  }
  // The general help names every command and the options of the plain run.
  const auto aiuto = esegui_programma({"--help"}, d.percorso());
  for (const char* parola : {"esegui (run)", "compila (compile)", "verifica", "esempio", "codici",
                             "--dir CARTELLA", "--version"}) {
    EXPECT_NE(aiuto.out.find(parola), std::string::npos) << parola;
  }
  const auto versione = esegui_programma({"--version"}, d.percorso());
  EXPECT_EQ(versione.stato, 0);
  // The version, the commit (a hash, marked when the tree differed from it, or unknown without
  // git) and the system the build is for.
  EXPECT_TRUE(
      std::regex_match(versione.out, std::regex("compattatore [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                "commit ([0-9a-f]{7,}(-modificato)?|sconosciuto)\n"
                                                "costruito per [A-Za-z]+ [A-Za-z0-9_]+, [^\n]+\n")))
      << versione.out;
  // Neither help nor version may write anything into the working directory.
  EXPECT_TRUE(prova::elenco_file(d.percorso()).empty());
}

TEST(RigaDiComando, OgniAiutoNominaSoloLeOpzioniDelSuoComando) {
  // An option named anywhere in a command's help (its text, its exit statuses) is one of the
  // options that command takes, listed under "Opzioni:"; another command's option is named
  // only inside a whole command line in quotes ('compattatore compila --senza-tracciato').
  CartellaTemporanea d;
  // Matches long options such as "--dir" or "--no-plan": two hyphens, a lowercase letter, then
  // letters and hyphens. So "--" alone is never taken for an option.
  const std::regex opzione("--[a-z][a-z-]*");
  const std::regex citata("'compattatore [^']*'");
  for (const char* comando : {"", "esegui", "compila", "verifica", "esempio", "codici", "mostra",
                              "confronta", "disegna", "decompila"}) {
    std::vector<std::string> argomenti{"--help"};
    // The empty name stands for the general help, run as {"--help"}; otherwise the command goes
    // first, as in {"compila", "--help"}.
    if (*comando) argomenti.insert(argomenti.begin(), comando);
    const std::string aiuto = esegui_programma(argomenti, d.percorso()).out;
    const size_t inizio = aiuto.find("Opzioni:\n");
    ASSERT_NE(inizio, std::string::npos) << aiuto;
    // The option list runs from "Opzioni:" to the first blank line. When there is none, find
    // returns npos and min clamps it to the size, so the list runs to the end.
    const size_t fine = std::min(aiuto.find("\n\n", inizio), aiuto.size());
    const std::string elenco = aiuto.substr(inizio, fine - inizio);
    // The rest is the help with the option list cut out and every quoted whole command line
    // removed. Options inside those quotes are therefore never checked.
    const std::string resto =
        std::regex_replace(aiuto.substr(0, inizio) + aiuto.substr(fine), citata, "");
    for (auto i = std::sregex_iterator(resto.begin(), resto.end(), opzione);
         i != std::sregex_iterator(); ++i) {
      // The trailing space keeps a shorter name from matching inside a longer one: "--no" is not
      // found in "--no-plan ".
      EXPECT_NE(elenco.find(i->str() + " "), std::string::npos)
          << "'compattatore " << comando << " --help' nomina " << i->str()
          << ", che il comando non prende:\n"
          << aiuto;
    }
  }
}

// Every usage error exits with status 1, gives the exact first line of stderr, points to --help
// and prints nothing on stdout. Near misses such as "--dri" or "compil" get a suggestion. In the
// last case an escape byte in the option is shown as "^[", not echoed raw.
TEST(RigaDiComando, ErroriDUso) {
  CartellaTemporanea d;
  const struct {
    std::vector<std::string> argomenti;
    const char* messaggio;
  } casi[] = {
      {{"--boh"}, "compattatore: opzione sconosciuta '--boh'\n"},
      {{"--dri", "x"}, "compattatore: opzione sconosciuta '--dri'; forse intendevi '--dir'?\n"},
      {{"--dir"}, "compattatore: l'opzione '--dir' vuole un valore (CARTELLA)\n"},
      {{"--dir", "non-esiste"}, "compattatore: la cartella 'non-esiste' non esiste\n"},
      {{"esegui", "in-piu"}, "compattatore esegui: argomento inatteso 'in-piu'\n"},
      {{"compil"}, "compattatore: comando sconosciuto 'compil'; forse intendevi 'compila'?\n"},
      {{"codice"}, "compattatore: comando sconosciuto 'codice'; forse intendevi 'codici'?\n"},
      {{"compila", "a", "b", "--no-plan=1"},
       "compattatore compila: l'opzione '--no-plan' non vuole un valore\n"},
      {{"compila", "a", "b", "--trn", "7"},
       "compattatore compila: opzione sconosciuta '--trn'; forse intendevi '--treno'?\n"},
      {{"--\x1b[2J"}, "compattatore: opzione sconosciuta '--^[[2J'\n"},
  };
  for (const auto& c : casi) {
    const auto r = esegui_programma(c.argomenti, d.percorso());
    EXPECT_EQ(r.stato, 1) << c.messaggio;
    // This takes the first line of stderr with its newline. If stderr has no newline, npos + 1
    // wraps to 0, the line is empty and the comparison fails.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.messaggio);
    EXPECT_NE(r.err.find("--help' per l'uso"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(prova::elenco_file(d.percorso()).empty());
}

// Leaves two temporary files, a lock file and a file under a journal's name in the folder. The
// cases run in order on that same folder, so the second "niente da riparare" depends on the first
// run having removed everything.
TEST(RigaDiComando, RiparaDiceCosaHaTolto) {
  CartellaTemporanea d;
  prova::scrivi(d / compattatore::nome_temporaneo("a.sim"), "mezzo");
  prova::scrivi(d / compattatore::nome_temporaneo("b.dat"), "");
  prova::scrivi(d / compattatore::nome_blocco("b.dat"), "");
  // A file under a journal's name that this program did not write: taken away as it is.
  prova::scrivi(d / compattatore::nome_diario("c.sim"), "non un diario\n");
  const struct {
    std::vector<std::string> argomenti;
    int stato;
    std::string out;
    std::string err;
  } casi[] = {
      {{"ripara", "."},
       0,
       "compattatore ripara: .: 2 file temporanei tolti e 1 file di blocco tolto\n",
       ""},
      {{"ripara", "."}, 0, "compattatore ripara: .: niente da riparare\n", ""},
      {{"ripara", "manca"}, 1, "", "compattatore ripara: la cartella 'manca' non esiste\n"},
      {{"ripara"}, 1, "", "compattatore ripara: serve la cartella da riparare\n"},
  };
  for (const auto& c : casi) {
    const auto r = esegui_programma(c.argomenti, d.percorso());
    EXPECT_EQ(r.stato, c.stato) << c.out << c.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err);
  }
  // After the repairs the folder is empty, the journal-named file included.
  EXPECT_TRUE(prova::elenco_file(d.percorso()).empty());
}

TEST(RigaDiComando, CodiciDallaTabella) {
  CartellaTemporanea d;
  const auto r = esegui_programma({"codici"}, d.percorso());
  EXPECT_EQ(r.stato, 0);
  // Each table entry is printed as its number, a tab and its meaning, then on the next line a tab,
  // "-> " and the remedy.
  for (const auto& c : compattatore::tabella_codici()) {
    EXPECT_NE(r.out.find(std::to_string(compattatore::numero(c.codice)) + "\t" + c.significato +
                         "\n\t-> " + c.rimedio + "\n"),
              std::string::npos)
        << c.nome;
  }
  // The README's table is the one the program prints.
  const auto md = esegui_programma({"codici", "--markdown"}, d.percorso());
  EXPECT_EQ(md.stato, 0);
  // COMPATTATORE_SORGENTI gives the source tree's path. The README must contain the --markdown
  // output verbatim.
  const std::string readme = prova::leggi(COMPATTATORE_SORGENTI "/README.md");
  EXPECT_NE(readme.find(md.out), std::string::npos)
      << "il README non ha la tabella di 'compattatore codici --markdown':\n"
      << md.out;
}

}  // namespace
