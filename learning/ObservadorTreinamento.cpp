#include "learning/ObservadorTreinamento.h"

#include "plataforma/TextoNumero.h"

std::string ProgressoTreinamento::TextoErroMedio() const {
    return FormataFixo(ErroMedio, 14, Separador);
}

std::string ProgressoTreinamento::Dica() const {
    const std::string contagem = FormataInteiro(Rodada) + " de " + FormataInteiro(NumRodadas);
    return TaxaAlcancada ? "Taxa de Erro alcançada em " + contagem : contagem;
}
