/*
 * Measures how well a network still reads its stored patterns once some of their cells are
 * flipped, and writes the outcome as CSV. Weights and patterns are copied first, and the test
 * works on that copy alone. For each K, Testa gathers the masks of all patterns, then has
 * TestaPadrao read each pattern with its masked variants and adds the counts into one
 * ResultadoTeste. With K = 0 there are no variants and the patterns themselves are what is
 * counted, a split that the shares and both CSV writers depend on.
 */
#include "comandos/TestePadroes.h"

#include <algorithm>

#include "comandos/Variantes.h"
#include "plataforma/Erros.h"
#include "plataforma/TabelaCsv.h"
#include "plataforma/TextoNumero.h"

long double ResultadoTeste::TaxaAcerto() const {
    // Each base of the share can be empty, no patterns here or no variants below, and then the
    // share is 0 instead of a division by zero.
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
    // After step i, n is the binomial of 20 - k + i over i, a whole number, provided the product
    // comes before the division. For k = 3 it goes 18, then 18 * 19 / 2 = 171, then 171 * 20 / 3 =
    // 1140.
    for (int32_t i = 1; i <= k; ++i) n = n * (NosEntrada - k + i) / i;  // exact at every step
    return n;
}

long double ForcaDaLeitura(const TSaidas& saidas, int32_t digito) {
    long double forca = 1;
    // The first output is the highest bit. For digit 10 (1010), outputs 0.9, 0.2, 0.7 and 0.1
    // count as 0.9, 0.8, 0.7 and 0.9, so the strength is 0.7.
    for (int32_t j = 0; j < NosSaida; ++j) {
        const bool um = (digito >> (NosSaida - 1 - j)) & 1;
        forca = std::min(forca, um ? saidas[j] : 1 - saidas[j]);
    }
    return forca;
}

std::array<CelulaVirada, NosEntrada> ViraCadaCelula(const LeituraExata& leitura,
                                                    const TEntrada& entrada) {
    const TSaidas original = leitura.Saidas(entrada);
    const int32_t lido = LeituraExata::Digito(original);
    const long double forca = ForcaDaLeitura(original, lido);
    std::array<CelulaVirada, NosEntrada> celulas;
    for (int32_t c = 0; c < NosEntrada; ++c) {
        const TSaidas saidas = leitura.Saidas(AplicaMascara(entrada, MascaraCelulas{1} << c));
        // Both strengths are taken for the digit read before the flip, even when the flip makes
        // another digit: 0.9 before and 0.3 after give a fall of 0.6. A flip that strengthens the
        // reading gives a negative fall.
        celulas[c] = {c, LeituraExata::Digito(saidas), forca - ForcaDaLeitura(saidas, lido)};
    }
    return celulas;
}

int64_t ResultadoTeste::DesenhosLidos() const {
    return K == 0 ? static_cast<int64_t>(Padroes.size()) : Variantes;
}

int64_t ResultadoTeste::DesenhosCertos() const { return K == 0 ? PadroesCertos : VariantesCertas; }

