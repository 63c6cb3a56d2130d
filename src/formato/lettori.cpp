#include "formato/lettori.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "formato/compilati.h"
#include "formato/punti_tracciato.h"
#include "io/sistema.h"
#include "model/campi.h"

namespace compattatore {
namespace {

// Fields are taken whole from the bytes: a little-endian file's integer or double is the same
// bytes in memory only on a little-endian machine.
static_assert(std::endian::native == std::endian::little,
              "i file compilati sono little-endian: serve una macchina little-endian");

std::string byte_n(size_t n) { return n == 1 ? "1 byte" : std::to_string(n) + " byte"; }

// Reads little-endian fields from the bytes of one file and reports where reading stopped.
class Cursore {
 public:
  /// `base`: the offset in the file of the first of `byte`, for the errors.
  Cursore(std::string_view byte, const std::string& file, uint64_t base = 0)
      : b_(byte), file_(file), base_(base) {}

  size_t posizione() const { return pos_; }
  size_t restanti() const { return b_.size() - pos_; }
  bool finito() const { return pos_ == b_.size(); }

  [[noreturn]] void errore(const std::string& atteso) const { errore_a(pos_, atteso); }
  [[noreturn]] void errore_a(size_t byte, const std::string& atteso) const {
    throw ErroreLettura(file_, base_ + byte, atteso);
  }

  // `n` more bytes must be there for `cosa`.
  void serve(size_t n, const std::string& cosa) const {
    if (restanti() < n) {
      errore("il file finisce qui: attesi " + byte_n(n) + " per " + cosa + ", " +
             (restanti() == 1 ? "ne resta 1" : "ne restano " + std::to_string(restanti())));
    }
  }

  // The `n` bytes here (at most 8) as a little-endian integer.
  uint64_t grezzo(size_t n) {
    uint64_t v = 0;
    std::memcpy(&v, b_.data() + pos_, n);
    pos_ += n;
    return v;
  }
  uint16_t u16() { return static_cast<uint16_t>(grezzo(2)); }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  double f64() { return std::bit_cast<double>(grezzo(8)); }
  /// One integer field of the width of `v`.
  template <class T>
  void leggi(T& v) {
    v = static_cast<T>(grezzo(sizeof(T)));
  }
  std::string testo(size_t n) {
    std::string t(b_.substr(pos_, n));
    pos_ += n;
    return t;
  }
  void salta(size_t n) { pos_ += n; }

