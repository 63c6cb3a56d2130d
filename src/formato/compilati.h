// The byte layouts of the three compiled files: little-endian, packed, no header or trailer.
// Each writer hands its file over in pieces of at most kPezzo bytes, encoded straight from the
// model: no copy of a whole file is ever held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/modello.h"

namespace compattatore {

/// The largest piece a writer hands over.
inline constexpr size_t kPezzo = 128 * 1024;

/// Receives the bytes of a compiled file piece by piece, each with its offset in the file. Every
/// byte of the file comes once. The entries and the stretches come in file order; so does a plan
/// held point by point, while a plan that is still only its drawing comes in two streams side by
/// side, coordinate 0 from the file's start and coordinate 1 from where it begins, each in order.
using Pezzi = std::function<void(uint64_t posizione, std::string_view pezzo)>;

/// `<nome>_linea.dat`: coordinate 0 of every point, then coordinate 1; each a 16-bit tag
/// (0 empty, 2 16-bit integer, 5 double) and its payload. A plan that is still only its drawing
/// is drawn straight into the pieces: its points are never held.
void scrivi_tracciato(const Tracciato& tracciato, const Pezzi& uscita);

/// `<nome>_<treno>.sim`: the 87 entries of `elenco`, each 34 bytes plus its text.
void scrivi_elenco(const Elenco& elenco, const Pezzi& uscita);

/// `<nome>_<treno>.dat`: the stretches 0 to `ultimo_tratto`, 15 bytes each.
void scrivi_tratti(const std::vector<Tratto>& tratti, const Pezzi& uscita);

/// Pieces gathered into `file`, each at its offset: the whole file in memory once every piece
/// has come.
Pezzi raccogli(std::string& file);

// The same files whole, in memory.
std::string byte_tracciato(const Tracciato& tracciato);
std::string byte_elenco(const Elenco& elenco);
std::string byte_tratti(const std::vector<Tratto>& tratti);

}  // namespace compattatore
