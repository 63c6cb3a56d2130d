/*
 * Reads, writes and applies the journals of groups of files replaced together. A journal is text:
 * a title line, the direction, the count of entries, then each entry's destination, temporary and
 * reserve as length-prefixed names, and a closing line. scrivi_diario writes it whole through a
 * temporary, flush and rename; inizia_diario and metti_diario split that so the flush runs on
 * another thread, with lascia_diario undoing a begun journal. leggi_diario accepts only that exact
 * layout, and applica_diario uses it to finish or undo a group; ripara_diari and ripara_cartella
 * find journals in a folder and apply them once the needed locks are held.
 */
#include "io/diario.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "io/blocco.h"
#include "io/file_sicuro.h"
#include "io/piattaforma.h"
#include "io/sistema.h"
#include "io/temporanei.h"

namespace compattatore {
namespace fs = std::filesystem;
namespace pf = piattaforma;

namespace {

// The format's first line: a file starting with anything else is not read as a journal.
constexpr std::string_view kTitolo = "compattatore diario 1\n";
constexpr std::string_view kFine = "fine\n";
constexpr std::string_view kAvanti = "avanti\n";
constexpr std::string_view kIndietro = "indietro\n";

// A name as its length, a colon, its bytes and a line end: any byte may be in it.
void aggiungi_nome(std::string& s, const std::string& nome) {
  // For example "a_linea.dat" becomes "11:a_linea.dat\n", so newlines or colons inside a name
  // cannot break the parse.
  s += std::to_string(nome.size()) + ":" + nome + "\n";
}

// Parses one name written by aggiungi_nome and advances `s` past it; on any mismatch it returns
// nothing and leaves `s` untouched. For example "3:abc\nrest" gives n=3 and inizio=2, finds '\n'
// at index 5, returns "abc" and leaves "rest".
std::optional<std::string> togli_nome(std::string_view& s) {
  size_t n = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc{} || p == s.data() + s.size() || *p != ':') return std::nullopt;
  const size_t inizio = static_cast<size_t>(p - s.data()) + 1;
  if (s.size() < inizio + n + 1 || s[inizio + n] != '\n') return std::nullopt;
  std::string nome(s.substr(inizio, n));
  s.remove_prefix(inizio + n + 1);
  return nome;
}

// Does not follow links, so a dangling link still counts as present; an error reading the status
// counts as absent.
bool c_e(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

fs::path file_diario(const fs::path& cartella, const Diario& d) {
  // The name depends only on the first entry's destination, so the same group always maps to the
  // same journal file.
  return cartella / percorso_utf8(nome_diario(d.voci.empty() ? "" : d.voci[0].destinazione));
}

namespace {

std::string testo_diario(const Diario& d) {
  std::string testo(kTitolo);
  testo += d.verso == Verso::avanti ? kAvanti : kIndietro;
  testo += std::to_string(d.voci.size()) + "\n";
  for (const VoceDiario& v : d.voci) {
    aggiungi_nome(testo, v.destinazione);
    aggiungi_nome(testo, v.temporaneo);
    aggiungi_nome(testo, v.riserva);
  }
  testo += kFine;
  return testo;
}

// The journal's temporary: one of the group's first file, removed with them when the run dies.
fs::path provvisorio_diario(const fs::path& cartella, const Diario& d) {
  return cartella / percorso_utf8(nome_temporaneo(d.voci.empty() ? "" : d.voci[0].destinazione));
}

}  // namespace

// The new text is complete and flushed before the rename, so the journal file never holds a
// partial write; on any failure the temporary is removed and the folder is not synced.
std::error_code scrivi_diario(const fs::path& cartella, const Diario& d) {
  const fs::path provvisorio = provvisorio_diario(cartella, d);
  pf::Maniglia m = pf::kNessunaManiglia;
  // Exclusive creation fails when the temporary already exists, for example from a concurrent
  // writer, rather than overwriting it.
  std::error_code ec = pf::crea_esclusivo(provvisorio, m);
  if (ec) return ec;
  ec = pf::scrivi(m, testo_diario(d));
  if (ec) {
    pf::chiudi(m);
  } else {
    ec = pf::chiudi_su_disco(m);
  }
  if (!ec) ec = pf::sostituisci(provvisorio, file_diario(cartella, d));
  if (ec) pf::rimuovi(provvisorio);
  if (!ec) pf::sincronizza_cartella(cartella);
  return ec;
}

std::error_code inizia_diario(const fs::path& cartella, const Diario& d, DiarioInCorso& in_corso) {
  const fs::path provvisorio = provvisorio_diario(cartella, d);
  pf::Maniglia m = pf::kNessunaManiglia;
  // Creation and registration happen together, so a signal never finds the temporary created but
  // not registered for removal.
  pf::trattieni_segnali();
  const std::error_code ec = pf::crea_esclusivo(provvisorio, m);
  if (!ec) {
    in_corso.provvisorio = provvisorio;
    in_corso.biglietto = pf::registra_da_rimuovere(provvisorio);
  }
  pf::lascia_segnali();
  if (ec) return ec;
  if (const std::error_code e = pf::scrivi(m, testo_diario(d))) {
    pf::chiudi(m);
    lascia_diario(in_corso);
    return e;
  }
  // The flush and close run on another thread; metti_diario waits for them through this future.
  in_corso.salvataggio = chiudi_su_disco_in_disparte(m);
  return {};
}

std::error_code metti_diario(const fs::path& cartella, const Diario& d, DiarioInCorso& in_corso) {
  // get() waits for the flush and consumes the future, so a later lascia_diario does not wait
  // again.
  std::error_code ec = in_corso.salvataggio.get();
  if (!ec) ec = pf::sostituisci(in_corso.provvisorio, file_diario(cartella, d));
  if (ec) {
    lascia_diario(in_corso);
    return ec;
  }
  // The temporary is now the journal itself: it must no longer be removed on a signal.
  pf::dimentica(in_corso.biglietto);
  in_corso = DiarioInCorso{};
  pf::sincronizza_cartella(cartella);
  return {};
}

void lascia_diario(DiarioInCorso& in_corso) {
  // Any flush still running on the temporary finishes before the file is removed.
  if (in_corso.salvataggio.valid()) in_corso.salvataggio.wait();
  if (!in_corso.provvisorio.empty()) pf::rimuovi(in_corso.provvisorio);
  pf::dimentica(in_corso.biglietto);
  in_corso = DiarioInCorso{};
}

// Any departure from the layout written by testo_diario gives nothing. leggi_file throws
// ErroreFile when the file cannot be read.
std::optional<Diario> leggi_diario(const fs::path& file) {
  const std::string testo = leggi_file(file);
  std::string_view s = testo;
  if (!s.starts_with(kTitolo)) return std::nullopt;
  s.remove_prefix(kTitolo.size());
  Diario d;
  if (s.starts_with(kAvanti)) {
    s.remove_prefix(kAvanti.size());
  } else if (s.starts_with(kIndietro)) {
    d.verso = Verso::indietro;
    s.remove_prefix(kIndietro.size());
  } else {
    return std::nullopt;
  }
  size_t quante = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), quante);
  if (ec != std::errc{} || p == s.data() + s.size() || *p != '\n') return std::nullopt;
  s.remove_prefix(static_cast<size_t>(p - s.data()) + 1);
  for (size_t i = 0; i < quante; ++i) {
    auto destinazione = togli_nome(s);
    // Each name is read only when the one before it parsed, so a single check on `riserva` covers
    // all three.
    auto temporaneo = destinazione ? togli_nome(s) : std::nullopt;
    auto riserva = temporaneo ? togli_nome(s) : std::nullopt;
    if (!riserva) return std::nullopt;
    d.voci.push_back({std::move(*destinazione), std::move(*temporaneo), std::move(*riserva)});
  }
  // Only the closing line may remain, with no trailing bytes, and a journal with no entries is
  // rejected.
  if (s != kFine || d.voci.empty()) return std::nullopt;
  return d;
}

