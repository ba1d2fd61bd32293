/*
 * Reads a labelled set drawing by drawing, adding each answer to a confusion matrix, whose row
 * sums and diagonal give the figures of one digit, and each error to a sum that becomes a mean
 * only at the end.
 */
#include "comandos/TesteConjunto.h"

int64_t ResultadoConjunto::DesenhosDo(int32_t d) const {
    int64_t desenhos = 0;
    for (const int64_t contagem : Matriz[d]) desenhos += contagem;
    return desenhos;
}

std::optional<ResultadoConjunto> TestaConjunto(const LeituraExata& leitura,
                                               std::span<const DesenhoTeste> desenhos,
                                               const AvancoTeste& avanco,
                                               const PedidoInterrupcao* pedido) {
    constexpr int64_t Relato = 1024;  // drawings between two reports
    ResultadoConjunto resultado;
    const auto total = static_cast<int64_t>(desenhos.size());
    long double soma = 0;
    for (const DesenhoTeste& desenho : desenhos) {
        const TSaidas saidas = leitura.Saidas(desenho.Entrada);
        const int32_t lido = LeituraExata::Digito(saidas);
        soma += LeituraExata::Erro(saidas, desenho.Digito);
        ++resultado.Matriz[desenho.Digito][lido];
        resultado.Certos += lido == desenho.Digito;
        ++resultado.Desenhos;
        // The second condition reports a last partial block: 2500 drawings report at 1024, 2048
        // and 2500. A stop seen even then discards the whole result.
        if (resultado.Desenhos % Relato == 0 || resultado.Desenhos == total) {
            if (avanco) avanco(resultado.Desenhos, total);
            if (pedido && pedido->FoiPedido()) return std::nullopt;
        }
    }
    if (total > 0) resultado.ErroMedio = soma / total;
    return resultado;
}
