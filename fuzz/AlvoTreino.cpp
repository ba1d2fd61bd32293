#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Verifica.h"
#include "arquivos/ArquivoTreino.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

// The value of the list item at position `p` (tenths: 3 is "0,3", 10 is "1"), read as the reader
// reads a file's value.
double ValorDoItem(int32_t p) {
    return static_cast<double>(LeReal(FormataInteiro(p / 10) + "," + FormataInteiro(p % 10)));
}

}  // namespace

// Any bytes as a training-parameter file: refused with ErroArquivo, or read into finite values
// whose list positions, when there are any, lie inside the lists.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view conteudo(reinterpret_cast<const char*>(dados), tamanho);
    DescricaoTreino treino;
    try {
        treino = LeTreino(ArquivoEntrada("fuzz.Treino", conteudo));
    } catch (const ErroArquivo& erro) {
        VERIFICA(erro.NomeArquivo == "fuzz.Treino" &&
                 ((erro.Linha >= 1 && erro.Linha <= 6) || ComecaComMarca(conteudo)));
        return 0;
    }
    VERIFICA(std::isfinite(treino.Momento) && std::isfinite(treino.Aprendizado) &&
             std::isfinite(treino.TaxaErro));
    VERIFICA(treino.NumRodadas >= 0);
    if (const auto p = PosicaoDoMomento(treino.TextoMomento)) VERIFICA(*p >= 0 && *p <= 9);
    if (const auto p = PosicaoDoAprendizado(treino.TextoAprendizado)) VERIFICA(*p >= 0 && *p <= 10);
    if (const auto p = PosicaoDaTaxaErro(treino.TaxaErro)) VERIFICA(*p >= 0 && *p <= 5);
    // The position comes from the digits as written and the value from rounding them to a real,
    // so the value lies between the item of its position and the next one, both included:
    // "0,99999999999999999" is at position 9 and reads as 1.
    if (const auto p = PosicaoDoMomento(treino.TextoMomento))
        VERIFICA(ValorDoItem(*p) <= treino.Momento && treino.Momento <= ValorDoItem(*p + 1));
    if (const auto p = PosicaoDoAprendizado(treino.TextoAprendizado))
        VERIFICA(ValorDoItem(*p) <= treino.Aprendizado &&
                 treino.Aprendizado <= ValorDoItem(*p + 1));
    return 0;
}
