/*
 * Checks the conversion between UTF-8 and Windows-1252 in both directions. One group of tests pins
 * what must convert: all 256 byte values, the 80 to 9F range and accented labels. The other pins
 * what must be refused, where ConverteParaWindows1252 throws ErroConversao and
 * PrimeiroCaractereForaDoWindows1252 gives a non-empty result for the same text.
 */
#include <gtest/gtest.h>

#include <string>

#include "plataforma/Erros.h"
#include "plataforma/Windows1252.h"

namespace {

TEST(Windows1252, TodoByteVaiEVoltaIgual) {
    std::string todos;
    // The counter is an int because an unsigned char would wrap at 255 and never end the loop.
    for (int b = 0; b < 256; ++b) todos += static_cast<char>(b);
    const std::string utf8 = ConverteDeWindows1252(todos);
    EXPECT_EQ(ConverteParaWindows1252(utf8), todos);
    EXPECT_EQ(PrimeiroCaractereForaDoWindows1252(utf8), "");
}

TEST(Windows1252, ConverteOsCaracteresDaFaixa80a9F) {
    EXPECT_EQ(ConverteDeWindows1252("\x80"), "€");
    EXPECT_EQ(ConverteDeWindows1252("\x9f"), "Ÿ");
    EXPECT_EQ(ConverteDeWindows1252("\x93\x94"), "“”");
    // The five bytes the code page leaves undefined stand for the C1 controls of the same value.
    EXPECT_EQ(ConverteDeWindows1252("\x81\x8d\x8f\x90\x9d"), "\u0081\u008d\u008f\u0090\u009d");
    EXPECT_EQ(ConverteParaWindows1252("€ Œ ž ™"), "\x80 \x8c \x9e \x99");
}

TEST(Windows1252, RotulosAcentuadosOcupamUmBytePorLetra) {
    EXPECT_EQ(ConverteParaWindows1252("Identificação"), "Identifica\xe7\xe3o");
    // The text is 36 bytes in UTF-8, as ú and the two ó take two bytes each; 33 shows one byte per
    // letter.
    EXPECT_EQ(ConverteParaWindows1252("Número de Nós da Próxima Camada: ").size(), 33u);
    // The literal is split because d and a are hex digits and would join the \xed escape.
    EXPECT_EQ(ConverteDeWindows1252("Sa\xed"
                                    "da"),
              "Saída");
}

TEST(Windows1252, RecusaCaractereQueNaoCabeNomeandoO) {
    // U+0080 is refused although it is a C1 control: byte 80 already stands for €, so only the
    // five undefined bytes carry controls.
    for (const char* caractere : {"ā", "\u0080", "\u0100", "😀", "日", "\u2028"}) {
        const std::string texto = std::string("Rede ") + caractere + " fim";
        EXPECT_EQ(PrimeiroCaractereForaDoWindows1252(texto), caractere);
        try {
            ConverteParaWindows1252(texto);
            ADD_FAILURE() << texto << " foi aceito";
        } catch (const ErroConversao& erro) {
            EXPECT_NE(std::string(erro.what()).find("U+"), std::string::npos) << erro.what();
        }
    }
    try {
        ConverteParaWindows1252("aāb");
    } catch (const ErroConversao& erro) {
        EXPECT_NE(std::string(erro.what()).find("\"ā\" (U+0101)"), std::string::npos)
            << erro.what();
    }
}

TEST(Windows1252, RecusaUtf8Invalido) {
    // In order: a byte UTF-8 never uses, a cut sequence, an overlong slash, a surrogate, a value
    // above U+10FFFF, a lone continuation byte and a cut three-byte sequence.
    for (const char* texto :
         {"\xff", "a\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80", "\xe2\x82"}) {
        EXPECT_THROW(ConverteParaWindows1252(texto), ErroConversao);
        EXPECT_NE(PrimeiroCaractereForaDoWindows1252(texto), "");
    }
}

}  // namespace