 private:
  std::string_view b_;
  const std::string& file_;
  uint64_t base_;
  size_t pos_ = 0;
};

// Tags of the route plan values and the size of their payloads.
constexpr uint16_t kVuoto = 0;
constexpr uint16_t kIntero = 2;
constexpr uint16_t kDoppio = 5;
// Values handed over at once by scorri_tracciato.
constexpr size_t kLotto = 4096;

// Reads the tag of one plan value (number `n`, from 0) and checks that its payload is all there.
// Returns the tag. Messages are built only on failure: this runs once per value.
uint16_t etichetta(Cursore& c, size_t n) {
  const auto valore = [n] { return "valore " + std::to_string(n) + " del tracciato"; };
  if (c.restanti() < 2) c.serve(2, "l'etichetta del " + valore());
  const uint16_t tag = c.u16();
  size_t carico = 0;
  if (tag == kIntero) {
    carico = 2;
  } else if (tag == kDoppio) {
    carico = 8;
  } else if (tag != kVuoto) {
    c.errore_a(c.posizione() - 2, "etichetta " + std::to_string(tag) + " sconosciuta nel " +
                                      valore() +
                                      ": attese 0 (vuoto), 2 (intero a 16 bit) o 5 (numero in "
                                      "doppia precisione)");
  }
  if (c.restanti() < carico) {
    c.serve(carico,
            "il " + valore() + (tag == kIntero ? " (intero a 16 bit)" : " (doppia precisione)"));
  }
  return tag;
}

}  // namespace

ErroreLettura::ErroreLettura(std::string f, uint64_t b, std::string a)
    : std::runtime_error(f + ": byte " + std::to_string(b) + ": " + a),
      file(std::move(f)),
      byte(b),
      atteso(std::move(a)) {}

namespace {

// The longest plan value is a tag and a double: with that many bytes in hand, a value is never
// cut by the end of a piece; only at the end of the file may fewer remain.
constexpr size_t kValoreMassimo = 10;
constexpr size_t kTettoValori = 2 * kMassimoPuntiTracciato;

// The plan values of `pezzo` (bytes of the file from offset `base`) from `pos`, each checked and
// handed to `d` as d.intero(n, v), d.reale(n, v) or d.vuoto(n), `n` counting values from 0 over
// the file. When `finito` the file ends with the piece and every value is taken; otherwise only
// those whose longest form is all in hand. Returns where it stopped.
template <class Destinazione>
size_t valori_del_pezzo(std::string_view pezzo, uint64_t base, bool finito, size_t pos, size_t& n,
                        const std::string& file, Destinazione& d) {
  // The values whose bytes are all in hand and whose tag is one of the three, straight from the
  // bytes: for a plan without faults this loop is the whole walk.
  const char* p = pezzo.data() + pos;
  size_t resto = pezzo.size() - pos;
  while (resto >= kValoreMassimo && n < kTettoValori) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    const auto tag = static_cast<uint16_t>(b[0] | b[1] << 8);
    size_t lunghezza = sizeof tag;
    if (tag == kDoppio) {
      double v = 0;
      std::memcpy(&v, p + sizeof tag, sizeof v);
      d.reale(n, v);
      lunghezza += sizeof v;
    } else if (tag == kIntero) {
      int16_t v = 0;
      std::memcpy(&v, p + sizeof tag, sizeof v);
      d.intero(n, v);
      lunghezza += sizeof v;
    } else if (tag == kVuoto) {
      d.vuoto(n);
    } else {
      break;
    }
    p += lunghezza;
    resto -= lunghezza;
    ++n;
  }
  // The rest one by one: a value near the end of the file, an unknown tag, a value too many.
  Cursore c(pezzo, file, base);
  c.salta(pezzo.size() - resto);
  while (finito ? !c.finito() : c.restanti() >= kValoreMassimo) {
    if (n == kTettoValori) {
      c.errore("il file continua dopo " + std::to_string(n) +
               " valori: un tracciato ne ha al massimo " + std::to_string(n) + " (" +
               std::to_string(kMassimoPuntiTracciato) + " punti, percorso di " +
               std::to_string(kLunghezzaPercorsoMassima) + " m)");
    }
    const uint16_t tag = etichetta(c, n);
    if (tag == kDoppio) {
      d.reale(n, c.f64());
    } else if (tag == kIntero) {
      d.intero(n, c.i16());
    } else {
      d.vuoto(n);
    }
    ++n;
  }
  return c.posizione();
}

// After the last value: `fine` is the end of the file. A plan has values, two per point.
void fine_del_tracciato(const Cursore& fine, size_t n) {
  if (n == 0) {
    fine.errore("file vuoto: attesi i valori del tracciato (etichetta a 16 bit e valore)");
  }
  if (n % 2 != 0) {
    fine.errore("il file finisce dopo " + std::to_string(n) +
                " valori, un numero dispari: attese tutte le coordinate 0 dei punti e poi "
                "altrettante coordinate 1");
  }
}

// The walk of a plan's file given in pieces, each value handed to `d`. Returns the number of
// values.
template <class Destinazione>
size_t percorri_tracciato(const PezziDaLeggere& sorgente, const std::string& file,
                          Destinazione& d) {
  // The piece starts small and doubles, up to kPezzo, each time the source fills it: a short
  // plan never takes a block of kPezzo.
  constexpr size_t kPrimoPezzo = 4096;
  static_assert(kPrimoPezzo <= kPezzo);
  std::string pezzo(kPrimoPezzo, '\0');
  uint64_t base = 0;  // offset in the file of pezzo[0]
  size_t usati = 0;
  size_t pos = 0;
  size_t n = 0;
  bool finito = false;
  for (;;) {
    if (!finito && usati - pos < kValoreMassimo) {
      if (usati == pezzo.size() && pezzo.size() < kPezzo) {
        pezzo.resize(std::min(2 * pezzo.size(), kPezzo));
      }
      std::memmove(pezzo.data(), pezzo.data() + pos, usati - pos);
      base += pos;
      usati -= pos;
      pos = 0;
      while (!finito && usati < pezzo.size()) {
        const size_t letti = sorgente(pezzo.data() + usati, pezzo.size() - usati);
        finito = letti == 0;
        usati += letti;
      }
    }
    if (pos == usati) break;
    pos = valori_del_pezzo(std::string_view(pezzo.data(), usati), base, finito, pos, n, file, d);
  }
  d.consegna();
  Cursore fine(std::string_view(pezzo.data(), usati), file, base);
  fine.salta(usati);
  fine_del_tracciato(fine, n);
  return n;
}

// The same walk over the whole file in memory: no piece, no copy.
template <class Destinazione>
size_t percorri_tracciato(std::string_view byte, const std::string& file, Destinazione& d) {
  size_t n = 0;
  valori_del_pezzo(byte, 0, true, 0, n, file, d);
  d.consegna();
  Cursore fine(byte, file);
  fine.salta(byte.size());
  fine_del_tracciato(fine, n);
  return n;
}

// The walk's values counted and dropped.
struct Conta {
  void intero(size_t, int16_t) {}
  void reale(size_t, double) {}
  void vuoto(size_t) {}
  void consegna() {}
};

// The walk's values in batches of up to kLotto, for a ValoriTracciato.
class Lotti {
 public:
  explicit Lotti(const ValoriTracciato& valori) : valori_(valori) {}

