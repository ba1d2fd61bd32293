/*
 * Checks how a training set keeps its parameters and pattern slots, reached through a network or
 * directly, and how integers turn into binary text and back. DefineTreinamento creates the
 * network's set on its first call and later changes it in place. The number of slots must be set
 * before patterns are associated, since an index outside it is refused. A slot in range but never
 * filled reads as an empty input, while its stored pattern is null.
 */
#include <gtest/gtest.h>

#include "apoio/Digitos.h"
#include "learning/UnitClasseTreinamento.h"
#include "model/UnitClasseRede.h"
#include "plataforma/Erros.h"

namespace {

TEST(Treinamento, SentinelasDeixamCadaParametroComoEstava) {
    Rede rede("R1");
    // Even a call made only of sentinels creates the set, with its counts and momentum at 0.
    rede.DefineTreinamento(-1, -1, -1.0, -1.0, -1.0);
    const Treinamento* t = rede.ObtemTreinamento();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ObtemIdentificacao(), "R1_Treinamento");
    EXPECT_EQ(t->ObtemNumPadroes(), 0);
    EXPECT_EQ(t->ObtemNumRodadas(), 0);
    EXPECT_EQ(t->ObtemMomento(), 0);

    rede.DefineTreinamento(16, -1, -1.0, -1.0, -1.0);
    // Changing the rounds alone must leave the 16 slots of the previous call in place.
    rede.DefineTreinamento(-1, 500, -1.0, -1.0, -1.0);
    EXPECT_EQ(t->ObtemNumPadroes(), 16);
    EXPECT_EQ(t->ObtemNumRodadas(), 500);

    // Reals are stored when greater than -1, so -0.5 is stored; the rounds when 0 or greater.
    rede.DefineTreinamento(-1, 0, 0.9, -0.5, 0.1);
    EXPECT_EQ(t->ObtemNumRodadas(), 0);
    EXPECT_EQ(t->ObtemMomento(), 0.9);
    EXPECT_EQ(t->ObtemAprendizado(), -0.5);
    EXPECT_EQ(t->ObtemTaxaErro(), 0.1);
    rede.DefineTreinamento(-1, -2, -1.5, -1.0, 250.0);  // nothing else is validated
    EXPECT_EQ(t->ObtemNumRodadas(), 0);
    EXPECT_EQ(t->ObtemMomento(), 0.9);
    EXPECT_EQ(t->ObtemTaxaErro(), 250.0);
    EXPECT_EQ(rede.ObtemTreinamento(), t);  // the same set from the first call on
}

TEST(Treinamento, ReduzirOsPadroesDescartaOsCortadosEAumentarTrazVazios) {
    Treinamento t("T");
    t.DefineNumPadroes(16);
    for (int32_t i = 0; i < 16; ++i) t.AssociaPadrao(i, Digito(i));
    // Slots 10 to 15 are dropped here, so growing back to 16 must give empty inputs there, not the
    // old digits.
    t.DefineNumPadroes(10);
    t.DefineNumPadroes(-1);  // changes nothing
    EXPECT_EQ(t.ObtemNumPadroes(), 10);
    t.DefineNumPadroes(16);
    TEntrada entrada;
    for (int32_t i = 0; i < 16; ++i) {
        t.ObtemPadrao(i, entrada);
        EXPECT_EQ(entrada, i < 10 ? Digito(i) : TEntrada{}) << "slot " << i;
    }
    t.DefineNumPadroes(0);
    // With no slots left, index 0 is out of range: the pointer getter answers null, but the
    // copying one throws.
    EXPECT_EQ(t.ObtemPadraoGuardado(0), nullptr);
    EXPECT_THROW(t.ObtemPadrao(0, entrada), ErroPrecondicao);
}

TEST(Treinamento, AssociarNomeiaOPadraoEDaASaidaDoIndice) {
    Treinamento t("R1_Treinamento");
    t.DefineNumPadroes(16);
    t.AssociaPadrao(10, Digito(1));
    const Padrao* padrao = t.ObtemPadraoGuardado(10);
    ASSERT_NE(padrao, nullptr);
    EXPECT_EQ(padrao->ObtemIdentificacao(), "R1_Treinamento Padrao 10");
    // The output is the index in hexadecimal, 10 giving 0A, whatever drawing is stored; here it is
    // that of digit 1.
    EXPECT_EQ(padrao->ObtemSaida(), "0A");
    t.AssociaPadrao(10, Digito(2));
    EXPECT_EQ(t.ObtemPadraoGuardado(10), padrao);  // reused, name and output kept
    TEntrada entrada;
    t.ObtemPadrao(10, entrada);
    EXPECT_EQ(entrada, Digito(2));
    EXPECT_EQ(t.ObtemPadraoGuardado(3), nullptr);
    t.ObtemPadrao(3, entrada);
    EXPECT_EQ(entrada, TEntrada{});
    EXPECT_THROW(t.AssociaPadrao(16, Digito(1)), ErroPrecondicao);
    EXPECT_THROW(t.AssociaPadrao(-1, Digito(1)), ErroPrecondicao);
    EXPECT_EQ(t.ObtemNumPadroes(), 16);
}

TEST(Treinamento, ForwardersSemTreinamentoRecusam) {
    Rede rede("R1");
    TEntrada entrada;
    EXPECT_THROW(rede.ObtemPadrao(0, entrada), ErroPrecondicao);
    EXPECT_THROW(rede.AssociaPadrao(0, Digito(0)), ErroPrecondicao);
    // A refused call must not create the set as a side effect.
    EXPECT_EQ(rede.ObtemTreinamento(), nullptr);
}

TEST(Conversoes, InteiroParaBinario) {
    struct Caso {
        int32_t valor, bitTopo;
        const char* texto;
    };
    // bitTopo is the index of the highest bit written, so 3 gives four digits. Higher bits are
    // cut: 16 is 10000 and leaves 0000. A top of -1 writes nothing.
    for (const Caso& c :
         {Caso{10, 3, "1010"}, Caso{5, 3, "0101"}, Caso{16, 3, "0000"}, Caso{31, 3, "1111"},
          Caso{0, 3, "0000"}, Caso{10, -1, ""}, Caso{1, 0, "1"}, Caso{-1, 7, "11111111"}})
        EXPECT_EQ(InteiroParaBinario(c.valor, c.bitTopo), c.texto) << c.valor << "," << c.bitTopo;
}

TEST(Conversoes, BinarioParaInteiro) {
    struct Caso {
        const char* texto;
        int32_t valor;
    };
    // A character other than 1 counts as 0 but keeps its place: 1x1 is 4 + 0 + 1 = 5.
    for (const Caso& c : {Caso{"1010", 10}, Caso{"0001", 1}, Caso{"", 0}, Caso{"1111", 15},
                          Caso{"1x1", 5}, Caso{"2", 0}, Caso{"10000000", 128}})
        EXPECT_EQ(BinarioParaInteiro(c.texto), c.valor) << c.texto;
    for (int32_t n = 0; n < 16; ++n) EXPECT_EQ(BinarioParaInteiro(InteiroParaBinario(n, 3)), n);
}

}  // namespace
