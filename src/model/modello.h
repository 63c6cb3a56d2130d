// The scenario model: the stretch array `tratti`, the 87-entry table `elenco` and the route plan
// `tracciato`.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/righe_campi.h"

namespace compattatore {

/// Kinds of point object held in `Tratto::oggetto`. Codes 7, 8 and 9 are never written.
namespace oggetto {
inline constexpr uint8_t libero = 0;
inline constexpr uint8_t segnale = 1;
inline constexpr uint8_t fine_rallentamento = 2;
inline constexpr uint8_t inizio_rallentamento = 3;
inline constexpr uint8_t avviso_rallentamento = 4;
inline constexpr uint8_t preavviso_rallentamento = 5;
inline constexpr uint8_t indicatore_velocita = 6;
inline constexpr uint8_t fermata = 10;
inline constexpr uint8_t segno_montagna = 11;
inline constexpr uint8_t cambio_codice = 12;
inline constexpr uint8_t taglio_codice = 13;
inline constexpr uint8_t cartello = 14;
}  // namespace oggetto

/// One 50 m stretch of route; its fields are the rows of COMPATTATORE_CAMPI_TRATTO, in the order
/// the file stores them (model/campi.h has the table).
struct Tratto {
#define COMPATTATORE_CAMPO(nome, tipo, ...) tipo nome = 0;
  COMPATTATORE_CAMPI_TRATTO(COMPATTATORE_CAMPO)
#undef COMPATTATORE_CAMPO

  bool operator==(const Tratto&) const = default;
};

/// One entry of `elenco`; its fields are the rows of COMPATTATORE_CAMPI_VOCE. `testo` holds
/// Windows-1252 bytes, as read from a source or converted from the scenario identity.
struct Voce {
#define COMPATTATORE_CAMPO(nome, tipo, ...) tipo nome = 0;
#define COMPATTATORE_TESTO(nome, ...) std::string nome;
  COMPATTATORE_CAMPI_VOCE(COMPATTATORE_CAMPO, COMPATTATORE_TESTO)
#undef COMPATTATORE_TESTO
#undef COMPATTATORE_CAMPO

  bool operator==(const Voce&) const = default;
};

inline constexpr int kVociElenco = 87;
using Elenco = std::array<Voce, kVociElenco>;

/// Indices of `elenco` with a fixed role.
namespace voce {
inline constexpr int primo_cartello = 80;  // board texts grow downwards from here
inline constexpr int sezione_tre = 81;
inline constexpr int sezione_due = 82;
inline constexpr int sezione_uno = 83;
inline constexpr int figure_treno = 84;
inline constexpr int intestazione = 85;
inline constexpr int treno = 86;
}  // namespace voce

/// What a coordinate of the route plan holds: nothing yet, a 16-bit integer or a double.
enum class TipoCoordinata : uint8_t { vuota = 0, intera = 1, reale = 2 };

/// The two coordinates of a point of the route plan: `x` is coordinate 0, `y` coordinate 1.
enum class Asse : uint8_t { x = 0, y = 1 };

/// One point of the plan as two doubles.
struct Punto {
  double x = 0;
  double y = 0;
};

/// The point after `ultimo` on a straight: the step from `penultimo` to `ultimo` once more.
inline Punto passo_retto(Punto penultimo, Punto ultimo) {
  return {ultimo.x + (ultimo.x - penultimo.x), ultimo.y + (ultimo.y - penultimo.y)};
}

/// The point after `ultimo` on a curve of curvature `k`: the step D from `penultimo` to `ultimo`
/// turned, X + Dx + k·Dy and Y + Dy − k·Dx.
inline Punto passo_curvo(Punto penultimo, Punto ultimo, double k) {
  const double dx = ultimo.x - penultimo.x;
  const double dy = ultimo.y - penultimo.y;
  return {ultimo.x + dx + k * dy, ultimo.y + dy - k * dx};
}

/// The planar route plan, one point per metre 0 to `metri_totali`, two coordinates per point.
///
/// A plan is held in one of two ways. Read from a file, or once a point of it is asked for, it is
/// one block of 17 bytes a point: the values of each axis as doubles (an integer held exactly),
/// then one byte per point with the kinds of both coordinates; a new block is zeroed memory from
/// the allocator, untouched until its points are set. Laid out by the compile, it is first only
/// its drawing: the two points every layout starts from and the runs of straight and curve that
/// follow them (`imposta_origine`, `traccia`). The writer of the plan's file draws those runs
/// straight into the file's pieces and never makes the block; any other reader of a point has it
/// drawn into the block first, once. Points are indexed 0 to punti() - 1, unchecked.
class Tracciato {
 public:
  /// One run of the drawing: every point up to `fino` continues the step between the two before
  /// it, turned by `k` on a curve (`curva`), the same step on a straight.
  struct Passo {
    int32_t fino = 0;
    bool curva = false;
    double k = 0.0;
  };