  void intero(size_t n, int16_t v) { metti(n, v); }
  void reale(size_t n, double v) { metti(n, v); }
  void vuoto(size_t n) { metti(n, std::monostate{}); }
  /// Hands over the batch, when it has values.
  void consegna() {
    if (!lotto_.empty()) valori_(primo_, lotto_);
    lotto_.clear();
  }

 private:
  void metti(size_t n, const Coordinata& c) {
    if (lotto_.empty()) primo_ = n;
    lotto_.push_back(c);
    if (lotto_.size() == kLotto) consegna();
  }

  const ValoriTracciato& valori_;
  std::vector<Coordinata> lotto_;  // grows with the file, up to kLotto values
  size_t primo_ = 0;
};

// The walk's values set straight into a plan of `punti` points: coordinate 0 of every point,
// then coordinate 1. Values past the plan's points are not kept.
class NelTracciato {
 public:
  NelTracciato(Tracciato& t, size_t punti) : t_(t), punti_(punti) {}

  void intero(size_t n, int16_t v) {
    if (n < punti_) {
      t_.imposta_intero(n, Asse::x, v);
    } else if (n < 2 * punti_) {
      t_.imposta_intero(n - punti_, Asse::y, v);
    }
  }
  void reale(size_t n, double v) {
    if (n < punti_) {
      t_.imposta_reale(n, Asse::x, v);
    } else if (n < 2 * punti_) {
      t_.imposta_reale(n - punti_, Asse::y, v);
    }
  }
  // A new plan's coordinates are empty.
  void vuoto(size_t) {}
  void consegna() {}

 private:
  Tracciato& t_;
  const size_t punti_;
};

}  // namespace

size_t scorri_tracciato(const PezziDaLeggere& sorgente, const std::string& file,
                        const ValoriTracciato& valori) {
  if (!valori) {
    Conta conta;
    return percorri_tracciato(sorgente, file, conta);
  }
  Lotti lotti(valori);
  return percorri_tracciato(sorgente, file, lotti);
}

namespace {

// Walks the plan's file (given in pieces, or whole) into `t`, a plan of `punti` points, and
// returns the number of values the file holds. Values past the plan's points are not kept: the
// caller refuses that file.
template <class Sorgente>
size_t riempi(Tracciato& t, const Sorgente& sorgente, const std::string& file, size_t punti) {
  punti_tracciato::prepara(t, punti);
  // A large plan is filled page by page: large pages spare the system a fault for each 4 KiB.
  consiglia_pagine_grandi(t.memoria());
  NelTracciato nel_tracciato(t, punti);
  return percorri_tracciato(sorgente, file, nel_tracciato);
}

}  // namespace

