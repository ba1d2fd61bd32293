#include "learning/UnitClasseClassificacao.h"

#include "learning/Ativacao.h"
#include "learning/UnitClasseTreinamento.h"
#include "plataforma/TextoNumero.h"

Classificacao::Classificacao(std::string identificacao) : Identificacao(std::move(identificacao)) {}

void Classificacao::Classifica(const TEntrada& entrada, int32_t numCamadas,
                               const TNosPorCamada& nos, const TPesosRede& pesos) {
    const int32_t L = numCamadas;
    // Rows 0 to L-2 hold the activations of layers 1 to L-1.
    TMatrizDouble ativacoes(L - 1);
    for (int32_t i = 1; i < L; ++i) {
        ativacoes[i - 1].assign(nos[i], 0.0L);
    }
    Saidas.assign(nos[L - 1], 0.0L);

    for (int32_t i = 1; i < L; ++i) {
        for (int32_t j = 0; j < nos[i]; ++j) {
            long double net = 0;
            for (int32_t k = 0; k < nos[i - 1]; ++k) {
                const long double x =
                    i == 1 ? static_cast<long double>(entrada[k]) : ativacoes[i - 2][k];
                net = net + x * pesos[i - 1][k][j];
            }
            ativacoes[i - 1][j] = Ativacao(net);
            if (i == L - 1) {
                Saidas[j] = ativacoes[i - 1][j];
                Binario += Saidas[j] >= 0.5L ? "1" : "0";
            }
        }
    }
    Decimal = BinarioParaInteiro(Binario);
    Hexa = FormataHexa(Decimal, 2);
}

void Classificacao::ObtemResultado(std::string& binario, std::string& hexa, int32_t& decimal,
                                   TArrayDouble& saidas) const {
    binario = Binario;
    hexa = Hexa;
    decimal = Decimal;
    saidas = Saidas;
}

std::string LegendaSaida(int no, long double valor, char separador) {
    return "Nó " + FormataInteiro(no) + ": " + FormataFixo(valor, 3, separador);
}

std::string DicaSaida(long double valor, char separador) {
    return FormataFixo(valor, 14, separador);
}