namespace {

// The pattern `entrada` of slot `p` and its variants with the cells of each of `mascaras` flipped
// (none for K = 0), read with `leitura`.
ResultadoPadrao TestaPadrao(const TEntrada& entrada, int32_t p, int32_t k,
                            std::span<const MascaraCelulas> mascaras, const LeituraExata& leitura,
                            MatrizConfusao& matriz) {
    ResultadoPadrao padrao;
    padrao.Indice = p;
    padrao.Lido = LeituraExata::Digito(leitura.Saidas(entrada));
    padrao.Hexa = FormataHexa(padrao.Lido, 2);
    // Slot p stands for digit p, so the slot number is also the expected answer.
    padrao.Certo = padrao.Lido == p;
    if (k == 0) {
        // Only with K = 0 does the pattern itself enter the matrix; otherwise the row holds its
        // variants alone and sums to their number.
        ++matriz[p][padrao.Lido];
        return padrao;
    }
    for (const MascaraCelulas mascara : mascaras) {
        const int32_t lido = LeituraExata::Digito(leitura.Saidas(AplicaMascara(entrada, mascara)));
        ++padrao.Variantes;
        ++matriz[p][lido];
        if (lido == p) ++padrao.VariantesCertas;
    }
    // The comparison is with the digit read in the pattern, not with p, so a misread pattern has
    // decisive cells too. These extra readings enter neither the matrix nor the counts.
    if (k == 1)
        for (const CelulaVirada& celula : ViraCadaCelula(leitura, entrada))
            if (celula.Lido != padrao.Lido) padrao.Decisivas.push_back(celula);
    return padrao;
}

void VerificaK(int32_t k) {
    if (k < 0 || k > NosEntrada)
        throw ErroPrecondicao("O número de células trocadas deve ser de 0 a 20.");
}

// The test of each K of `ks`, the variants of each pattern those `escolhe(k)` gives for it.
template <typename Escolha>
std::optional<std::vector<ResultadoTeste>> Testa(const AmostraTeste& amostra,
                                                 std::span<const int32_t> ks, Escolha escolhe,
                                                 const AvancoTeste& avanco,
                                                 const PedidoInterrupcao* pedido) {
    const auto numPadroes = static_cast<int64_t>(amostra.Padroes.size());
    const LeituraExata leitura(amostra.Pesos);
    std::vector<std::vector<std::vector<MascaraCelulas>>> mascaras;  // (ks, patterns) per pattern
    int64_t total = 0;
    // The masks are chosen before anything is read, so the total is known at the first report and
    // a K out of range throws before any classification.
    for (const int32_t k : ks) {
        VerificaK(k);
        std::vector<std::vector<MascaraCelulas>>& doK = mascaras.emplace_back();
        for (int32_t p = 0; p < numPadroes; ++p) {
            doK.push_back(k > 0 ? escolhe(k) : std::vector<MascaraCelulas>{});
            // The 1 is the reading of the pattern itself: 16 patterns with K = 1 make 16 * (1 +
            // 20) = 336 classifications. The progress below adds the same terms, so it ends
            // exactly at the total.
            total += 1 + static_cast<int64_t>(doK.back().size());
        }
    }
    std::vector<ResultadoTeste> testes;
    int64_t feitas = 0;
    for (std::size_t i = 0; i < ks.size(); ++i) {
        ResultadoTeste teste;
        teste.K = ks[i];
        for (int32_t p = 0; p < numPadroes; ++p) {
            const ResultadoPadrao padrao =
                TestaPadrao(amostra.Padroes[p], p, ks[i], mascaras[i][p], leitura, teste.Matriz);
            // One pattern with fewer variants than exist marks the whole level. K = 0 must be left
            // out: its pattern has 0 variants while NumVariantes(0) is 1, which would pass for a
            // sample.
            teste.Amostrado =
                teste.Amostrado || (ks[i] > 0 && padrao.Variantes < NumVariantes(ks[i]));
            teste.PadroesCertos += padrao.Certo;
            teste.Variantes += padrao.Variantes;
            teste.VariantesCertas += padrao.VariantesCertas;
            teste.Padroes.push_back(padrao);
            feitas += 1 + padrao.Variantes;
            if (avanco) avanco(feitas, total);
            // A stop drops the levels already finished as well, and it still counts after the last
            // pattern.
            if (pedido && pedido->FoiPedido()) return std::nullopt;
        }
        testes.push_back(std::move(teste));
    }
    return testes;
}

}  // namespace

std::optional<std::vector<ResultadoTeste>> TestaPadroes(const AmostraTeste& amostra,
                                                        std::span<const int32_t> ks,
                                                        const AvancoTeste& avanco,
                                                        const PedidoInterrupcao* pedido) {
    // The middle K has the most variants, 184756 for K = 10, so with this limit EscolheVariantes
    // returns the full list for any K and draws nothing at random.
    return TestaNiveis(amostra, ks, NumVariantes(NosEntrada / 2), avanco, pedido);
}

