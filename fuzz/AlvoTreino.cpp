#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Verifica.h"
#include "arquivos/ArquivoTreino.h"
#include "plataforma/Erros.h"

// Any bytes as a training-parameter file: refused with ErroArquivo, or read into finite values
// whose list positions, when there are any, lie inside the lists.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view conteudo(reinterpret_cast<const char*>(dados), tamanho);
    DescricaoTreino treino;
    try {
        treino = LeTreino(ArquivoEntrada("fuzz.Treino", conteudo));
    } catch (const ErroArquivo& erro) {
        VERIFICA(erro.NomeArquivo == "fuzz.Treino" && erro.Linha >= 1 && erro.Linha <= 6);
        return 0;
    }
    VERIFICA(std::isfinite(treino.Momento) && std::isfinite(treino.Aprendizado) &&
             std::isfinite(treino.TaxaErro));
    VERIFICA(treino.NumRodadas >= 0);
    if (const auto p = PosicaoDoMomento(treino.TextoMomento)) VERIFICA(*p >= 0 && *p <= 9);
    if (const auto p = PosicaoDoAprendizado(treino.TextoAprendizado)) VERIFICA(*p >= 0 && *p <= 10);
    if (const auto p = PosicaoDaTaxaErro(treino.TaxaErro)) VERIFICA(*p >= 0 && *p <= 5);
    // A position is given only for a value inside the list's range.
    if (PosicaoDoMomento(treino.TextoMomento)) VERIFICA(treino.Momento >= 0 && treino.Momento < 1);
    return 0;
}
