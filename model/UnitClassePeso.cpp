/*
 * Holds the weights leaving one node and moves them between the node, the matrix rows used in
 * training and classification, and the text of a network file.
 */
#include "model/UnitClassePeso.h"

#include <algorithm>
#include <cmath>

#include "formatos/FormatoRede.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/FonteAleatoria.h"
#include "plataforma/TextoNumero.h"

Peso::Peso(int32_t quantidade, FonteAleatoria& fonte)
    : Quantidade(quantidade), Valores(quantidade) {
    for (long double& valor : Valores) valor = fonte.Proximo();
}

Peso::Peso(int32_t quantidade) : Quantidade(quantidade), Valores(quantidade, 0.0L) {}

void Peso::AtribuiValores(const TArrayDouble& valores) {
    // A source longer than Quantidade is accepted and its tail ignored, which matches the row
    // check in Rede::DevolvePesos.
    std::copy_n(valores.begin(), Quantidade, Valores.begin());
}

void Peso::CopiaValores(TArrayDouble& linha) const {
    std::copy_n(Valores.begin(), Quantidade, linha.begin());
}

void Peso::Grava(ArquivoSaida& saida, char separador) const {
    saida.EscreveLinha(RotulosRede::NumNosProxima, FormataInteiro(Quantidade));
    saida.EscreveLinha(RotulosRede::Pesos.Texto);
    std::string linha;
    for (const long double valor : Valores) {
        // "NAN" or "INF" could not be read back: a network that diverged is not saved.
        if (!std::isfinite(valor))
            saida.RecusaLinha("um peso da rede não é um número finito (o treinamento divergiu)");
        linha += FormataGeral(valor, separador);
        // The space follows the last weight too, so three weights give three spaces and the line
        // ends in one.
        linha += ' ';
    }
    saida.EscreveLinha(linha);
}
