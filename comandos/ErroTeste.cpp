#include "comandos/ErroTeste.h"

#include <algorithm>

#include "comandos/TesteConjunto.h"

int32_t IntervaloTeste(const TNosPorCamada& nos, int32_t numPadroes, int64_t numDesenhos,
                       int32_t numRodadas) {
    if (numRodadas < 1 || numDesenhos < 1) return 1;
    int64_t pesos = 0, ativados = 0;  // the weights, and the nodes past the input layer
    for (std::size_t t = 0; t + 1 < nos.size(); ++t) {
        pesos += int64_t{nos[t]} * nos[t + 1];
        ativados += nos[t + 1];
    }
    // In half nanoseconds of a 64-bit AMD EPYC core, measured from 20-1-4 to 20-20-20-20-20-4:
    // a presentation takes at least 4 per weight and 60 per node, a reading at most 120 and half
    // a nanosecond per weight and 45 per node (exact 80-bit arithmetic: the activations dominate),
    // and a measurement at most 4000 and 40 per weight besides its readings (the weights handed
    // out and split again for the reading).
    const int64_t apresentacao = 8 * pesos + 120 * ativados;
    const int64_t medida = numDesenhos * (240 + pesos + 90 * ativados) + 8000 + 80 * pesos;
    // The measurements that fit in a tenth of the run, the last round's included.
    const int64_t cabem = int64_t{numRodadas} * numPadroes * apresentacao / (10 * medida);
    if (cabem <= 1) return numRodadas;
    return static_cast<int32_t>((numRodadas + cabem - 2) / (cabem - 1));
}

ObservadorTeste::ObservadorTeste(std::shared_ptr<const ConjuntoTeste> conjunto, int32_t intervalo,
                                 std::optional<int32_t> paciencia,
                                 std::function<void(const PontoTeste&)> recebe)
    : Conjunto(std::move(conjunto)),
      Intervalo(std::max(intervalo, 1)),
      Paciencia(paciencia),
      Recebe(std::move(recebe)) {}

void ObservadorTeste::IniciaTreinamento(int32_t) {
    Pontos.clear();
    MelhoresPesos.clear();
    IndiceMelhor = 0;
    SemMelhora = false;
}

void ObservadorTeste::TerminaRodada(const ProgressoTreinamento& progresso) {
    UltimaRodada = progresso.TaxaAlcancada || progresso.Interrompido ||
                   progresso.Rodada >= progresso.NumRodadas;
}

bool ObservadorTeste::QuerPesos(int32_t rodada) { return UltimaRodada || rodada % Intervalo == 0; }

void ObservadorTeste::RecebePesos(int32_t rodada, const TPesosRede& pesos) {
    const ResultadoConjunto resultado =
        *TestaConjunto(LeituraExata(pesos), Conjunto->ObtemDesenhos());
    const PontoTeste ponto{rodada, static_cast<double>(resultado.ErroMedio),
                           static_cast<double>(resultado.Acerto())};
    Pontos.push_back(ponto);
    // A NaN is never lower, so a run that diverged keeps the round before it.
    if (Pontos.size() == 1 || ponto.Erro < Pontos[IndiceMelhor].Erro) {
        IndiceMelhor = Pontos.size() - 1;
        if (Paciencia) MelhoresPesos = pesos;
    }
    if (Recebe) Recebe(ponto);
    SemMelhora = Paciencia && !UltimaRodada && rodada - Pontos[IndiceMelhor].Rodada >= *Paciencia;
}

bool ObservadorTeste::QuerEncerrar() { return SemMelhora; }

std::optional<PontoTeste> ObservadorTeste::ObtemMelhor() const {
    if (Pontos.empty()) return std::nullopt;
    return Pontos[IndiceMelhor];
}
