#include "arquivos/ArquivoRede.h"

#include "formatos/TiposArquivo.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

std::string NomeDaCamada(int32_t t, int32_t H) {
    if (t == 0) return "C_ENT";
    if (t == H + 1) return "C_SAI";
    return "C" + FormataInteiro(t);
}

std::string DoNo(int32_t k, const std::string& camada) {
    return "do nó N" + FormataInteiro(k + 1) + " da camada " + camada;
}

// The `q` weights of a weights line, each followed by a blank (the last one may lack it, as
// after an editor that trims lines); text after the q-th weight is ignored.
TArrayDouble LePesos(ArquivoEntrada& arquivo, int32_t q, const std::string& doNo) {
    const std::string quantos = FormataInteiro(q);
    const std::string_view linha = arquivo.LeLinha("a linha dos " + quantos + " pesos " + doNo);
    TArrayDouble pesos(q);
    std::size_t pos = 0;
    for (int32_t j = 0; j < q; ++j) {
        const std::string esperado =
            "o peso " + FormataInteiro(j + 1) + " de " + quantos + " " + doNo + ", um número real";
        if (pos >= linha.size())
            arquivo.RecusaLinha("esperava-se " + esperado + "; a linha termina antes dele");
        const auto espaco = linha.find(' ', pos);
        const std::size_t fim = espaco == std::string_view::npos ? linha.size() : espaco;
        const std::string texto(linha.substr(pos, fim - pos));
        try {
            pesos[j] = LeReal(texto);
        } catch (const ErroConversao&) {
            arquivo.Recusa(esperado, texto);
        }
        pos = fim + 1;
    }
    return pesos;
}

// The node count on `linha` as LeValorInteiro will accept it for a hidden layer (for the output
// layer when `saida`), or 0 when it will be refused.
int32_t ContagemAceita(std::optional<std::string_view> linha, bool saida) {
    if (!linha || linha->size() <= RotulosRede::NumNos.Tamanho) return 0;
    try {
        const int32_t n = LeInteiro(linha->substr(RotulosRede::NumNos.Tamanho));
        if (saida ? n == NosSaida : n >= 1 && n <= MaximoNosOcultos) return n;
    } catch (const ErroConversao&) {
    }
    return 0;
}

}  // namespace

DescricaoRede LeRede(ArquivoEntrada arquivo) {
    arquivo.ConheceTipos(TiposDeArquivo, TipoRede);
    DescricaoRede rede;

    rede.Identificacao = arquivo.LeValor(RotulosRede::Identificacao, "a identificação da rede");
    if (rede.Identificacao.empty())
        arquivo.Recusa("a identificação da rede depois de \"" +
                           std::string(RotulosRede::Identificacao.Texto) + "\"",
                       "");
    // A stray CR would make the network impossible to save again.
    if (rede.Identificacao.find('\r') != std::string::npos)
        arquivo.RecusaLinha("a identificação da rede tem um caractere de retorno (CR)");
    const int32_t H = arquivo.LeValorInteiro(
        RotulosRede::NumCamadasOcultas,
        "o número de camadas ocultas, um inteiro de 1 a " + FormataInteiro(MaximoCamadasOcultas), 1,
        MaximoCamadasOcultas);
    rede.NumCamadasOcultas = H;
    rede.NosPorCamada.assign(H + 2, 0);
    rede.Pesos.resize(H + 1);

    for (int32_t t = 0; t <= H + 1; ++t) {
        const std::string camada = NomeDaCamada(t, H);
        arquivo.LeLinha("a identificação da camada " + camada);
        int32_t n;
        if (t == 0)
            n = arquivo.LeValorInteiro(
                RotulosRede::NumNos,
                "o número de nós da camada C_ENT, que é sempre " + FormataInteiro(NosEntrada),
                NosEntrada, NosEntrada);
        else if (t == H + 1)
            n = arquivo.LeValorInteiro(
                RotulosRede::NumNos,
                "o número de nós da camada C_SAI, que é sempre " + FormataInteiro(NosSaida),
                NosSaida, NosSaida);
        else
            n = arquivo.LeValorInteiro(RotulosRede::NumNos,
                                       "o número de nós da camada oculta " + camada +
                                           ", um inteiro de 1 a " +
                                           FormataInteiro(MaximoNosOcultos),
                                       1, MaximoNosOcultos);
        rede.NosPorCamada[t] = n;
        if (t == H + 1) {
            for (int32_t k = 0; k < n; ++k) arquivo.LeLinha("a identificação " + DoNo(k, camada));
            break;  // output nodes have no weights
        }

        // Each weight count must be the next layer's node count, written 4 n + 2 lines ahead.
        // When that line is unusable the file is refused there at the latest, so the counts are
        // then only kept within 1 to MaximoNosOcultos until it is reached.
        const std::string proxima = NomeDaCamada(t + 1, H);
        const int32_t nProxima = ContagemAceita(arquivo.EspiaLinha(4 * n + 2), t == H);
        for (int32_t k = 0; k < n; ++k) {
            const std::string doNo = DoNo(k, camada);
            arquivo.LeLinha("a identificação " + doNo);
            const int32_t q =
                nProxima > 0 ? arquivo.LeValorInteiro(RotulosRede::NumNosProxima,
                                                      "o número de nós da próxima camada " + doNo +
                                                          ", que é " + FormataInteiro(nProxima) +
                                                          " (os nós da camada " + proxima + ")",
                                                      nProxima, nProxima)
                             : arquivo.LeValorInteiro(RotulosRede::NumNosProxima,
                                                      "o número de nós da próxima camada " + doNo +
                                                          ", um inteiro de 1 a " +
                                                          FormataInteiro(MaximoNosOcultos),
                                                      1, MaximoNosOcultos);
            arquivo.LeLinha("o rótulo dos pesos " + doNo);
            rede.Pesos[t].push_back(LePesos(arquivo, q, doNo));
        }
    }
    return rede;
}