  Tracciato() = default;
  Tracciato(const Tracciato& altro);
  Tracciato& operator=(const Tracciato& altro);
  Tracciato(Tracciato&& altro) noexcept;
  Tracciato& operator=(Tracciato&& altro) noexcept;
  ~Tracciato() = default;

  /// Points 0 to `metri_totali`, every coordinate empty, with no drawing yet.
  void crea(int32_t metri_totali);
  bool vuoto() const { return punti_ == 0; }
  /// The number of points: metri_totali + 1, or 0 for no plan.
  size_t punti() const { return punti_; }

  // The drawing, for the compile's layout.

  /// Points 0 and 1 as every layout starts: the integers (0, 0) and (0, 1).
  void imposta_origine();
  /// The points from the first not yet drawn (point 2 at first) up to `fino` (< punti()) drawn
  /// one after another, each from the two before it: straight, or turned by `*k` on a curve.
  void traccia(int32_t fino, std::optional<double> k);
  /// The first point not yet drawn: 2 before any run.
  int32_t prossimo() const { return prossimo_; }
  /// The plan is still only its drawing: no point has been asked for. Then `origine()`,
  /// `passi()` and `prossimo()` say every point: 0 and 1 integers with the origin, empty
  /// without; 2 to prossimo() - 1 doubles, drawn by the runs in order; the rest empty.
  bool solo_disegno() const { return punti_ > 0 && !blocco_; }
  bool origine() const { return origine_; }
  std::span<const Passo> passi() const { return passi_; }
  /// Draws the runs of `passi` from points 0 and 1 (`origine` or all zero), a few points at a
  /// time, from point 2 on: the drawing the writer and the block share, the same steps in the
  /// same order, so the same bits.
  class Matita {
   public:
    Matita(bool origine, std::span<const Passo> passi)
        : passi_(passi), b_{0.0, origine ? 1.0 : 0.0} {}
    /// Every run drawn.
    bool finita() const { return passo_ == passi_.size(); }
    /// Draws up to `quanti` more points, calling `punto(j, x, y)` for each in order, `j` counting
    /// them from 0 in this call; returns how many. No other call is made meanwhile.
    template <class F>
    size_t traccia(size_t quanti, F&& punto);

   private:
    /// Draws the next `n` points of one run, each the one `prossimo` gives after the two before.
    template <class Prossimo, class F>
    void segui(size_t n, size_t primo, Prossimo prossimo, F& punto);

    std::span<const Passo> passi_;
    size_t passo_ = 0;
    size_t i_ = 2;  // the next point
    Punto a_{};     // the two points before it
    Punto b_;
  };

  // The points.

  TipoCoordinata tipo(size_t i, Asse a) const {
    return static_cast<TipoCoordinata>((tipi()[i] >> spostamento(a)) & 0x0F);
  }
  /// The coordinate as a number: an integer exactly, 0 when empty.
  double valore(size_t i, Asse a) const {
    return tipo(i, a) == TipoCoordinata::vuota ? 0.0 : valori(a)[i];
  }
  /// The integer of a coordinate of kind `intera`.
  int16_t intero(size_t i, Asse a) const { return static_cast<int16_t>(valori(a)[i]); }

  void imposta_intero(size_t i, Asse a, int16_t v) {
    valori(a)[i] = v;
    imposta_tipo(i, a, TipoCoordinata::intera);
  }
  void imposta_reale(size_t i, Asse a, double v) {
    valori(a)[i] = v;
    imposta_tipo(i, a, TipoCoordinata::reale);
  }
  /// Both coordinates of point `i` as doubles.
  void imposta_punto(size_t i, double x, double y) {
    valori(Asse::x)[i] = x;
    valori(Asse::y)[i] = y;
    tipi()[i] = kDueReali;
  }
  void svuota(size_t i, Asse a) { imposta_tipo(i, a, TipoCoordinata::vuota); }

  /// The first point after `i` (or punti()) whose coordinate `a` is of another kind than point
  /// `i`'s: points `i` up to it form one run of a kind.
  size_t fine_serie(size_t i, Asse a) const;
  /// The values of axis `a`, for reading a run at once: an entry means something only where the
  /// coordinate is not empty (an integer is held exactly).
  std::span<const double> numeri(Asse a) const { return {valori(a), punti_}; }

  /// The whole block, for advice to the system on how to back it; its content is the plan's.
  std::span<std::byte> memoria() { return {blocco(), punti_ * kBytePunto}; }

  /// The same points, each as the plan file writes it (see `stessa_coordinata`).
  friend bool operator==(const Tracciato& a, const Tracciato& b);

