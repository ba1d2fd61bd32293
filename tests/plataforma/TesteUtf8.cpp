/*
 * Checks DecodificaUtf8, which decodes the one character starting at a given byte and reports a
 * length of 0 where no valid sequence starts. A table covers valid and malformed bytes, and a
 * second test covers positions inside a longer text.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "plataforma/Utf8.h"

namespace {

struct CasoUtf8 {
    const char* Nome;
    std::string_view Bytes;
    char32_t Codigo;      // ignored for invalid bytes
    std::size_t Tamanho;  // 0: not valid UTF-8
};

// The NUL row gives its length, since a view made from the bare literal would end at the NUL and
// be empty.
constexpr CasoUtf8 CasosUtf8[] = {
    {"Ascii", "a", U'a', 1},
    {"Nulo", std::string_view("\0", 1), 0, 1},
    {"DoisBytes", "ç", U'ç', 2},
    {"TresBytes", "€", U'€', 3},
    {"QuatroBytes", "😀", U'😀', 4},
    {"UltimoCaractere", "\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
    {"SoOPrimeiroCaractere", "éa", U'é', 2},
    {"ContinuacaoSolta", "\x80", 0, 0},
    {"ByteFF", "\xff", 0, 0},
    {"CortadoPeloFim", "\xe2\x82", 0, 0},
    {"ContinuacaoQueFalta", "\xc3!", 0, 0},
    {"DoisBytesLongoDemais", "\xc0\xaf", 0, 0},
    {"TresBytesLongoDemais", "\xe0\x80\xaf", 0, 0},
    {"Substituto", "\xed\xa0\x80", 0, 0},
    {"AlemDe10FFFF", "\xf4\x90\x80\x80", 0, 0},
    {"CincoBytes", "\xf8\x88\x80\x80\x80", 0, 0},
};

TEST(DecodificaUtf8, TabelaDeSequencias) {
    for (const CasoUtf8& caso : CasosUtf8) {
        const CaractereUtf8 c = DecodificaUtf8(caso.Bytes, 0);
        EXPECT_EQ(c.Tamanho, caso.Tamanho) << caso.Nome;
        if (caso.Tamanho > 0) {
            EXPECT_EQ(c.Codigo, caso.Codigo) << caso.Nome;
        }
    }
}

TEST(DecodificaUtf8, DecodificaAPartirDaPosicaoDada) {
    constexpr std::string_view texto = "Nó€";
    // The static_assert also requires the function to work at compile time. The bytes are N at 0,
    // ó at 1 and 2, € from 3 to 5.
    static_assert(DecodificaUtf8(texto, 1).Codigo == U'ó' && DecodificaUtf8(texto, 3).Tamanho == 3);
    EXPECT_EQ(DecodificaUtf8(texto, 2).Tamanho, 0u) << "o meio de um caractere";
}

}  // namespace
