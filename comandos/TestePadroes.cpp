#include "comandos/TestePadroes.h"

#include "learning/UnitClasseClassificacao.h"
#include "plataforma/Erros.h"
#include "plataforma/TabelaCsv.h"
#include "plataforma/TextoNumero.h"

long double ResultadoTeste::TaxaAcerto() const {
    if (K == 0)
        return Padroes.empty() ? 0.0L : static_cast<long double>(PadroesCertos) / Padroes.size();
    return Variantes == 0 ? 0.0L : static_cast<long double>(VariantesCertas) / Variantes;
}

AmostraTeste CopiaAmostra(const Rede& rede) {
    const Treinamento* treinamento = rede.ObtemTreinamento();
    if (!treinamento) throw ErroPrecondicao("A rede não tem treinamento.");
    AmostraTeste amostra;
    amostra.Pesos = rede.MontaPesos();
    amostra.Padroes.resize(treinamento->ObtemNumPadroes());
    for (int32_t p = 0; p < treinamento->ObtemNumPadroes(); ++p)
        treinamento->ObtemPadrao(p, amostra.Padroes[p]);
    return amostra;
}

int64_t NumVariantes(int32_t k) {
    if (k < 0 || k > NosEntrada) return 0;
    int64_t n = 1;
    for (int32_t i = 1; i <= k; ++i) n = n * (NosEntrada - k + i) / i;  // exact at every step
    return n;
}

namespace {

// Reads `entrada` with the weights `pesos` as "Classificar" would: the decimal result, and its
// hexadecimal text in `hexa` when asked for.
int32_t Le(const TEntrada& entrada, const PesosMontados& pesos, std::string* hexa = nullptr) {
    Classificacao classificacao{std::string()};
    classificacao.Classifica(entrada, pesos.NumCamadas, pesos.NosPorCamada, pesos.Pesos);
    std::string binario, textoHexa;
    int32_t decimal = 0;
    TArrayDouble saidas;
    classificacao.ObtemResultado(binario, textoHexa, decimal, saidas);
    if (hexa) *hexa = std::move(textoHexa);
    return decimal;
}

// The next set of as many cells as `mascara` holds, in increasing order of masks (Gosper's rule);
// past the last set of 20 cells it gives a mask of 2^20 or more.
uint32_t ProximaMascara(uint32_t mascara) {
    const uint32_t menor = mascara & (~mascara + 1);
    const uint32_t subida = mascara + menor;
    return subida | (((mascara ^ subida) >> 2) / menor);
}

// The pattern `entrada` of slot `p` and its variants with `k` cells flipped.
ResultadoPadrao TestaPadrao(const TEntrada& entrada, int32_t p, int32_t k,
                            const PesosMontados& pesos, MatrizConfusao& matriz) {
    ResultadoPadrao padrao;
    padrao.Indice = p;
    padrao.Lido = Le(entrada, pesos, &padrao.Hexa);
    padrao.Certo = padrao.Lido == p;
    if (k == 0) {
        ++matriz[p][padrao.Lido];
        return padrao;
    }
    constexpr uint32_t Fim = uint32_t{1} << NosEntrada;
    for (uint32_t mascara = (uint32_t{1} << k) - 1; mascara < Fim;
         mascara = ProximaMascara(mascara)) {
        TEntrada variante = entrada;
        for (int32_t i = 0; i < NosEntrada; ++i)
            if (mascara >> i & 1) variante[i] = -variante[i];
        const int32_t lido = Le(variante, pesos);
        ++padrao.Variantes;
        ++matriz[p][lido];
        if (lido == p) ++padrao.VariantesCertas;
    }
    return padrao;
}

void VerificaK(int32_t k) {
    if (k < 0 || k > NosEntrada)
        throw ErroPrecondicao("O número de células trocadas deve ser de 0 a 20.");
}

}  // namespace

