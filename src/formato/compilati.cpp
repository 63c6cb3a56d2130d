#include "formato/compilati.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

#include "model/campi.h"
#include "model/regole.h"

namespace compattatore {
namespace {

// Fields are copied whole from memory: the bytes of an integer or a double in memory are its
// little-endian file bytes only on a little-endian machine.
static_assert(std::endian::native == std::endian::little,
              "i file compilati sono little-endian: serve una macchina little-endian");

// Fills one piece with fields and hands it over, at its offset, when the next field does not
// fit. A piece is kPezzo bytes, or the whole stream when `dimensione` (its size, or more) says it
// is smaller: a small file never takes a block of kPezzo. The stream starts at `inizio`.
class Pezzo {
 public:
  Pezzo(const Pezzi& uscita, size_t dimensione, uint64_t inizio = 0)
      : uscita_(uscita),
        capienza_(std::clamp(dimensione, kMinimo, kPezzo)),
        byte_(std::make_unique_for_overwrite<char[]>(capienza_)),
        posizione_(inizio) {}
  Pezzo(const Pezzo&) = delete;
  Pezzo& operator=(const Pezzo&) = delete;

  /// Room for `n` more bytes in the piece (n at most kMinimo).
  void spazio(size_t n) {
    if (pieno_ + n > capienza_) consegna();
  }
  /// One field, without the room check: call spazio() first.
  template <class T>
  void campo(T v) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(byte_.get() + pieno_, &v, sizeof v);
    pieno_ += sizeof v;
  }
  /// One field with the room check.
  template <class T>
  void metti(T v) {
    spazio(sizeof v);
    campo(v);
  }
  /// `n` bytes at once (n at most kMinimo), with the room check.
  void blocco(const char* b, size_t n) {
    spazio(n);
    std::memcpy(byte_.get() + pieno_, b, n);
    pieno_ += n;
  }
  /// Bytes of any length.
  void testo(std::string_view resto) {
    while (!resto.empty()) {
      if (pieno_ == capienza_) consegna();
      const size_t n = std::min(resto.size(), capienza_ - pieno_);
      std::memcpy(byte_.get() + pieno_, resto.data(), n);
      pieno_ += n;
      resto.remove_prefix(n);
    }
  }
  /// A run of coordinates that are all doubles: tag and value each.
  void reali(uint16_t etichetta, std::span<const double> valori) {
    constexpr size_t kCoordinata = sizeof etichetta + sizeof(double);
    while (!valori.empty()) {
      spazio(kCoordinata);
      const size_t n = std::min(valori.size(), (capienza_ - pieno_) / kCoordinata);
      char* o = byte_.get() + pieno_;
      for (const double v : valori.first(n)) {
        std::memcpy(o, &etichetta, sizeof etichetta);
        std::memcpy(o + sizeof etichetta, &v, sizeof v);
        o += kCoordinata;
      }
      pieno_ += n * kCoordinata;
      valori = valori.subspan(n);
    }
  }
  /// Where the next byte goes, and the room left there: for a caller that fills the piece
  /// itself and then says how much it filled (avanza).
  char* cursore() { return byte_.get() + pieno_; }
  size_t libero() const { return capienza_ - pieno_; }
  void avanza(size_t n) { pieno_ += n; }
  /// Hands over what is left.
  void fine() {
    if (pieno_ > 0) consegna();
  }

 private:
  void consegna() {
    uscita_(posizione_, std::string_view(byte_.get(), pieno_));
    posizione_ += pieno_;
    pieno_ = 0;
  }

  // The smallest piece: room for the widest field.
  static constexpr size_t kMinimo = 64;

  const Pezzi& uscita_;
  const size_t capienza_;
  std::unique_ptr<char[]> byte_;
  uint64_t posizione_;  // of the piece's first byte in the file
  size_t pieno_ = 0;
};

// The file tags of a coordinate's kind.
constexpr uint16_t kEtichettaVuota = 0;
constexpr uint16_t kEtichettaIntera = 2;
constexpr uint16_t kEtichettaReale = 5;

}  // namespace