void applica_diario(const fs::path& file, const Diario& d) {
  const fs::path cartella = file.parent_path();
  for (const VoceDiario& v : d.voci) {
    const fs::path destinazione = cartella / percorso_utf8(v.destinazione);
    const fs::path temporaneo = cartella / percorso_utf8(v.temporaneo);
    const fs::path riserva = v.riserva.empty() ? fs::path() : cartella / percorso_utf8(v.riserva);
    if (d.verso == Verso::avanti) {
      // Renamed already, or to be renamed now: the new file is complete and flushed.
      if (c_e(temporaneo)) pf::sostituisci(temporaneo, destinazione);
    } else if (!riserva.empty()) {
      // Going back: a reserve still present is the old file, renamed over the new one.
      if (c_e(riserva)) pf::sostituisci(riserva, destinazione);
    } else if (!c_e(temporaneo)) {
      pf::rimuovi(destinazione);  // the new file, where there was none
    }
    if (c_e(temporaneo)) pf::rimuovi(temporaneo);
    if (!riserva.empty() && c_e(riserva)) pf::rimuovi(riserva);
  }
  // The renames reach the disk before the journal describing them is removed. Errors from the
  // renames and removals above are ignored.
  pf::sincronizza_cartella(cartella);
  pf::rimuovi(file);
}

