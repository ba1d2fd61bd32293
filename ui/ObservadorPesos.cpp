/*
 * Passes weight copies from the run's thread to the window's. After TerminaRodada has noted
 * whether the round is the last, QuerPesos decides on a copy, RecebePesos stores it over any
 * untaken one, and Toma empties the slot.
 */
#include "ui/ObservadorPesos.h"

#include <utility>

std::optional<AmostraExecucao> ObservadorPesos::Toma() {
    std::optional<AmostraExecucao> amostra;
    const std::lock_guard trava(Trava);
    std::swap(amostra, Pronta);
    return amostra;
}

void ObservadorPesos::IniciaTreinamento(int32_t numRodadas) {
    NumRodadas = numRodadas;
    Ultima = false;
    const std::lock_guard trava(Trava);
    ++Execucoes;
}

void ObservadorPesos::TerminaRodada(const ProgressoTreinamento& progresso) {
    Ultima = progresso.Rodada >= progresso.NumRodadas || progresso.TaxaAlcancada ||
             progresso.Interrompido;
}

bool ObservadorPesos::QuerPesos(int32_t) {
    if (!Seguindo.load(std::memory_order_relaxed)) return false;
    // A last round leaves a pending request in place; otherwise the exchange consumes it.
    return Ultima || (Pedido.load(std::memory_order_relaxed) && Pedido.exchange(false));
}

void ObservadorPesos::RecebePesos(int32_t rodada, const TPesosRede& pesos) {
    PesosMontados montados;
    montados.NumCamadas = static_cast<int32_t>(pesos.size()) + 1;
    // The first matrix's row count is the input layer, each row length the next layer: 20x6 and
    // 6x4 give 20, 6, 4.
    montados.NosPorCamada.push_back(static_cast<int32_t>(pesos.front().size()));
    for (const TMatrizDouble& matriz : pesos)
        montados.NosPorCamada.push_back(static_cast<int32_t>(matriz.front().size()));
    montados.Pesos = pesos;
    const std::lock_guard trava(Trava);
    Pronta = AmostraExecucao{Execucoes, rodada, NumRodadas, std::move(montados)};
}
