#include "lote/TestePadroes.h"

#include "learning/UnitClasseClassificacao.h"
#include "plataforma/Erros.h"

long double ResultadoTeste::TaxaAcerto() const {
    if (K == 0)
        return Padroes.empty() ? 0.0L : static_cast<long double>(PadroesCertos) / Padroes.size();
    return Variantes == 0 ? 0.0L : static_cast<long double>(VariantesCertas) / Variantes;
}

namespace {

// Reads `entrada` with the weights `pesos` as "Classificar" would: the decimal result, and its
// hexadecimal text in `hexa` when asked for.
int32_t Le(const TEntrada& entrada, const PesosMontados& pesos, const std::string& identificacao,
           std::string* hexa = nullptr) {
    Classificacao classificacao(identificacao);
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

}  // namespace

ResultadoTeste TestaPadroes(const Rede& rede, int32_t k) {
    if (k < 0 || k > NosEntrada)
        throw ErroPrecondicao("O número de células trocadas deve ser de 0 a 20.");
    const Treinamento* treinamento = rede.ObtemTreinamento();
    if (!treinamento) throw ErroPrecondicao("A rede não tem treinamento.");
    const PesosMontados pesos = rede.MontaPesos();
    const std::string& id = rede.ObtemIdentificacao();

    ResultadoTeste teste;
    teste.K = k;
    constexpr uint32_t Fim = uint32_t{1} << NosEntrada;
    for (int32_t p = 0; p < treinamento->ObtemNumPadroes(); ++p) {
        TEntrada entrada{};
        treinamento->ObtemPadrao(p, entrada);
        ResultadoPadrao padrao;
        padrao.Indice = p;
        padrao.Lido = Le(entrada, pesos, id, &padrao.Hexa);
        padrao.Certo = padrao.Lido == p;
        if (k > 0) {
            for (uint32_t mascara = (uint32_t{1} << k) - 1; mascara < Fim;
                 mascara = ProximaMascara(mascara)) {
                TEntrada variante = entrada;
                for (int32_t i = 0; i < NosEntrada; ++i)
                    if (mascara >> i & 1) variante[i] = variante[i] == 1 ? -1 : 1;
                ++padrao.Variantes;
                if (Le(variante, pesos, id) == p) ++padrao.VariantesCertas;
            }
        }
        teste.PadroesCertos += padrao.Certo;
        teste.Variantes += padrao.Variantes;
        teste.VariantesCertas += padrao.VariantesCertas;
        teste.Padroes.push_back(padrao);
    }
    return teste;
}
