#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "Verifica.h"
#include "arquivos/ArquivoRede.h"
#include "comandos/RegrasComandos.h"
#include "plataforma/Erros.h"

// Any bytes as a network file: refused with ErroArquivo (any other exception escapes and is a
// crash), or read into a description that a network of its topology takes whole.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view conteudo(reinterpret_cast<const char*>(dados), tamanho);
    DescricaoRede descricao;
    try {
        descricao = LeRede(ArquivoEntrada("fuzz.Rede", conteudo));
    } catch (const ErroArquivo& erro) {
        VERIFICA(erro.NomeArquivo == "fuzz.Rede" && (erro.Linha >= 1 || ComecaComMarca(conteudo)));
        return 0;
    }
    const int32_t H = descricao.NumCamadasOcultas;
    VERIFICA(!descricao.Identificacao.empty() && H >= 1 && H <= 4);
    VERIFICA(static_cast<int32_t>(descricao.NosPorCamada.size()) == H + 2);
    VERIFICA(descricao.NosPorCamada.front() == NosEntrada &&
             descricao.NosPorCamada.back() == NosSaida);

    for (int32_t h = 1; h <= H; ++h)
        VERIFICA(descricao.NosPorCamada[h] >= 1 && descricao.NosPorCamada[h] <= 20);

    static const auto fonte = std::make_shared<FonteAleatoria>(1);
    const auto rede = CriaRedeDoArquivo(descricao, fonte);
    VERIFICA(rede->EstaConectada());
    VERIFICA(rede->MontaPesos().Pesos == descricao.Pesos);
    return 0;
}
