// A whole session: a network named, shaped, given its parameters and the sixteen digits,
// trained, and asked to read every digit back from the input grid.

#include "apoio/Digitos.h"
#include "learning/UnitClasseClassificacao.h"
#include "plataforma/TextoNumero.h"
#include "tests/ui/JanelaTeste.h"

namespace {

// Keeps the last round a run reports.
struct UltimaRodada : ObservadorTreinamento {
    void IniciaTreinamento(int32_t) override {}
    void TerminaRodada(const ProgressoTreinamento& progresso) override { Ultima = progresso; }
    ProgressoTreinamento Ultima;
};

using Fluxo = JanelaTeste;

TEST_F(Fluxo, TreinaOsDezesseisDigitosEOsLeDeVoltaPelaGrade) {
    CriaRede("Digitos", {10});
    DefineParametros(16, "0,9", "0,1", "Desativado", "300");
    AssociaDigitos(16);
    ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());
    Clica("BtnTreinar");

    // The window handed the network exactly these parameters and patterns: its run ends where
    // the core's own run of the same network ends.
    UltimaRodada referencia;
    Rede esperada = RedeDeReferencia(300, &referencia);
    EXPECT_EQ(RedeAtual().MontaPesos().Pesos, esperada.MontaPesos().Pesos);
    EXPECT_EQ(Caixa("TxtErroMed")->text().toStdString(), TextoErroMedio(referencia.Ultima, ','));
    EXPECT_LT(referencia.Ultima.ErroMedio, 0.05L);
    auto* barra = Controle<QProgressBar>("ProgressBar");
    EXPECT_EQ(barra->maximum(), 300);
    EXPECT_EQ(barra->value(), 300);
    EXPECT_EQ(barra->toolTip(), "300 de 300");
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());

    int lidos = 0;
    for (int32_t d = 0; d < 16; ++d) {
        Desenha(20, Digito(d));
        Clica("BtnClass");
        EXPECT_EQ(Grade(20), Digito(d)) << "the drawing stays on the grid";
        esperada.Classifica(Digito(d));
        std::string binario, hexa;
        int32_t decimal = 0;
        TArrayDouble saidas;
        esperada.ObtemResultado(binario, hexa, decimal, saidas);
        EXPECT_EQ(Caixa("TxtDec")->text().toStdString(), FormataInteiro(decimal)) << d;
        EXPECT_EQ(Caixa("TxtBin")->text().toStdString(), binario) << d;
        EXPECT_EQ(Caixa("TxtHexa")->text().toStdString(), hexa) << d;
        for (int k = 0; k < 4; ++k) {
            const QByteArray nome = "LblNo" + QByteArray::number(k + 1);
            auto* rotulo = Controle<QLabel>(nome.constData());
            EXPECT_EQ(rotulo->text().toStdString(), LegendaSaida(k + 1, saidas[k], ',')) << d;
            EXPECT_EQ(rotulo->toolTip().toStdString(), DicaSaida(saidas[k], ',')) << d;
            EXPECT_GE(rotulo->width(), rotulo->sizeHint().width()) << "caption cut: " << d;
        }
        if (decimal == d) ++lidos;
    }
    // 300 rounds are enough for this network to read every digit right.
    EXPECT_EQ(lidos, 16);
}

TEST_F(Fluxo, TaxaDeErroAlcancadaParaABarraNaRodadaEDizOnde) {
    CriaRede("Digitos", {10});
    DefineParametros(4, "0,9", "0,5", "Desativado", "200");
    AssociaDigitos(4);
    Clica("BtnTreinar");
    // Trained: the next run with a stop rate of 15 % stops as soon as the test is made.
    EscolheTexto("CBTx_Erro", "15");
    Digita("TxtNum_Rod", "1000");
    Clica("BtnTreinar");
    auto* barra = Controle<QProgressBar>("ProgressBar");
    EXPECT_EQ(barra->maximum(), 1000);
    EXPECT_EQ(barra->value(), 2);
    EXPECT_EQ(barra->toolTip(), QString::fromUtf8("Taxa de Erro alcançada em 2 de 1000"));
}

TEST_F(Fluxo, ErroMedioComOSeparadorDaJanela) {
    CriaJanela('.');
    CriaRede("R", {3});
    DefineParametros(1, "0", "0,5", "Desativado", "1");
    AssociaDigitos(1);
    Clica("BtnTreinar");
    const QString erro = Caixa("TxtErroMed")->text();
    ASSERT_EQ(erro.count('.'), 1) << erro.toStdString();
    EXPECT_FALSE(erro.contains(',')) << erro.toStdString();
    EXPECT_EQ(erro.size() - erro.indexOf('.') - 1, 14) << erro.toStdString();
}

TEST_F(Fluxo, ZeroRodadasDeixaOErroEADicaEABarraVazia) {
    CriaRede("R", {3});
    DefineParametros(1, "0", "0,5", "Desativado", "2");
    AssociaDigitos(1);
    Clica("BtnTreinar");
    const QString erro = Caixa("TxtErroMed")->text();
    auto* barra = Controle<QProgressBar>("ProgressBar");
    ASSERT_EQ(barra->toolTip(), "2 de 2");
    const TPesosRede pesos = RedeAtual().MontaPesos().Pesos;
    Digita("TxtNum_Rod", "0");
    Clica("BtnTreinar");
    EXPECT_EQ(Caixa("TxtErroMed")->text(), erro);
    EXPECT_EQ(barra->toolTip(), "2 de 2");
    EXPECT_EQ(barra->value(), 0);
    EXPECT_EQ(RedeAtual().MontaPesos().Pesos, pesos);
    EXPECT_TRUE(Dialogos.Chamadas.empty());
}

}  // namespace
