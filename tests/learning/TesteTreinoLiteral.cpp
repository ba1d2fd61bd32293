#include <gtest/gtest.h>

#include "bench/Cargas.h"
#include "bench/TreinoLiteral.h"

namespace {

struct Erros : ObservadorTreinamento {
    std::vector<long double> Medias;
    void IniciaTreinamento(int32_t) override {}
    void TerminaRodada(const ProgressoTreinamento& p) override { Medias.push_back(p.ErroMedio); }
};

// The trainer orders its loops for speed; every weight and every mean error must still be,
// bit for bit, what the plain transcription of the algorithm computes.
TEST(TreinoLiteral, TreinadorIgualAoUltimoBit) {
    for (Carga carga : {CargaW1(), CargaW2()}) {
        carga.NumRodadas = 40;
        for (const std::vector<int32_t>& ocultas :
             {carga.Ocultas, std::vector<int32_t>{7, 3}, std::vector<int32_t>{1, 9, 5}}) {
            carga.Ocultas = ocultas;
            Rede rede = RedeDaCarga(carga);
            PesosMontados montados = rede.MontaPesos();
            const std::vector<long double> literal =
                TreinaLiteral(montados.NosPorCamada, montados.Pesos, PadroesDaCarga(),
                              {carga.Momento, carga.Aprendizado, 0.0, carga.NumRodadas});
            Erros erros;
            rede.Treina(erros, ',');
            EXPECT_EQ(erros.Medias, literal) << carga.Nome << " with " << ocultas.size();
            EXPECT_EQ(rede.MontaPesos().Pesos, montados.Pesos) << carga.Nome;
        }
    }
}

}  // namespace