std::optional<std::vector<ResultadoTeste>> TestaPadroes(const AmostraTeste& amostra,
                                                        std::span<const int32_t> ks,
                                                        const AvancoTeste& avanco,
                                                        const PedidoInterrupcao* pedido) {
    const auto numPadroes = static_cast<int64_t>(amostra.Padroes.size());
    int64_t total = 0;
    for (const int32_t k : ks) {
        VerificaK(k);
        total += numPadroes * (1 + (k > 0 ? NumVariantes(k) : 0));
    }
    std::vector<ResultadoTeste> testes;
    int64_t feitas = 0;
    for (const int32_t k : ks) {
        ResultadoTeste teste;
        teste.K = k;
        for (int32_t p = 0; p < numPadroes; ++p) {
            const ResultadoPadrao padrao =
                TestaPadrao(amostra.Padroes[p], p, k, amostra.Pesos, teste.Matriz);
            teste.PadroesCertos += padrao.Certo;
            teste.Variantes += padrao.Variantes;
            teste.VariantesCertas += padrao.VariantesCertas;
            teste.Padroes.push_back(padrao);
            feitas += 1 + padrao.Variantes;
            if (avanco) avanco(feitas, total);
            if (pedido && pedido->FoiPedido()) return std::nullopt;
        }
        testes.push_back(std::move(teste));
    }
    return testes;
}

ResultadoTeste TestaPadroes(const Rede& rede, int32_t k) {
    VerificaK(k);
    const int32_t ks[] = {k};
    return std::move(TestaPadroes(CopiaAmostra(rede), ks)->front());
}

std::string TextoPercentual(long double taxa, char separador) {
    return FormataFixo(100 * taxa, 1, separador) + "%";
}

namespace {

std::string Trocadas(int32_t k) {
    return FormataInteiro(k) + (k == 1 ? " célula trocada" : " células trocadas");
}

}  // namespace

void GravaCsvTestes(const std::string& nomeArquivo, std::span<const ResultadoTeste> testes,
                    char separador) {
    TabelaCsv arquivo(nomeArquivo, separador);
    std::vector<std::string> cabecalho = {"Padrão", "Lido", "Certo"};
    for (const ResultadoTeste& teste : testes) {
        cabecalho.push_back("Certas com " + Trocadas(teste.K));
        cabecalho.push_back("Variantes com " + Trocadas(teste.K));
        cabecalho.push_back("Acerto com " + Trocadas(teste.K) + " (%)");
    }
    arquivo.EscreveLinha(cabecalho);
    const std::size_t numPadroes = testes.empty() ? 0 : testes.front().Padroes.size();
    for (std::size_t p = 0; p < numPadroes; ++p) {
        const ResultadoPadrao& padrao = testes.front().Padroes[p];
        std::vector<std::string> linha = {FormataInteiro(padrao.Indice), padrao.Hexa,
                                          padrao.Certo ? "sim" : "não"};
        for (const ResultadoTeste& teste : testes) {
            const ResultadoPadrao& dele = teste.Padroes[p];
            const long double taxa =
                dele.Variantes == 0
                    ? 0.0L
                    : static_cast<long double>(dele.VariantesCertas) / dele.Variantes;
            linha.push_back(FormataInteiro(dele.VariantesCertas));
            linha.push_back(FormataInteiro(dele.Variantes));
            linha.push_back(FormataFixo(100 * taxa, 1, separador));
        }
        arquivo.EscreveLinha(linha);
    }
    for (const ResultadoTeste& teste : testes) {
        arquivo.EscreveLinha({});
        arquivo.EscreveLinha({"Matriz de confusão com " + Trocadas(teste.K) +
                              " (linha: dígito desenhado / coluna: dígito lido)"});
        std::vector<std::string> colunas = {"Desenhado"};
        for (int32_t l = 0; l < NumDigitos; ++l) colunas.push_back(FormataHexa(l, 1));
        arquivo.EscreveLinha(colunas);
        for (std::size_t d = 0; d < teste.Padroes.size(); ++d) {
            std::vector<std::string> linha = {FormataHexa(static_cast<int64_t>(d), 1)};
            for (const int64_t contagem : teste.Matriz[d])
                linha.push_back(FormataInteiro(contagem));
            arquivo.EscreveLinha(linha);
        }
    }
    arquivo.Salva();
}