// Journals that cannot be read or parsed, or that name none of `nomi`, are left for later.
std::vector<std::string> ripara_diari(const fs::path& cartella, std::span<const std::string> nomi) {
  std::vector<std::string> da_tenere;
  std::vector<fs::path> voci;
  pf::voci_cartella(cartella.empty() ? fs::path(".") : cartella, voci);
  for (const fs::path& voce : voci) {
    const auto proprio = nome_proprio(voce.filename().string());
    if (!proprio || proprio->tipo != FileProprio::diario) continue;
    const fs::path file = cartella / voce.filename();
    std::optional<Diario> d;
    try {
      d = leggi_diario(file);
    } catch (const ErroreFile&) {
      continue;  // for `ripara`, or the next run
    }
    if (!d) continue;
    const bool nostro = std::any_of(d->voci.begin(), d->voci.end(), [&](const VoceDiario& v) {
      return std::find(nomi.begin(), nomi.end(), v.destinazione) != nomi.end();
    });
    if (!nostro) continue;
    // The locks of the group's other files, when no living run holds them.
    std::vector<std::string> altri;
    for (const VoceDiario& v : d->voci) {
      if (std::find(nomi.begin(), nomi.end(), v.destinazione) == nomi.end()) {
        altri.push_back(nome_blocco(v.destinazione));
      }
    }
    // Takes the locks of the group's other destinations. When another run holds one, the journal
    // is kept and its temporaries and reserves are returned so the caller does not remove them.
    const BloccoCorsa anche(BloccoCorsa::SoloBlocchi{}, cartella, altri, {}, false);
    if (!anche.occupato()) {
      applica_diario(file, *d);
      continue;
    }
    for (const VoceDiario& v : d->voci) {
      da_tenere.push_back(v.temporaneo);
      if (!v.riserva.empty()) da_tenere.push_back(v.riserva);
    }
  }
  return da_tenere;
}

// Works in two passes. The first gathers the mark of every own file and of every destination a
// journal names. The second runs under the locks of all of them and lists the folder again,
// because a run may have changed it during the wait.
Riparazione ripara_cartella(const fs::path& cartella, const std::function<void()>& in_attesa) {
  const fs::path dove = cartella.empty() ? fs::path(".") : cartella;
  std::vector<fs::path> voci;
  if (const std::error_code ec = pf::voci_cartella(dove, voci)) throw ErroreFile(dove, ec);

  // Every mark found, and those of every destination a journal names.
  std::set<std::string> impronte;
  std::vector<fs::path> blocchi_trovati;
  for (const fs::path& voce : voci) {
    const auto proprio = nome_proprio(voce.filename().string());
    if (!proprio) continue;
    impronte.insert(proprio->impronta);
    if (proprio->tipo == FileProprio::blocco) blocchi_trovati.push_back(cartella / voce.filename());
    if (proprio->tipo != FileProprio::diario) continue;
    // An unreadable journal here throws ErroreFile out of the function; ripara_diari skips it
    // instead.
    if (const auto d = leggi_diario(cartella / voce.filename())) {
      for (const VoceDiario& v : d->voci) impronte.insert(impronta(v.destinazione));
    }
  }
  std::vector<std::string> file_blocco;
  for (const std::string& h : impronte) file_blocco.push_back(blocco_dell_impronta(h));

  Riparazione r;
  {
    // The block's scope bounds the locks, so they are released, and their files removed, before
    // the lock files are counted.
    const BloccoCorsa blocco(BloccoCorsa::SoloBlocchi{}, cartella, file_blocco, in_attesa);
    voci.clear();
    pf::voci_cartella(dove, voci);
    // The journals first: they say what becomes of the temporaries they name.
    for (const fs::path& voce : voci) {
      const auto proprio = nome_proprio(voce.filename().string());
      if (!proprio || proprio->tipo != FileProprio::diario) continue;
      const fs::path file = cartella / voce.filename();
      if (const auto d = leggi_diario(file)) {
        applica_diario(file, *d);
        ++(d->verso == Verso::avanti ? r.gruppi_avanti : r.gruppi_indietro);
      } else {
        // Any file under a journal's name that does not parse is removed.
        pf::rimuovi(file);  // not a journal this program wrote: every one it writes is whole
      }
    }
    voci.clear();
    pf::voci_cartella(dove, voci);
    for (const fs::path& voce : voci) {
      const auto proprio = nome_proprio(voce.filename().string());
      if (proprio && proprio->tipo == FileProprio::temporaneo &&
          impronte.contains(proprio->impronta) && !pf::rimuovi(cartella / voce.filename())) {
        ++r.temporanei;
      }
    }
  }
  // A lock file seen in the first listing and now gone counts as removed.
  for (const fs::path& b : blocchi_trovati) r.blocchi += c_e(b) ? 0 : 1;
  return r;
}

}  // namespace compattatore
