/*
 * Runs one drawn character forward through a trained network and reads the four outputs as a
 * number. Each layer's outputs feed the next; the last layer's are kept as values and also cut at
 * 0.5 into binary digits, from which the decimal and hexadecimal forms are derived. The two
 * functions at the end format an output value for display.
 */
#include "learning/UnitClasseClassificacao.h"

#include "learning/Ativacao.h"
#include "learning/UnitClasseTreinamento.h"
#include "plataforma/TextoNumero.h"

Classificacao::Classificacao(std::string identificacao) : Identificacao(std::move(identificacao)) {}

void Classificacao::Classifica(const TEntrada& entrada, int32_t numCamadas,
                               const TNosPorCamada& nos, const TPesosRede& pesos) {
    const int32_t L = numCamadas;
    const FuncaoExponencial exponencial = EscolheExponencial();
    // Row t holds the outputs of layer t+1, which matrix t feeds.
    TMatrizDouble ativacoes(L - 1);
    for (int32_t t = 0; t + 1 < L; ++t) {
        ativacoes[t].assign(nos[t + 1], 0.0L);
    }
    Saidas.assign(nos[L - 1], 0.0L);

    // Matrix t from layer t to layer t+1: net = Σ from k = 0 of x(k) · W(t)[k][j].
    for (int32_t t = 0; t + 1 < L; ++t) {
        for (int32_t j = 0; j < nos[t + 1]; ++j) {
            long double net = 0;
            for (int32_t k = 0; k < nos[t]; ++k) {
                // Layer 0 is the drawing itself; for a later layer t the outputs stand in row t -
                // 1, filled by the previous pass of the outer loop.
                const long double x =
                    t == 0 ? static_cast<long double>(entrada[k]) : ativacoes[t - 1][k];
                net = net + x * pesos[t][k][j];
            }
            ativacoes[t][j] = Ativacao(net, exponencial);
            if (t == L - 2) {
                Saidas[j] = ativacoes[t][j];
                // An output of exactly 0.5 counts as 1. From an empty Binario, outputs 0.9, 0.2,
                // 0.5, 0.1 give "1010", hence Decimal 10 and Hexa "0A".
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