std::optional<std::vector<ResultadoTeste>> TestaNiveis(const AmostraTeste& amostra,
                                                       std::span<const int32_t> ks,
                                                       int64_t amostras, const AvancoTeste& avanco,
                                                       const PedidoInterrupcao* pedido) {
    // Every level's source, seeded once for it: the patterns draw from it in slot order.
    std::vector<FonteAleatoria> fontes;
    // Indexed by K itself, hence one source for each value from 0 to 20, tested or not. Testa
    // checks K before it asks for variants, which keeps the index in range.
    for (int32_t k = 0; k <= NosEntrada; ++k) fontes.emplace_back(SementeAmostras + k);
    return Testa(
        amostra, ks,
        [&](int32_t k) {
            // K = 3 has 1140 variants and all are read even if `amostras` is 1000; K = 4 has 4845
            // and is cut to those 1000.
            const int64_t m = k <= MaximoKCompleto ? NumVariantes(k) : amostras;
            return EscolheVariantes(k, m, fontes[k]);
        },
        avanco, pedido);
}

ResultadoTeste TestaPadroes(const Rede& rede, int32_t k) {
    VerificaK(k);
    const int32_t ks[] = {k};
    // No stop can be requested here and there is one K, so the optional holds a value and its
    // vector exactly one test.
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
    // The first test supplies the rows and the readings of the unflipped patterns, which do not
    // depend on K. The tests must therefore come from the same patterns: each is indexed with the
    // same p below.
    const std::size_t numPadroes = testes.empty() ? 0 : testes.front().Padroes.size();
    for (std::size_t p = 0; p < numPadroes; ++p) {
        const ResultadoPadrao& padrao = testes.front().Padroes[p];
        std::vector<std::string> linha = {FormataInteiro(padrao.Indice), padrao.Hexa,
                                          padrao.Certo ? "sim" : "não"};
        for (const ResultadoTeste& teste : testes) {
            const ResultadoPadrao& dele = teste.Padroes[p];
            // A test with K = 0 has no variants, and its share is written as 0.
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
        // Rows stop at the stored patterns, while the columns cover all 16 digits, since a network
        // may read a digit that has no pattern.
        for (std::size_t d = 0; d < teste.Padroes.size(); ++d) {
            std::vector<std::string> linha = {FormataHexa(static_cast<int64_t>(d), 1)};
            for (const int64_t contagem : teste.Matriz[d])
                linha.push_back(FormataInteiro(contagem));
            arquivo.EscreveLinha(linha);
        }
    }
    arquivo.Salva();
}

void EscreveCsvNiveis(TabelaCsv& tabela, std::span<const NiveisRede> redes) {
    tabela.EscreveLinha({"Rede", "Células trocadas", "Desenhos lidos", "Lidos certo", "Acerto (%)",
                         "Desenhos por padrão", "Semente da amostra"});
    const char separador = tabela.ObtemSeparadorDecimal();
    for (const NiveisRede& rede : redes)
        for (const ResultadoTeste& teste : rede.Niveis) {
            // Each pattern of a level has the same number of drawings, so the division below is
            // exact: 16000 drawings of 16 patterns give 1000. With K = 0 it gives 1.
            const auto padroes = static_cast<int64_t>(teste.Padroes.size());
            tabela.EscreveLinha(
                {rede.Rotulo, FormataInteiro(teste.K), FormataInteiro(teste.DesenhosLidos()),
                 FormataInteiro(teste.DesenhosCertos()),
                 FormataFixo(100 * teste.TaxaAcerto(), 1, separador),
                 FormataInteiro(padroes == 0 ? 0 : teste.DesenhosLidos() / padroes),
                 teste.Amostrado ? FormataInteiro(SementeAmostras + teste.K) : std::string()});
        }
}
