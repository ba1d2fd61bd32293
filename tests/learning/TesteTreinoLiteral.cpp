#include <gtest/gtest.h>

#include <cfenv>
#include <functional>

#include "apoio/Cargas.h"
#include "learning/TreinoLiteral.h"
#include "model/UnitClasseRede.h"

namespace {

struct Erros : ObservadorTreinamento {
    std::vector<long double> Medias;
    void IniciaTreinamento(int32_t) override {}
    void TerminaRodada(const ProgressoTreinamento& p) override { Medias.push_back(p.ErroMedio); }
};

// Trains the network of `carga` on `padroes`, in slot order, from its weights as `ajusta` leaves
// them, with the trainer and with the transcription computing e^x with the C library's expl
// itself; expects the same bits in every weight and every mean error. Both with the noise `ruido`.
void ComparaComALiteralComExpl(const Carga& carga,
                               const std::vector<TEntrada>& padroes = PadroesDaCarga(),
                               const std::function<void(TPesosRede&)>& ajusta = {},
                               const RuidoTreino& ruido = {}) {
    Rede rede = RedeDaCarga(carga);
    rede.DefineTreinamento(static_cast<int32_t>(padroes.size()), -1, -1, -1, -1);
    for (size_t p = 0; p < padroes.size(); ++p)
        rede.AssociaPadrao(static_cast<int32_t>(p), padroes[p]);
    PesosMontados montados = rede.MontaPesos();
    if (ajusta) {
        ajusta(montados.Pesos);
        rede.DevolvePesos(montados.Pesos);
    }
    const std::vector<long double> literal = TreinaLiteral(
        montados.NosPorCamada, montados.Pesos, padroes,
        {carga.Momento, carga.Aprendizado, 0.0, carga.NumRodadas, ExponencialDaBiblioteca}, ruido);
    Erros erros;
    PesosMontados treinados = rede.MontaPesos();
    rede.TreinamentoExistente().Treina(treinados.NumCamadas, treinados.NosPorCamada,
                                       treinados.Pesos, erros, nullptr, ruido);
    EXPECT_EQ(erros.Medias, literal) << carga.Nome << " with " << carga.Ocultas.size();
    EXPECT_EQ(treinados.Pesos, montados.Pesos) << carga.Nome;
}

// The trainer orders its loops for speed and computes e^x with its own routine; every weight and
// every mean error must still be, bit for bit, what the plain transcription of the algorithm
// computes with expl.
TEST(TreinoLiteral, TreinadorIgualAoUltimoBit) {
    for (Carga carga : {CargaW1(), CargaW2()}) {
        carga.NumRodadas = 40;
        for (const std::vector<int32_t>& ocultas :
             {carga.Ocultas, std::vector<int32_t>{7, 3}, std::vector<int32_t>{1, 9, 5}}) {
            carga.Ocultas = ocultas;
            ComparaComALiteralComExpl(carga);
        }
    }
}

// Under another rounding mode the routine would not give expl's bits: the run must see it once at
// its start and use expl.
TEST(TreinoLiteral, ForaDoArredondamentoAoMaisProximoIgualComExpl) {
    Carga carga = CargaW1();
    carga.NumRodadas = 20;
    for (const int modo : {FE_UPWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(modo), 0);
        ComparaComALiteralComExpl(carga);
        std::fesetround(FE_TONEAREST);
    }
}

// A hidden node driven far below zero gives outputs near 1E-348, which two doubles cannot hold:
// those layers must fall back to 80-bit values, and the bits must still agree.
TEST(TreinoLiteral, SaidasMinusculasContinuamIguaisAoUltimoBit) {
    Carga carga = CargaW2();
    carga.Ocultas = {3, 5};
    carga.NumRodadas = 30;
    TEntrada todasMarcadas, umaEmBranco;
    todasMarcadas.fill(1);
    umaEmBranco = todasMarcadas;
    umaEmBranco[19] = -1;
    ComparaComALiteralComExpl(carga, {todasMarcadas, umaEmBranco}, [](TPesosRede& pesos) {
        for (TArrayDouble& linha : pesos[0]) linha[0] = -40;   // net of node 1 of C1: -800, -720
        for (TArrayDouble& linha : pesos[1]) linha[2] = -300;  // node 3 of C2 also tiny
        // The weights leaving them start at 0, where a tiny change stays visible.
        for (long double& peso : pesos[1][0]) peso = 0;
        for (long double& peso : pesos[2][2]) peso = 0;
    });
}

// A hidden node near 1E-348 for one pattern and at 0.5 for the other, and no momentum: the
// changes of the weights around it leave double range on the first pattern, so that part of the
// update is redone in 80 bits, and come back on the second, so the weights return to pairs at the
// end of every round.
TEST(TreinoLiteral, MudancasQueSaemDaFaixaDosDoublesEVoltamContinuamIguais) {
    Carga carga = CargaW1();
    carga.Ocultas = {3};
    carga.Momento = 0;
    carga.NumRodadas = 30;
    TEntrada todasMarcadas, metadeEmBranco;
    todasMarcadas.fill(1);
    metadeEmBranco = todasMarcadas;
    for (int32_t k = 10; k < NosEntrada; ++k) metadeEmBranco[k] = -1;
    ComparaComALiteralComExpl(carga, {todasMarcadas, metadeEmBranco}, [](TPesosRede& pesos) {
        for (TArrayDouble& linha : pesos[0]) linha[0] = -20;  // net of node 1: -400, 0
    });
}

// With noise the trainer takes each presentation's flipped cells as it hands the next pattern to
// the fused forward pass, one presentation ahead of the transcription: both must still draw the
// same cells for the same presentation, and the noise must reach the run at all.
TEST(TreinoLiteral, ComRuidoTreinadorIgualAoUltimoBit) {
    for (Carga carga : {CargaW1(), CargaW2()}) {
        carga.NumRodadas = 30;
        for (const int32_t k : {1, 3, 20}) {
            SCOPED_TRACE(k);
            ComparaComALiteralComExpl(carga, PadroesDaCarga(), {}, {k, 11});
        }
    }
    Carga carga = CargaW1();
    carga.NumRodadas = 30;
    TPesosRede semRuido = RedeDaCarga(carga).MontaPesos().Pesos, comRuido = semRuido;
    const std::vector<TEntrada> padroes = PadroesDaCarga();
    const ParametrosLiteral parametros{carga.Momento, carga.Aprendizado, 0.0, carga.NumRodadas,
                                       nullptr};
    const TNosPorCamada nos = RedeDaCarga(carga).ObtemNosPorCamada();
    TreinaLiteral(nos, semRuido, padroes, parametros);
    TreinaLiteral(nos, comRuido, padroes, parametros, {1, 11});
    EXPECT_NE(semRuido, comRuido);
}

}  // namespace
