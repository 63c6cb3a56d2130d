#include "parse/traccia.h"

#include <algorithm>
#include <optional>
#include <string>

#include "model/regole.h"

namespace compattatore {
namespace {

// The run-time fault for point `metro`, when it lies outside the plan.
void controlla_punto(const Tracciato& t, int64_t metro) {
  if (metro < 2 || static_cast<uint64_t>(metro) >= t.punti()) {
    throw GuastoEsecuzione("punto " + std::to_string(metro) + " fuori dal tracciato (0-" +
                           std::to_string(static_cast<int64_t>(t.punti()) - 1) + ")");
  }
}

// The points from `metro` up to `fino`, straight or on a curve of curvature `*k`; leaves `metro`
// on the first point not drawn. A point beyond the plan is the run-time fault, after every point
// before it has been drawn.
void disegna(Tracciato& t, int32_t& metro, int64_t fino, std::optional<double> k) {
  if (metro > fino) return;
  controlla_punto(t, metro);
  const int64_t ultimo = std::min<int64_t>(fino, static_cast<int64_t>(t.punti()) - 1);
  t.traccia(static_cast<int32_t>(ultimo), k);
  metro = static_cast<int32_t>(ultimo + 1);
  if (metro <= fino) controlla_punto(t, metro);
}

// A run up to `fino`, the metre counter checked against kUltimoMetroTracciato after each point:
// the first point drawn at or past it ends the layout.
Codice tratto_limitato(Tracciato& t, int32_t& metro, int64_t fino, std::optional<double> k) {
  if (metro > fino) return Codice::nessuno;
  disegna(t, metro, std::min<int64_t>(fino, std::max(metro, kUltimoMetroTracciato)), k);
  return metro > kUltimoMetroTracciato ? Codice::curva_errata : Codice::nessuno;
}

}  // namespace

Codice traccia_curva(Tracciato& t, int32_t& metro, int32_t posizione, int32_t lunghezza, double k) {
  if (tratto_limitato(t, metro, posizione, std::nullopt) != Codice::nessuno) {
    return Codice::curva_errata;
  }
  return tratto_limitato(t, metro, int64_t{posizione} + lunghezza, k);
}

void traccia_rettilineo(Tracciato& t, int32_t& metro, int64_t fino) {
  disegna(t, metro, fino, std::nullopt);
}

}  // namespace compattatore
