// The JSON document is written piece by piece without the library's dump on the hot path: its
// bytes must still be those of the library's dump(1) of the same document, for every kind of
// coordinate and for stretches with and without an object.
#include "viste/documento_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "formato/punti_tracciato.h"
#include "viste/scheda.h"

namespace compattatore {
namespace {

TEST(DocumentoJson, NumeriETrattiComeIlDumpDellaLibreria) {
  ScenarioCompilato s;
  s.file.tracciato = std::filesystem::path("P_linea.dat");
  s.file.tratti = std::filesystem::path("P_1.dat");
  Modello& m = s.modello;
  m.tratti.resize(3);
  m.tratti[1].oggetto = 9;
  m.tratti[1].valore_1 = -7;
  m.tratti[2].pendenza = 65;
  m.tratti[2].velocita = 16;
  // Coordinate 0 of each point, as the file may hold it, and the text dump gives it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<Coordinata, std::string>> casi = {
      {int16_t{-5}, "-5"},
      {int16_t{32767}, "32767"},
      {0.5, "0.5"},
      {3.0, "3.0"},
      {-0.0, "-0.0"},
      {1e-7, "1e-07"},
      {1e20, "1e+20"},
      {123456.789, "123456.789"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::monostate{}, "null"},
      {nan, "null"},
      {-inf, "null"},
  };
  punti_tracciato::prepara(m.tracciato, casi.size());
  for (size_t i = 0; i < casi.size(); ++i) {
    punti_tracciato::imposta(m.tracciato, 0, i, casi[i].first);
    punti_tracciato::imposta(m.tracciato, 1, i, int16_t{1});
  }
  m.metri_totali = static_cast<int32_t>(casi.size()) - 1;
  const Scheda sc = scheda(s);
  std::ostringstream out;
  scrivi_documento_json(out, sc, 0, 2);
  const std::string documento = out.str();

  EXPECT_EQ(nlohmann::ordered_json::parse(documento).dump(1) + "\n", documento);
  std::string x = "\"x\": [";
  for (size_t i = 0; i < casi.size(); ++i) x += (i ? ",\n   " : "\n   ") + casi[i].second;
  x += "\n  ]";
  EXPECT_NE(documento.find(x), std::string::npos) << documento;
  const auto j = nlohmann::json::parse(documento);
  ASSERT_EQ(j["tratti"].size(), 3u);
  EXPECT_EQ(j["tratti"][1]["nome_oggetto"], "sconosciuto");
  EXPECT_EQ(j["tratti"][1]["valore_1"], -7);
  // The last stretches of the tail show no profile, but keep their stored numbers.
  EXPECT_EQ(j["tratti"][2]["pendenza"], nullptr);
  EXPECT_EQ(j["tratti"][2]["memorizzati"]["pendenza"], 65);
  EXPECT_EQ(j["tratti"][2]["memorizzati"]["velocita"], 16);
}

}  // namespace
}  // namespace compattatore