namespace {

constexpr size_t kByteVuota = sizeof(uint16_t);
constexpr size_t kByteIntera = sizeof(uint16_t) + sizeof(int16_t);
constexpr size_t kByteReale = sizeof(uint16_t) + sizeof(double);

// A plan that is still only its drawing, drawn as it is encoded: coordinate 0 of each point goes
// to one piece, coordinate 1 to another that starts where the file's second half does, whose
// offset the kinds of the points give before any is drawn.
void scrivi_disegno(const Tracciato& t, const Pezzi& uscita) {
  const size_t punti = t.punti();
  const size_t origine = std::min<size_t>(2, punti);
  const size_t reali = t.prossimo() > 2 ? static_cast<size_t>(t.prossimo()) - 2 : 0;
  const size_t vuoti = punti - origine - reali;
  const size_t meta =
      origine * (t.origine() ? kByteIntera : kByteVuota) + reali * kByteReale + vuoti * kByteVuota;
  Pezzo px(uscita, meta);
  Pezzo py(uscita, meta, meta);
  // Points 0 and 1: (0, 0) and (0, 1).
  for (size_t i = 0; i < origine; ++i) {
    if (t.origine()) {
      px.metti(kEtichettaIntera);
      px.metti(int16_t{0});
      py.metti(kEtichettaIntera);
      py.metti(static_cast<int16_t>(i));
    } else {
      px.metti(kEtichettaVuota);
      py.metti(kEtichettaVuota);
    }
  }
  // The points drawn as many at a time as both pieces have room for, straight into them.
  Tracciato::Matita m(t.origine(), t.passi());
  while (!m.finita()) {
    px.spazio(kByteReale);
    py.spazio(kByteReale);
    char* const ox = px.cursore();
    char* const oy = py.cursore();
    const size_t fatti = m.traccia(std::min(px.libero(), py.libero()) / kByteReale,
                                   [ox, oy](size_t j, double x, double y) {
                                     char* const rx = ox + j * kByteReale;
                                     char* const ry = oy + j * kByteReale;
                                     std::memcpy(rx, &kEtichettaReale, sizeof kEtichettaReale);
                                     std::memcpy(rx + sizeof kEtichettaReale, &x, sizeof x);
                                     std::memcpy(ry, &kEtichettaReale, sizeof kEtichettaReale);
                                     std::memcpy(ry + sizeof kEtichettaReale, &y, sizeof y);
                                   });
    px.avanza(fatti * kByteReale);
    py.avanza(fatti * kByteReale);
  }
  for (size_t i = 0; i < vuoti; ++i) {
    px.metti(kEtichettaVuota);
    py.metti(kEtichettaVuota);
  }
  px.fine();
  py.fine();
}

}  // namespace

void scrivi_tracciato(const Tracciato& tracciato, const Pezzi& uscita) {
  if (tracciato.solo_disegno()) {
    scrivi_disegno(tracciato, uscita);
    return;
  }
  const size_t punti = tracciato.punti();
  // At most a tag and a double per coordinate.
  Pezzo p(uscita, punti * 2 * (sizeof(uint16_t) + sizeof(double)));
  for (const Asse asse : {Asse::x, Asse::y}) {
    const std::span<const double> numeri = tracciato.numeri(asse);
    for (size_t i = 0; i < punti;) {
      const size_t fine = tracciato.fine_serie(i, asse);
      switch (tracciato.tipo(i, asse)) {
        case TipoCoordinata::reale:
          p.reali(kEtichettaReale, numeri.subspan(i, fine - i));
          break;
        case TipoCoordinata::intera:
          for (size_t j = i; j < fine; ++j) {
            p.metti(kEtichettaIntera);
            p.metti(tracciato.intero(j, asse));
          }
          break;
        case TipoCoordinata::vuota:
          for (size_t j = i; j < fine; ++j) p.metti(kEtichettaVuota);
          break;
      }
      i = fine;
    }
  }
  p.fine();
}

void scrivi_elenco(const Elenco& elenco, const Pezzi& uscita) {
  size_t dimensione = 0;
  for (const auto& v : elenco) dimensione += kByteVoce + v.testo.size();
  Pezzo p(uscita, dimensione);
  for (const auto& v : elenco) {
    // The entry's numbers laid out at their offsets as with an empty text (its length in its
    // place), then handed over around the text.
    std::array<char, kByteVoce> r;
    per_ogni_campo(v, [&r](const auto& riga, const auto& campo) {
      if constexpr (std::is_same_v<std::decay_t<decltype(campo)>, std::string>) {
        static_assert(kTestoVoce.larghezza() == sizeof(uint16_t));
        const auto lunghezza =
            entro<uint16_t>(static_cast<int64_t>(campo.size()), "lunghezza del testo");
        std::memcpy(r.data() + riga.posizione, &lunghezza, sizeof lunghezza);
      } else {
        std::memcpy(r.data() + riga.posizione, &campo, sizeof campo);
      }
    });
    p.blocco(r.data(), kByteVocePrimaDelTesto);
    p.testo(v.testo);
    p.blocco(r.data() + kByteVocePrimaDelTesto, kByteVoceDopoIlTesto);
  }
  p.fine();
}

void scrivi_tratti(const std::vector<Tratto>& tratti, const Pezzi& uscita) {
  Pezzo p(uscita, kByteTratto * tratti.size());
  for (const auto& t : tratti) {
    // The stretch laid out at the offsets of its fields, then handed over whole.
    std::array<char, kByteTratto> r;
    per_ogni_campo(t, [&r](const auto& riga, auto campo) {
      std::memcpy(r.data() + riga.posizione, &campo, sizeof campo);
    });
    p.blocco(r.data(), r.size());
  }
  p.fine();
}

Pezzi raccogli(std::string& file) {
  return [&file](uint64_t posizione, std::string_view pezzo) {
    const size_t fine = static_cast<size_t>(posizione) + pezzo.size();
    if (file.size() < fine) file.resize(fine);
    pezzo.copy(file.data() + posizione, pezzo.size());
  };
}

std::string byte_tracciato(const Tracciato& tracciato) {
  std::string out;
  scrivi_tracciato(tracciato, raccogli(out));
  return out;
}

std::string byte_elenco(const Elenco& elenco) {
  std::string out;
  scrivi_elenco(elenco, raccogli(out));
  return out;
}

std::string byte_tratti(const std::vector<Tratto>& tratti) {
  std::string out;
  scrivi_tratti(tratti, raccogli(out));
  return out;
}

}  // namespace compattatore
