#include "learning/UnitClassePadrao.h"

#include "formatos/FormatoPadroes.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/TextoNumero.h"

Padrao::Padrao(std::string identificacao) : Identificacao(std::move(identificacao)) {}

void Padrao::Define(const TEntrada& entrada, std::string saida) {
    Entrada = entrada;
    Saida = std::move(saida);
}

void Padrao::ObtemDados(TEntrada& entrada, std::string& saida) const {
    entrada = Entrada;
    saida = Saida;
}

void Padrao::Grava(ArquivoSaida& saida) const {
    saida.EscreveLinha(RotulosPadroes::IdentificacaoPadrao, Identificacao);
    saida.EscreveLinha(RotulosPadroes::Entrada.Texto);
    for (int32_t r = 0; r < 5; ++r) {
        std::string linha;
        for (int32_t i = 4 * r; i < 4 * r + 4; ++i) {
            const int32_t valor = Entrada[i];
            // The reader cuts the lines into fields of two characters, so every value takes two:
            // "+1" and "-1" as drawn, and a sign before the other single digits ("+0", "+5").
            if (valor < -9 || valor > 99)
                saida.RecusaLinha("o valor de entrada " + FormataInteiro(valor) + " do padrão \"" +
                                  Identificacao + "\" não cabe em dois caracteres");
            linha += (valor >= 0 && valor <= 9 ? "+" : "") + FormataInteiro(valor);
        }
        saida.EscreveLinha(linha);
    }
    saida.EscreveLinha(RotulosPadroes::Saida, Saida);
}
