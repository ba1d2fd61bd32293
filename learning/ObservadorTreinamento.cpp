#include "learning/ObservadorTreinamento.h"

#include "plataforma/TextoNumero.h"

std::string TextoErroMedio(const ProgressoTreinamento& progresso, char separador) {
    return FormataFixo(progresso.ErroMedio, 14, separador);
}

std::string DicaProgresso(const ProgressoTreinamento& progresso) {
    const std::string contagem =
        FormataInteiro(progresso.Rodada) + " de " + FormataInteiro(progresso.NumRodadas);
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
