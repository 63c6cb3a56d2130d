#include "model/modello.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "model/regole.h"

namespace compattatore {

void Tracciato::Libera::operator()(std::byte* p) const { std::free(p); }

void Tracciato::crea(int32_t metri_totali) {
  *this = Tracciato{};
  if (metri_totali < 0) throw GuastoEsecuzione("tracciato di lunghezza negativa");
  punti_ = static_cast<size_t>(metri_totali) + 1;
}

void Tracciato::disegna_blocco() const {
  // calloc: a large block comes zeroed from the system and untouched, so no page is written
  // before its point is set.
  auto* b = static_cast<std::byte*>(std::calloc(punti_, kBytePunto));
  if (b == nullptr) throw std::bad_alloc();
  blocco_.reset(b);
  // The drawing into the block, through the same setters a reader uses. The block now holds the
  // points: the drawing is not kept beside them.
  auto* self = const_cast<Tracciato*>(this);
  if (origine_) self->imposta_origine();
  Matita m(origine_, passi_);
  m.traccia(punti_, [self](size_t j, double x, double y) { self->imposta_punto(2 + j, x, y); });
  self->passi_.clear();
  self->passi_.shrink_to_fit();
}

void Tracciato::imposta_origine() {
  origine_ = true;
  if (!blocco_) return;
  imposta_intero(0, Asse::x, 0);
  imposta_intero(0, Asse::y, 0);
  imposta_intero(1, Asse::x, 0);
  imposta_intero(1, Asse::y, 1);
}

void Tracciato::traccia(int32_t fino, std::optional<double> k) {
  if (fino < prossimo_) return;
  if (static_cast<size_t>(fino) >= punti_) {
    throw GuastoEsecuzione("punto " + std::to_string(fino) + " fuori dal tracciato (0-" +
                           std::to_string(static_cast<int64_t>(punti_) - 1) + ")");
  }
  if (blocco_) {
    // A plan already drawn into its block is drawn on from its last two points.
    const auto primo = static_cast<size_t>(prossimo_);
    Punto a{valore(primo - 2, Asse::x), valore(primo - 2, Asse::y)};
    Punto b{valore(primo - 1, Asse::x), valore(primo - 1, Asse::y)};
    for (size_t i = primo; i <= static_cast<size_t>(fino); ++i) {
      const Punto c = k ? passo_curvo(a, b, *k) : passo_retto(a, b);
      imposta_punto(i, c.x, c.y);
      a = b;
      b = c;
    }
  } else {
    const Passo p{fino, k.has_value(), k.value_or(0.0)};
    // A run that goes on as the one before it is the same run, longer.
    if (!passi_.empty() && passi_.back().curva == p.curva &&
        std::bit_cast<uint64_t>(passi_.back().k) == std::bit_cast<uint64_t>(p.k)) {
      passi_.back().fino = fino;
    } else {
      passi_.push_back(p);
    }
  }
  prossimo_ = fino + 1;
}

Tracciato::Tracciato(const Tracciato& altro) { *this = altro; }

Tracciato& Tracciato::operator=(const Tracciato& altro) {
  if (this == &altro) return *this;
  blocco_.reset();
  punti_ = altro.punti_;
  origine_ = altro.origine_;
  passi_ = altro.passi_;
  prossimo_ = altro.prossimo_;
  if (altro.blocco_) {
    auto* b = static_cast<std::byte*>(std::malloc(punti_ * kBytePunto));
    if (b == nullptr) throw std::bad_alloc();
    blocco_.reset(b);
    std::memcpy(b, altro.blocco_.get(), punti_ * kBytePunto);
  }
  return *this;
}

Tracciato::Tracciato(Tracciato&& altro) noexcept
    : blocco_(std::move(altro.blocco_)),
      punti_(std::exchange(altro.punti_, 0)),
      origine_(std::exchange(altro.origine_, false)),
      passi_(std::move(altro.passi_)),
      prossimo_(std::exchange(altro.prossimo_, 2)) {
  altro.passi_.clear();
}

Tracciato& Tracciato::operator=(Tracciato&& altro) noexcept {
  blocco_ = std::move(altro.blocco_);
  punti_ = std::exchange(altro.punti_, 0);
  origine_ = std::exchange(altro.origine_, false);
  passi_ = std::move(altro.passi_);
  altro.passi_.clear();
  prossimo_ = std::exchange(altro.prossimo_, 2);
  return *this;
}

size_t Tracciato::fine_serie(size_t i, Asse a) const {
  const uint8_t* t = tipi();
  const int s = spostamento(a);
  const uint8_t tipo = (t[i] >> s) & 0x0F;
  size_t j = i + 1;
  // Eight points at a time while their bytes equal point i's (both kinds alike), then one by one.
  uint64_t otto = 0;
  std::memset(&otto, t[i], sizeof otto);
  for (uint64_t v = 0; j + sizeof v <= punti_; j += sizeof v) {
    std::memcpy(&v, t + j, sizeof v);
    if (v != otto) break;
  }
  while (j < punti_ && ((t[j] >> s) & 0x0F) == tipo) ++j;
  return j;
}

bool stessa_coordinata(const Tracciato& a, const Tracciato& b, size_t i, Asse asse) {
  const TipoCoordinata t = a.tipo(i, asse);
  if (t != b.tipo(i, asse)) return false;
  return t == TipoCoordinata::vuota ||
         std::bit_cast<uint64_t>(a.valore(i, asse)) == std::bit_cast<uint64_t>(b.valore(i, asse));
}

bool operator==(const Tracciato& a, const Tracciato& b) {
  if (a.punti_ != b.punti_) return false;
  // The same bytes are the same plan; only an empty coordinate may hold any value, so blocks that
  // differ are compared point by point.
  if (a.punti_ == 0 || std::memcmp(a.blocco(), b.blocco(), a.punti_ * Tracciato::kBytePunto) == 0) {
    return true;
  }
  for (size_t i = 0; i < a.punti_; ++i) {
    if (!stesso_punto(a, b, i)) return false;
  }
  return true;
}

Tratto& Modello::tratto(int64_t i) {
  if (i < 0 || i >= static_cast<int64_t>(tratti.size())) {
    throw GuastoEsecuzione("tratto " + std::to_string(i) + " fuori da tratti (0-" +
                           std::to_string(static_cast<int64_t>(tratti.size()) - 1) + ")");
  }
  return tratti[static_cast<size_t>(i)];
}

void Modello::crea_tratti(int32_t lunghezza, bool con_tracciato) {
  metri_totali = entro<int32_t>(int64_t{lunghezza} + kCodaPercorso, "metri_totali");
  const int32_t ultimo = cinquantesimi(metri_totali);
  if (ultimo < 1) throw GuastoEsecuzione("percorso troppo corto");
  tratti.assign(static_cast<size_t>(ultimo) + 1, Tratto{});
  if (con_tracciato) {
    tracciato.crea(metri_totali);
  } else {
    tracciato = Tracciato{};
  }
}

}  // namespace compattatore
