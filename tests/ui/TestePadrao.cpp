// The cell grids and the pattern panel: drawing, reading, storing, and "Treinar" waiting for the
// last missing pattern.

#include "apoio/Digitos.h"
#include "tests/ui/JanelaTeste.h"

namespace {

class Padroes : public JanelaTeste {
  protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        CriaRede("R1", {6});
        DefineParametros(3, "0,5", "0,5", "1", "20");
    }
    TEntrada Guardado(int32_t indice) const {
        TEntrada entrada{};
        RedeAtual().ObtemPadrao(indice, entrada);
        return entrada;
    }
    static TEntrada Todos(int32_t valor) {
        TEntrada entrada;
        entrada.fill(valor);
        return entrada;
    }
};

TEST_F(Padroes, CliqueAlternaSoACelulaClicada) {
    Clica(Celula(6));
    EXPECT_EQ(Celula(6)->ObtemCor(), CorPadrao);
    EXPECT_EQ(Celula(6)->ObtemBevel(), CelulaGrade::Bevel::Rebaixado);
    TEntrada esperado = Todos(-1);
    esperado[5] = 1;
    EXPECT_EQ(Grade(0), esperado);
    Clica(Celula(6));
    EXPECT_EQ(Grade(0), Todos(-1));
    EXPECT_EQ(Celula(6)->ObtemBevel(), CelulaGrade::Bevel::Levantado);
    EXPECT_EQ(Grade(20), Todos(-1));
}

TEST_F(Padroes, PintaBitMarcaSoComUm) {
    for (int32_t valor : {-1, 0, 2, 1}) {
        Janela->PintaBit(Celula(1), valor);
        EXPECT_EQ(Celula(1)->ObtemCor() == CorPadrao, valor == 1) << valor;
        EXPECT_EQ(Celula(1)->ObtemBevel() == CelulaGrade::Bevel::Rebaixado, valor == 1) << valor;
    }
    Janela->InverteBit(Celula(1));
    EXPECT_EQ(Celula(1)->ObtemCor(), CorRealceBotao);
}

TEST_F(Padroes, CelulaDesabilitadaNaoRecebeCliqueNemMudaDeAspecto) {
    // The input grid: drawn, disabled by another layer count, the drawing stays and clicks fail.
    Clica(Celula(21));
    Clica(Radio(2));
    ASSERT_FALSE(Celula(21)->isEnabled());
    QTest::mouseClick(Celula(21), Qt::LeftButton);
    QTest::mouseClick(Celula(22), Qt::LeftButton);
    EXPECT_EQ(Celula(21)->ObtemCor(), CorPadrao);
    EXPECT_EQ(Celula(22)->ObtemCor(), CorRealceBotao);
}

TEST_F(Padroes, AssociarGuardaODesenhoNaOrdemDasCelulas) {
    Escolhe("CBPadrao", 0);
    // A bar in the second column and one along the bottom row.
    for (int celula : {2, 6, 10, 14, 18, 17, 19, 20}) Clica(Celula(celula));
    Clica("BtnAssociar");
    TEntrada esperado = Todos(-1);
    for (int i : {1, 5, 9, 13, 16, 17, 18, 19}) esperado[i] = 1;
    EXPECT_EQ(Guardado(0), esperado);
    EXPECT_EQ(Lista("CBPadrao")->currentIndex(), -1);
    EXPECT_EQ(Grade(0), Todos(-1));
    EXPECT_FALSE(Botao("BtnAssociar")->isEnabled());

    // Choosing it again shows it, and the drawing can be edited before it is stored again.
    Escolhe("CBPadrao", 0);
    EXPECT_EQ(Grade(0), esperado);
    Clica(Celula(1));
    esperado[0] = 1;
    Clica("BtnAssociar");
    EXPECT_EQ(Guardado(0), esperado);
}

TEST_F(Padroes, PadraoAusenteMostraGradeVaziaEAssociarGuardaMenosUns) {
    Clica(Celula(5));  // a drawing made with no pattern chosen is overwritten by the choice
    Escolhe("CBPadrao", 2);
    EXPECT_EQ(Grade(0), Todos(-1));
    EXPECT_TRUE(Botao("BtnAssociar")->isEnabled());
    Clica("BtnAssociar");
    EXPECT_EQ(Guardado(2), Todos(-1));
}

TEST_F(Padroes, TreinarSoDepoisDoUltimoPadraoQueFalta) {
    Escolhe("CBPadrao", 0);
    Desenha(0, Digito(0));
    Clica("BtnAssociar");
    Escolhe("CBPadrao", 2);
    Desenha(0, Digito(2));
    Clica("BtnAssociar");
    EXPECT_FALSE(Janela->ValidaListaPadrao());
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    Escolhe("CBPadrao", 1);
    EXPECT_EQ(Grade(0), Todos(-1));
    Desenha(0, Digito(1));
    Clica("BtnAssociar");
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());
    EXPECT_EQ(Guardado(1), Digito(1));
    EXPECT_EQ(Guardado(2), Digito(2));

    // Storing again never disables it.
    Escolhe("CBPadrao", 1);
    Clica("BtnAssociar");
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());
}

TEST_F(Padroes, NumeroDePadroesMenorHabilitaTreinarEDeNovoMaiorDesabilita) {
    AssociaDigitos(2);
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    Escolhe("CBNum_Padrao", 1);  // "2"
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());
    Escolhe("CBNum_Padrao", 2);  // "3": pattern 2 is missing
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    EXPECT_EQ(Guardado(1), Digito(1));
}

TEST_F(Padroes, MesmoNumeroDeNovoLimpaAEscolhaMasNaoODesenho) {
    Escolhe("CBPadrao", 1);
    Clica(Celula(3));
    Escolhe("CBNum_Padrao", 2);  // the number already chosen
    EXPECT_EQ(Lista("CBPadrao")->count(), 3);
    EXPECT_EQ(Lista("CBPadrao")->currentIndex(), -1);
    EXPECT_FALSE(Botao("BtnAssociar")->isEnabled());
    EXPECT_EQ(Celula(3)->ObtemCor(), CorPadrao);
}

TEST_F(Padroes, SemNumeroDePadroesAListaNaoValida) {
    CriaJanela(',');
    CriaRede("R2", {2});
    EXPECT_FALSE(Janela->ValidaListaPadrao());
}

}  // namespace