Tracciato leggi_tracciato(const std::function<PezziDaLeggere()>& apri, const std::string& file,
                          size_t punti_attesi) {
  // The file holds no count. With the points expected, one walk reads them and counts the
  // values; when the count is another, or none is expected, the file is walked once to count
  // and check the values, then once more to read them.
  if (punti_attesi > 0 && punti_attesi <= kMassimoPuntiTracciato) {
    Tracciato t;
    if (riempi(t, apri(), file, punti_attesi) == 2 * punti_attesi) return t;
  }
  const size_t punti = scorri_tracciato(apri(), file, nullptr) / 2;
  Tracciato t;
  if (riempi(t, apri(), file, punti) != 2 * punti) {
    throw ErroreLettura(file, 0, "il file è cambiato durante la lettura");
  }
  return t;
}

Tracciato leggi_tracciato(std::string_view byte, const std::string& file) {
  // Walked in place: once to count and check the values, once to read them.
  Conta conta;
  const size_t punti = percorri_tracciato(byte, file, conta) / 2;
  Tracciato t;
  riempi(t, byte, file, punti);
  return t;
}

Elenco leggi_elenco(std::string_view byte, const std::string& file) {
  Cursore c(byte, file);
  if (c.finito()) c.errore("file vuoto: attese le 87 voci dell'elenco");
  Elenco e{};
  for (size_t i = 0; i < e.size(); ++i) {
    const std::string voce = "la voce " + std::to_string(i);
    c.serve(kByteVocePrimaDelTesto, voce + " (dal tipo alla lunghezza del testo)");
    per_ogni_campo(e[i], [&](const auto&, auto& campo) {
      if constexpr (std::is_same_v<std::decay_t<decltype(campo)>, std::string>) {
        static_assert(kTestoVoce.larghezza() == sizeof(uint16_t));
        const uint16_t lunghezza = c.u16();
        c.serve(lunghezza, "il testo della voce " + std::to_string(i) +
                               " (tanti ne dichiarano i 2 byte di lunghezza prima di lui)");
        campo = c.testo(lunghezza);
        c.serve(kByteVoceDopoIlTesto,
                voce + " (dopo il testo: cinque interi, quattro flag e l'orario)");
      } else {
        c.leggi(campo);
      }
    });
  }
  if (!c.finito()) {
    c.errore(byte_n(c.restanti()) + " dopo la voce 86: attesa la fine del file, che ha " +
             "esattamente 87 voci");
  }
  return e;
}

std::vector<Tratto> leggi_tratti(std::string_view byte, const std::string& file) {
  Cursore c(byte, file);
  const std::string quindici = std::to_string(kByteTratto);
  if (c.finito()) c.errore("file vuoto: attesi i tratti, " + quindici + " byte ciascuno");
  const size_t n = byte.size() / kByteTratto;
  if (n > kMassimoTratti) {
    c.errore_a(kMassimoTratti * kByteTratto,
               "il file continua dopo il tratto " + std::to_string(kMassimoTratti - 1) +
                   ": un percorso ha al massimo " + std::to_string(kMassimoTratti) + " tratti (" +
                   std::to_string(kLunghezzaPercorsoMassima) + " m)");
  }
  if (const size_t resto = byte.size() % kByteTratto; resto != 0) {
    c.errore_a(n * kByteTratto,
               "il file finisce nel tratto " + std::to_string(n) + ": attesi " + quindici +
                   " byte, " + (resto == 1 ? "ne resta 1" : "ne restano " + std::to_string(resto)) +
                   " (la dimensione del file, " + std::to_string(byte.size()) +
                   " byte, non è un multiplo di " + quindici + ")");
  }
  std::vector<Tratto> tratti(n);
  for (Tratto& t : tratti) {
    per_ogni_campo(t, [&c](const auto&, auto& campo) { c.leggi(campo); });
  }
  return tratti;
}

}  // namespace compattatore
