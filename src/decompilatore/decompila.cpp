/*
 * Rebuilds the line and train sources from a model through one Ricostruzione, which every step
 * reads and records problems into. The line steps run before the train steps because the board
 * cursor they return feeds the train's stations. Curves are taken before the optional release,
 * while the plan is still held, and verification then compiles the sources and compares them.
 */
#include "decompilatore/decompila.h"

#include "decompilatore/linea.h"
#include "decompilatore/ricostruzione.h"
#include "decompilatore/treno.h"
#include "decompilatore/verifica.h"

namespace compattatore {
namespace {

// `lascia`, when given, lets the model's plan go once the curves are taken from it.
Decompilato ricostruisci(const Modello& m, const std::function<void(Ricostruzione&)>& lascia) {
  Decompilato d;
  // With no stretches nothing is rebuilt: the result holds only this problem and empty sources.
  if (m.tratti.empty()) {
    d.problemi.push_back({TipoProblema::nessun_tratto});
    return d;
  }
  Ricostruzione r(m);
  SorgenteLinea linea;
  generale_linea(r, linea);
  if (r.con_tracciato()) curve_linea(r, linea);
  // Runs right after the curves, the only step here that reads the plan.
  if (lascia) lascia(r);
  pendenze_linea(r, linea);
  montagne_linea(r, linea);
  indicatori_linea(r, linea);
  const int cursore = cartelli_linea(r, linea);

  SorgenteTreno treno;
  generale_treno(r, treno);
  profili_treno(r, treno);
  std::vector<FontePreavvisi> punti = stazioni_treno(r, cursore);
  // Station and signal warning points join one list so they are ordered together.
  for (FontePreavvisi& f : segnali_treno(r)) punti.push_back(std::move(f));
  treno.punti = ordina_preavvisi(r, std::move(punti));
  rallentamenti_treno(r, treno);
  codici_treno(r, treno);
  oggetti_rimasti(r);

  SorgentiVerificati v = verifica_sorgenti(r, linea, treno);
  d.linea = std::move(v.linea);
  d.treno = std::move(v.treno);
  // Problems are taken only after verification, which also receives `r` and so can add to them.
  d.problemi = r.problemi().consegna();
  d.avvisi = std::move(v.avvisi);
  d.senza_tracciato = !r.con_tracciato();
  if (d.senza_tracciato) d.avvisi.push_back({TipoProblema::senza_tracciato});
  return d;
}

}  // namespace

Decompilato decompila(const Modello& m) { return ricostruisci(m, nullptr); }

Decompilato decompila(Modello& m, std::function<void(const ValoriTracciato&)> rileggi) {
  return ricostruisci(m, [&](Ricostruzione& r) {
    // The reconstruction is pointed at the file before the model's plan is emptied, so later
    // comparisons walk the file.
    r.tracciato_dal_file(std::move(rileggi));
    m.tracciato = Tracciato();
  });
}

}  // namespace compattatore