 private:
  static constexpr size_t kBytePunto = 2 * sizeof(double) + 1;
  static constexpr uint8_t kDueReali = static_cast<uint8_t>(TipoCoordinata::reale) * 0x11;
  struct Libera {
    void operator()(std::byte* p) const;
  };

  static int spostamento(Asse a) { return a == Asse::x ? 0 : 4; }
  /// The block, drawn first when the plan is still only its drawing.
  std::byte* blocco() const {
    if (!blocco_ && punti_ > 0) disegna_blocco();
    return blocco_.get();
  }
  void disegna_blocco() const;
  double* valori(Asse a) const {
    return reinterpret_cast<double*>(blocco()) + (a == Asse::x ? 0 : punti_);
  }
  uint8_t* tipi() const {
    return reinterpret_cast<uint8_t*>(blocco() + 2 * sizeof(double) * punti_);
  }
  void imposta_tipo(size_t i, Asse a, TipoCoordinata t) {
    uint8_t& b = tipi()[i];
    b = static_cast<uint8_t>((b & ~(0x0F << spostamento(a))) |
                             (static_cast<uint8_t>(t) << spostamento(a)));
  }

  // Made from the drawing the first time a point is asked for: a reader that holds a const plan
  // sees the same points either way.
  mutable std::unique_ptr<std::byte[], Libera> blocco_;
  size_t punti_ = 0;
  bool origine_ = false;
  std::vector<Passo> passi_;
  int32_t prossimo_ = 2;
};

template <class F>
size_t Tracciato::Matita::traccia(size_t quanti, F&& punto) {
  size_t fatti = 0;
  size_t i = i_;
  while (fatti < quanti && passo_ < passi_.size()) {
    const Passo& p = passi_[passo_];
    const size_t fino = std::min(static_cast<size_t>(p.fino) + 1, i + (quanti - fatti));
    const size_t n = fino > i ? fino - i : 0;
    if (p.curva) {
      const double k = p.k;
      segui(
          n, fatti, [k](Punto c, Punto d) { return passo_curvo(c, d, k); }, punto);
    } else {
      segui(
          n, fatti, [](Punto c, Punto d) { return passo_retto(c, d); }, punto);
    }
    i += n;
    fatti += n;
    if (i > static_cast<size_t>(p.fino)) ++passo_;
  }
  i_ = i;
  return fatti;
}

// Each run is drawn by a function of its own, with the four coordinates in locals and the
// callback told each point's place in this call: the loop then keeps everything in registers,
// with no store and reload of a coordinate in the chain of additions.
template <class Prossimo, class F>
[[gnu::noinline]] void Tracciato::Matita::segui(size_t n, size_t primo, Prossimo prossimo,
                                                F& punto) {
  double ax = a_.x;
  double ay = a_.y;
  double bx = b_.x;
  double by = b_.y;
  for (size_t j = 0; j < n; ++j) {
    const Punto c = prossimo(Punto{ax, ay}, Punto{bx, by});
    punto(primo + j, c.x, c.y);
    ax = bx;
    ay = by;
    bx = c.x;
    by = c.y;
  }
  a_ = {ax, ay};
  b_ = {bx, by};
}

/// Coordinate `asse` of point `i` is the same in `a` and `b` as the plan file writes it: the same
/// kind, and for a number the same bits (so 0.0 and -0.0 differ, as their bytes do). Both plans
/// hold point `i`.
bool stessa_coordinata(const Tracciato& a, const Tracciato& b, size_t i, Asse asse);
/// Both coordinates of point `i` are the same in `a` and `b`.
inline bool stesso_punto(const Tracciato& a, const Tracciato& b, size_t i) {
  return stessa_coordinata(a, b, i, Asse::x) && stessa_coordinata(a, b, i, Asse::y);
}

/// The model: what the phases fill and the writers of the compiled files read.
struct Modello {
  std::vector<Tratto> tratti;  // indices 0 to ultimo_tratto(); empty until the route length is read
  Elenco elenco{};
  Tracciato tracciato;  // empty unless flag_linea is set
  int32_t metri_totali = 0;

  /// `tratti` exists (the route length has been read).
  bool dimensionato() const { return !tratti.empty(); }
  /// The upper index of `tratti` (-1 while it does not exist).
  int32_t ultimo_tratto() const { return static_cast<int32_t>(tratti.size()) - 1; }
  /// Stretch `i`, or the run-time fault when `i` lies outside `tratti`.
  Tratto& tratto(int64_t i);
  /// Creates `tratti` for route length `lunghezza` (and `tracciato` when `con_tracciato`).
  void crea_tratti(int32_t lunghezza, bool con_tracciato);
};

}  // namespace compattatore
