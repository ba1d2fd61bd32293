/*
 * Builds the progress texts of a training run and passes its reports on to several observers.
 * Weights take three calls in order each round: QuerPesos records every observer's answer, then
 * RecebePesos and QuerEncerrar reach just those that said yes.
 */
#include "learning/ObservadorTreinamento.h"

#include "plataforma/TextoNumero.h"

std::string TextoErroMedio(const ProgressoTreinamento& progresso, char separador) {
    return FormataFixo(progresso.ErroMedio, 14, separador);
}

std::string DicaProgresso(const ProgressoTreinamento& progresso) {
    const std::string contagem =
        FormataInteiro(progresso.Rodada) + " de " + FormataInteiro(progresso.NumRodadas);
    // Tested first, so reaching the rate wins if both flags are set.
    if (progresso.TaxaAlcancada) return "Taxa de Erro alcançada em " + contagem;
    if (progresso.Interrompido) return "Interrompido em " + contagem;
    return contagem;
}

void ListaObservadores::IniciaTreinamento(int32_t numRodadas) {
    for (ObservadorTreinamento* observador : Observadores)
        observador->IniciaTreinamento(numRodadas);
}

void ListaObservadores::TerminaRodada(const ProgressoTreinamento& progresso) {
    for (ObservadorTreinamento* observador : Observadores) observador->TerminaRodada(progresso);
}

bool ListaObservadores::QuerPesos(int32_t rodada) {
    QueremPesos.resize(Observadores.size());
    bool algum = false;
    for (size_t i = 0; i < Observadores.size(); ++i) {
        QueremPesos[i] = Observadores[i]->QuerPesos(rodada);
        algum = algum || QueremPesos[i];
    }
    return algum;
}

void ListaObservadores::RecebePesos(int32_t rodada, const TPesosRede& pesos) {
    // The bounds check skips an observer added after the last QuerPesos, which has no recorded
    // answer yet.
    for (size_t i = 0; i < Observadores.size(); ++i)
        if (i < QueremPesos.size() && QueremPesos[i]) Observadores[i]->RecebePesos(rodada, pesos);
}

bool ListaObservadores::QuerEncerrar() {
    bool algum = false;
    // The call stands left of the ||, so one observer's yes does not keep the later ones from
    // being asked.
    for (size_t i = 0; i < Observadores.size(); ++i)
        if (i < QueremPesos.size() && QueremPesos[i])
            algum = Observadores[i]->QuerEncerrar() || algum;
    return algum;
}
