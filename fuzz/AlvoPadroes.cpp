#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Verifica.h"
#include "arquivos/ArquivoPadroes.h"
#include "plataforma/Erros.h"

// Any bytes as a pattern file: refused with ErroArquivo, or read into exactly as many patterns
// as the header announces, each of 20 values that fit in two characters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view conteudo(reinterpret_cast<const char*>(dados), tamanho);
    DescricaoPadroes padroes;
    try {
        padroes = LePadroes(ArquivoEntrada("fuzz.Padrao", conteudo));
    } catch (const ErroArquivo& erro) {
        VERIFICA(erro.NomeArquivo == "fuzz.Padrao" &&
                 (erro.Linha >= 1 || ComecaComMarca(conteudo)));
        return 0;
    }
    VERIFICA(padroes.NumPadroes >= 0);
    VERIFICA(padroes.Entradas.size() == static_cast<std::size_t>(padroes.NumPadroes));
    for (const TEntrada& entrada : padroes.Entradas)
        for (const int32_t valor : entrada) VERIFICA(valor >= -9 && valor <= 99);
    return 0;
}
