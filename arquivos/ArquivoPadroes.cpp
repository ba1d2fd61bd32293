/*
 * Reads a pattern file strictly in line order: identification, count, then for each pattern a name
 * line, an input label, the values and an output label. Name and label lines are read only to move
 * past them, their text not compared with anything here. LeEntradas advances the same reader by as
 * many lines as 20 values take, so the output label has to be the line right after them.
 */
#include "arquivos/ArquivoPadroes.h"

#include <limits>

#include "formatos/TiposArquivo.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

// The 20 inputs of pattern `i`: consecutive 2-character fields over as many lines as they
// take, four on each line as written, any number on a line changed by hand.
TEntrada LeEntradas(ArquivoEntrada& arquivo, int32_t i) {
    const std::string doPadrao = "do padrão " + FormataInteiro(i);
    TEntrada entrada{};
    int32_t k = 0;
    while (k < NosEntrada) {
        const std::string_view linha =
            arquivo.LeLinha("os valores de entrada " + FormataInteiro(k + 1) + " a 20 " + doPadrao);
        // An empty line adds no value and is passed over. Twenty values may come as five lines of
        // 8 characters or one of 40.
        for (std::size_t pos = 0; pos < linha.size(); pos += 2) {
            // Catches a 21st value on the same line as the 20th; once k is 20 the outer loop reads
            // no further line.
            if (k == NosEntrada)
                arquivo.RecusaLinha("o padrão " + FormataInteiro(i) +
                                    " tem mais de 20 valores de entrada");
            const std::string_view campo = linha.substr(pos, 2);
            // Only an odd length gets here: 7 characters give three values and an incomplete
            // fourth.
            if (campo.size() < 2)
                arquivo.RecusaLinha("a linha de valores de entrada " + doPadrao + " tem " +
                                    FormataInteiro(static_cast<int64_t>(linha.size())) +
                                    " caracteres e seu último valor está incompleto; cada valor "
                                    "ocupa dois caracteres, como +1 ou -1");
            try {
                // Not limited to +1 and -1: whatever integer LeInteiro accepts in two characters
                // is kept.
                entrada[k] = LeInteiro(campo);
            } catch (const ErroConversao&) {
                arquivo.Recusa("o valor de entrada " + FormataInteiro(k + 1) + " " + doPadrao +
                                   ", um inteiro de dois caracteres como +1 ou -1",
                               std::string(campo));
            }
            ++k;
        }
    }
    return entrada;
}

}  // namespace

DescricaoPadroes LePadroes(ArquivoEntrada arquivo) {
    arquivo.ConheceTipos(TiposDeArquivo, TipoPadroes);
    DescricaoPadroes padroes;
    padroes.Identificacao =
        arquivo.LeValor(RotulosPadroes::Identificacao, "a identificação do treinamento");
    // A count of 0 is accepted and leaves Entradas empty.
    padroes.NumPadroes = arquivo.LeValorInteiro(
        RotulosPadroes::NumPadroes, "o número de padrões, um inteiro de 0 ou mais", 0,
        std::numeric_limits<int32_t>::max(), &padroes.TextoNumPadroes);

    // No room is reserved from the count: a file that claims more than it holds ends early.
    for (int32_t i = 0; i < padroes.NumPadroes; ++i) {
        const std::string doPadrao = "do padrão " + FormataInteiro(i);
        arquivo.LeLinha("a identificação " + doPadrao);
        arquivo.LeLinha("a linha \"" + std::string(RotulosPadroes::Entrada.Texto) + "\" " +
                        doPadrao);
        padroes.Entradas.push_back(LeEntradas(arquivo, i));
        arquivo.LeLinha("a linha \"" + std::string(RotulosPadroes::Saida.Texto) + "\" " + doPadrao);
    }
    return padroes;
}
