#include "formato/compilati.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "support/supporto.h"

namespace compattatore {
namespace {

using prova::Attesi;

TEST(FileElenco, VoceConTestoEStrutturaImpaccata) {
  Elenco e{};
  Voce& v = e[1];
  v.tipo_voce = 8;
  v.campo_1 = -400;
  v.campo_2 = 400;
  v.campo_3 = 0;
  v.opzione = 3;
  v.testo = "VITERBO P.F.";
  v.intero_1 = 1;
  v.intero_2 = -2;
  v.intero_3 = 4;
  v.intero_4 = 32767;
  v.intero_5 = -32768;
  v.flag_1 = 255;
  v.flag_2 = 1;
  v.flag_3 = 0;
  v.flag_4 = 7;
  v.orario = 22440;
  const std::string byte = byte_elenco(e);

  const std::string vuota = Attesi().zeri(14).i16(0).zeri(18).byte();  // 34 bytes, text length 0
  const std::string voce_1 = Attesi()
                                 .u8(8)
                                 .i32(-400)
                                 .i32(400)
                                 .i32(0)
                                 .u8(3)
                                 .i16(12)
                                 .testo_puro("VITERBO P.F.")
                                 .i16(1)
                                 .i16(-2)
                                 .i16(4)
                                 .i16(32767)
                                 .i16(-32768)
                                 .u8(255)
                                 .u8(1)
                                 .u8(0)
                                 .u8(7)
                                 .i32(22440)
                                 .byte();
  ASSERT_EQ(voce_1.size(), 46u);
  ASSERT_EQ(byte.size(), 87u * 34u + 12u);
  EXPECT_EQ(byte.substr(0, 34), vuota);
  EXPECT_EQ(byte.substr(34, 46), voce_1);
  // -400 in two's complement, little-endian, right after tipo_voce.
  EXPECT_EQ(byte.substr(35, 4), std::string("\x70\xFE\xFF\xFF", 4));
  for (size_t i = 2; i < 87; ++i) EXPECT_EQ(byte.substr(46 + 34 * (i - 1), 34), vuota) << i;
}

TEST(FileTratti, QuindiciByteATratto) {
  std::vector<Tratto> tratti(2621);
  Tratto& t = tratti[929];
  t.oggetto = 1;
  t.valore_1 = 42;
  t.valore_2 = -1;
  t.valore_3 = 11;
  t.valore_4 = -32768;
  t.tempo_segnale = 110;
  t.preavviso = 81;
  t.montagna = 2;
  t.velocita = 19;
  t.pendenza = 95;
  t.aderenza = 200;
  tratti[2620].oggetto = 13;
  const std::string byte = byte_tratti(tratti);
  ASSERT_EQ(byte.size(), 15u * 2620u + 15u);
  EXPECT_EQ(byte.substr(15 * 929, 15),
            std::string("\x01\x2A\x00\xFF\xFF\x0B\x00\x00\x80\x6E\x51\x02\x13\x5F\xC8", 15));
  EXPECT_EQ(static_cast<unsigned char>(byte[15 * 2620]), 13);
  EXPECT_EQ(byte.substr(15 * 928, 15), std::string(15, '\0'));
}

TEST(FileTracciato, EtichetteEDimensione) {
  // A plan of metri_totali = 6 as the line parser leaves it: points 0 and 1 as 16-bit integers,
  // 2 to 4 as doubles, 5 and 6 empty.
  Tracciato t;
  t.crea(6);
  t.imposta_intero(0, Asse::x, 0);
  t.imposta_intero(0, Asse::y, 0);
  t.imposta_intero(1, Asse::x, 0);
  t.imposta_intero(1, Asse::y, 1);
  for (size_t i = 2; i <= 4; ++i) {
    t.imposta_reale(i, Asse::x, 0.5 * static_cast<double>(i));
    t.imposta_reale(i, Asse::y, -1.25 * static_cast<double>(i));
  }
  const std::string byte = byte_tracciato(t);
  ASSERT_EQ(byte.size(), 20u * 6u - 36u);
  Attesi a;
  a.i16(2).i16(0).i16(2).i16(0).i16(5).f64(1.0).i16(5).f64(1.5).i16(5).f64(2.0).i16(0).i16(0);
  a.i16(2).i16(0).i16(2).i16(1).i16(5).f64(-2.5).i16(5).f64(-3.75).i16(5).f64(-5.0).i16(0).i16(0);
  EXPECT_EQ(byte, a.byte());
  // Coordinate 1 of point 0 begins at byte 10 * metri_totali - 18.
  EXPECT_EQ(byte.substr(10 * 6 - 18, 4), std::string("\x02\x00\x00\x00", 4));
}

TEST(FileTracciato, PiuPezziConSerieMiste) {
  // 60001 points: each coordinate file half spans more than two pieces. The kinds change in
  // short and long runs, differently on the two axes.
  const auto tipo = [](size_t i, Asse a) {
    if (a == Asse::x ? i % 7 == 3 : i % 5 == 1) return TipoCoordinata::intera;
    if (a == Asse::x ? i % 11 == 5 : (i > 30000 && i < 30100)) return TipoCoordinata::vuota;
    return TipoCoordinata::reale;
  };
  const auto intero = [](size_t i) { return static_cast<int16_t>(static_cast<int>(i % 100) - 50); };
  const auto reale = [](size_t i, Asse a) {
    return a == Asse::x ? 0.25 * static_cast<double>(i) + 0.125 : -static_cast<double>(i);
  };
  Tracciato t;
  t.crea(60000);
  Attesi a;
  for (const Asse asse : {Asse::x, Asse::y}) {
    for (size_t i = 0; i < t.punti(); ++i) {
      switch (tipo(i, asse)) {
        case TipoCoordinata::intera:
          t.imposta_intero(i, asse, intero(i));
          a.i16(2).i16(intero(i));
          break;
        case TipoCoordinata::reale:
          t.imposta_reale(i, asse, reale(i, asse));
          a.i16(5).f64(reale(i, asse));
          break;
        case TipoCoordinata::vuota:
          a.i16(0);
          break;
      }
    }
  }
  std::string byte;
  size_t pezzi = 0;
  scrivi_tracciato(t, [&](uint64_t posizione, std::string_view pezzo) {
    EXPECT_GT(pezzo.size(), 0u);
    EXPECT_LE(pezzo.size(), kPezzo);
    // A plan held point by point comes in file order.
    EXPECT_EQ(posizione, byte.size());
    byte += pezzo;
    ++pezzi;
  });
  EXPECT_GE(pezzi, 4u);
  EXPECT_EQ(byte.size(), a.byte().size());
  EXPECT_TRUE(byte == a.byte());
}

// A plan still only its drawing is drawn straight into two streams of pieces, coordinate 0 from
// the start and coordinate 1 from the file's second half. The expected bytes draw the points here,
// by the rule: each point the step from the one two before to the one before, again, on a curve
// turned to X + Dx + k·Dy and Y + Dy - k·Dx.
TEST(FileTracciato, DisegnoInDuePezziAffiancati) {
  struct Caso {
    int32_t metri;
    bool origine;
    std::vector<std::pair<int32_t, std::optional<double>>> corse;  // up to, curvature
    size_t pezzi_minimi;
  };
  const std::vector<Caso> casi = {
      // Straight, a curve each way, straight again; the last two points stay empty.
      {12, true, {{4, std::nullopt}, {6, 0.01}, {8, -0.02}, {10, std::nullopt}}, 2},
      // No origin: every point drawn from four zeros.
      {5, false, {{5, std::nullopt}}, 2},
      // Nothing drawn past the origin, and no drawing at all.
      {3, true, {}, 2},
      {0, false, {}, 2},
      // Each half over three pieces, the drawing stopped short of the end.
      {70000, true, {{20000, std::nullopt}, {45000, 1.0 / 1200}, {69000, std::nullopt}}, 6},
  };
  for (const Caso& c : casi) {
    Tracciato t;
    t.crea(c.metri);
    if (c.origine) t.imposta_origine();
    for (const auto& [fino, k] : c.corse) t.traccia(fino, k);
    ASSERT_TRUE(t.solo_disegno()) << c.metri;

    const size_t punti = static_cast<size_t>(c.metri) + 1;
    std::vector<double> x(punti, 0.0), y(punti, 0.0);
    std::vector<bool> disegnato(punti, false);
    if (c.origine && punti > 1) y[1] = 1.0;
    size_t i = 2;
    for (const auto& [fino, k] : c.corse) {
      for (; i <= static_cast<size_t>(fino); ++i) {
        const double dx = x[i - 1] - x[i - 2];
        const double dy = y[i - 1] - y[i - 2];
        x[i] = k ? x[i - 1] + dx + *k * dy : x[i - 1] + dx;
        y[i] = k ? y[i - 1] + dy - *k * dx : y[i - 1] + dy;
        disegnato[i] = true;
      }
    }
    Attesi atteso;
    for (int asse = 0; asse < 2; ++asse) {
      for (size_t p = 0; p < punti; ++p) {
        if (p < 2 && c.origine) {
          atteso.i16(2).i16(static_cast<int16_t>(asse == 1 && p == 1 ? 1 : 0));
        } else if (disegnato[p]) {
          atteso.i16(5).f64(asse == 0 ? x[p] : y[p]);
        } else {
          atteso.i16(0);
        }
      }
    }
    const std::string byte_atteso = atteso.byte();

    std::string byte(byte_atteso.size(), '\xAA');
    std::vector<int> volte(byte_atteso.size(), 0);
    size_t pezzi = 0;
    uint64_t seguito[2] = {0, UINT64_MAX};
    scrivi_tracciato(t, [&](uint64_t posizione, std::string_view pezzo) {
      ASSERT_GT(pezzo.size(), 0u);
      ASSERT_LE(pezzo.size(), kPezzo);
      ASSERT_LE(posizione + pezzo.size(), byte.size());
      // Each stream in order: the first, or the one that goes on from the last piece of one.
      if (posizione == seguito[0]) {
        seguito[0] += pezzo.size();
      } else {
        ASSERT_TRUE(seguito[1] == UINT64_MAX || posizione == seguito[1]) << posizione;
        seguito[1] = posizione + pezzo.size();
      }
      for (size_t b = 0; b < pezzo.size(); ++b) {
        byte[posizione + b] = pezzo[b];
        ++volte[posizione + b];
      }
      ++pezzi;
    });
    EXPECT_GE(pezzi, c.pezzi_minimi) << c.metri;
    EXPECT_TRUE(std::all_of(volte.begin(), volte.end(), [](int v) { return v == 1; })) << c.metri;
    EXPECT_TRUE(byte == byte_atteso) << c.metri;
    // The same points once drawn into the plan's block, and written from there.
    Tracciato disegnato_ora = t;
    EXPECT_EQ(disegnato_ora.punti(), punti);
    EXPECT_FALSE(disegnato_ora.tipo(0, Asse::x) == TipoCoordinata::reale);
    EXPECT_FALSE(disegnato_ora.solo_disegno());
    EXPECT_TRUE(byte_tracciato(disegnato_ora) == byte_atteso) << c.metri;
    EXPECT_TRUE(disegnato_ora == t) << c.metri;
  }
}

}  // namespace
}  // namespace compattatore
