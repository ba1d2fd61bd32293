#include "learning/ObservadorTreinamento.h"

#include "plataforma/TextoNumero.h"

std::string TextoErroMedio(const ProgressoTreinamento& progresso, char separador) {
    return FormataFixo(progresso.ErroMedio, 14, separador);
}

std::string DicaProgresso(const ProgressoTreinamento& progresso) {
    const std::string contagem =
        FormataInteiro(progresso.Rodada) + " de " + FormataInteiro(progresso.NumRodadas);
    return progresso.TaxaAlcancada ? "Taxa de Erro alcançada em " + contagem : contagem;
}

void ListaObservadores::IniciaTreinamento(int32_t numRodadas) {
    for (ObservadorTreinamento* observador : Observadores)
        observador->IniciaTreinamento(numRodadas);
}

void ListaObservadores::TerminaRodada(const ProgressoTreinamento& progresso) {
    for (ObservadorTreinamento* observador : Observadores) observador->TerminaRodada(progresso);
}
