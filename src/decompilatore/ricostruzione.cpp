/*
 * Sets up what both source inverses share: a copy of the model's stretches with stretch 1's two
 * header values cleared, and that copy decoded as the views read it. Helpers file problems with
 * their place, either a stretch number or an entry number with its text. The route plan's values
 * are walked in batches from the model, or from `rileggi_` once it is set.
 */
#include "decompilatore/ricostruzione.h"

#include <algorithm>
#include <climits>

#include "formato/punti_tracciato.h"
#include "model/cp1252.h"
#include "model/regole.h"

namespace compattatore {

Ricostruzione::Ricostruzione(const Modello& m)
    : m_(m),
      tratti_(m.tratti),
      ultimo_(m.ultimo_tratto()),
      con_tracciato_(!m.tracciato.vuoto()),
      punti_tracciato_(m.tracciato.punti()),
      spiegato_(m.tratti.size(), false) {
  // The guard skips files with fewer than two stretches.
  if (tratti_.size() > 1) {
    tratti_[1].valore_1 = 0;
    tratti_[1].valore_2 = 0;
  }
  // Decoded only after clearing, so `letto_` agrees with `t`.
  letto_ = descrivi(tratti_, &m.elenco);
}

void Ricostruzione::scorri_tracciato_letto(const ValoriTracciato& valori) const {
  if (rileggi_) {
    rileggi_(valori);
    return;
  }
  constexpr size_t kLotto = 4096;
  std::vector<Coordinata> lotto;
  // Index k runs over 2N coordinates, first every x, then every y. With 5000 points, batches start
  // at 0, 4096 and 8192, the last holding 1808.
  for (size_t n = 0; n < 2 * punti_tracciato_; n += lotto.size()) {
    lotto.clear();
    for (size_t k = n; k < std::min(n + kLotto, 2 * punti_tracciato_); ++k) {
      const bool y = k >= punti_tracciato_;
      lotto.push_back(punti_tracciato::coordinata(m_.tracciato, y, y ? k - punti_tracciato_ : k));
    }
    valori(n, lotto);
  }
}

void Ricostruzione::problema(TipoProblema tipo, std::vector<Problema::Valore> valori) {
  problemi_.aggiungi({tipo, 0, {}, std::move(valori)});
}

void Ricostruzione::problema_tratto(int64_t s, TipoProblema tipo,
                                    std::vector<Problema::Valore> valori) {
  problemi_.aggiungi({tipo, s, {}, std::move(valori)});
}

void Ricostruzione::problema_voce(int i, TipoProblema tipo, std::vector<Problema::Valore> valori) {
  problemi_.aggiungi({tipo, i, cp1252::a_utf8(voce(i).testo), std::move(valori)});
}

std::string Ricostruzione::nome_voce(int i) const {
  return testo_voce(i, cp1252::a_utf8(voce(i).testo));
}

bool Ricostruzione::nel_percorso_o_segnala(int64_t s, int32_t margine, const char* cosa) {
  // The position is checked against INT32_MAX before it is narrowed for `nel_percorso`.
  if (s >= 1 && posizione_oggetto<int64_t>(s) <= INT32_MAX &&
      nel_percorso(ultimo_, static_cast<int32_t>(posizione_oggetto<int64_t>(s)), margine)) {
    return true;
  }
  problema_tratto(s, TipoProblema::fuori_percorso, {cosa});
  return false;
}

}  // namespace compattatore
