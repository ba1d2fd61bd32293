#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Verifica.h"
#include "arquivos/ArquivoTeste.h"
#include "learning/ConjuntoTeste.h"
#include "plataforma/Erros.h"

// Any bytes as a test-set file: refused with ErroArquivo, or read into at most
// MaximoDesenhosTeste drawings, each a digit 0 to 15 with cells +1 or -1, which the set takes
// as they are.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view conteudo(reinterpret_cast<const char*>(dados), tamanho);
    DescricaoTeste teste;
    try {
        teste = LeTeste(ArquivoEntrada("fuzz.Teste", conteudo));
    } catch (const ErroArquivo& erro) {
        VERIFICA(erro.NomeArquivo == "fuzz.Teste" && (erro.Linha >= 1 || ComecaComMarca(conteudo)));
        return 0;
    }
    VERIFICA(teste.Desenhos.size() <= static_cast<std::size_t>(MaximoDesenhosTeste));
    ConjuntoTeste conjunto;
    try {
        conjunto.Acrescenta(teste.Desenhos);
    } catch (const ErroPrecondicao&) {
        VERIFICA(false);
    }
    return 0;
}
