/*
 * Checks that the weights have the shape the view draws, then regroups the first matrix into one
 * grid per hidden node and takes the largest magnitudes as scales. The other functions turn the
 * map's indices and values into drawing strengths and text.
 */
#include "comandos/MapaPesos.h"

#include <algorithm>
#include <cmath>

#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

MapaPesos MapeiaPesos(const Rede& rede) {
    if (!rede.EstaConectada()) throw ErroPrecondicao("A rede não está conectada.");
    return MapeiaPesos(rede.ObtemIdentificacao(), rede.MontaPesos());
}

MapaPesos MapeiaPesos(std::string identificacao, PesosMontados pesos) {
    const TNosPorCamada& n = pesos.NosPorCamada;
    const TPesosRede& W = pesos.Pesos;
    bool forma = n.size() >= 3 && n.front() == NosEntrada && n.back() == NosSaida &&
                 W.size() + 1 == n.size();
    // The layer count is settled first and a failure ends the loop, so n[t + 1] stays in range.
    // Requiring a node in each layer also gives max_element below something to find.
    for (std::size_t t = 0; forma && t < W.size(); ++t) {
        forma = n[t + 1] >= 1 && W[t].size() == static_cast<std::size_t>(n[t]);
        for (const TArrayDouble& linha : W[t])
            forma = forma && linha.size() == static_cast<std::size_t>(n[t + 1]);
    }
    if (!forma) throw ErroPrecondicao("Os pesos não são de uma rede de 20 entradas e 4 saídas.");
    MapaPesos mapa;
    mapa.Identificacao = std::move(identificacao);
    mapa.NosPorCamada = n;
    mapa.Grades.resize(n[1]);
    for (int32_t k = 0; k < NosEntrada; ++k)
        for (int32_t j = 0; j < n[1]; ++j)
            mapa.Grades[j][k / ColunasGrade][k % ColunasGrade] = W[0][k][j];
    // A NaN weight never replaces the maximum, because std::max keeps its first argument when the
    // comparison fails.
    for (std::size_t t = 0; t < W.size(); ++t) {
        std::vector<long double> nos(n[t + 1], 0.0L);
        for (const TArrayDouble& linha : W[t])
            for (std::size_t j = 0; j < linha.size(); ++j)
                nos[j] = std::max(nos[j], std::fabs(linha[j]));
        mapa.Escalas.push_back(*std::max_element(nos.begin(), nos.end()));
        mapa.EscalasNos.push_back(std::move(nos));
    }
    // Moved last: n and W refer into pesos and are read until here.
    mapa.Pesos = std::move(pesos);
    return mapa;
}

long double Intensidade(long double valor, long double escala) {
    // Written as a negation so that a NaN scale gives 0 too, as does a matrix of zeros.
    if (!(escala > 0)) return 0;
    return std::min(1.0L, std::fabs(valor) / escala);
}

std::string NomeDoNo(const MapaPesos& mapa, int32_t t, int32_t k) {
    const auto ultima = static_cast<int32_t>(mapa.NosPorCamada.size()) - 1;
    if (t == 0)
        return "Entrada " + FormataInteiro(k + 1) + " (linha " +
               FormataInteiro(k / ColunasGrade + 1) + ", coluna " +
               FormataInteiro(k % ColunasGrade + 1) + ")";
    if (t == ultima)
        return "Nó " + FormataInteiro(k + 1) + " (bit " + FormataInteiro(NosSaida - 1 - k) + ")";
    return "C" + FormataInteiro(t) + " N" + FormataInteiro(k + 1);
}

// t is a matrix index, so it must stay below the last layer; no index is checked.
std::string DicaDoPeso(const MapaPesos& mapa, int32_t t, int32_t k, int32_t j, char separador) {
    return "De: " + NomeDoNo(mapa, t, k) + "\nPara: " + NomeDoNo(mapa, t + 1, j) +
           "\nPeso: " + FormataGeral(mapa.Pesos.Pesos[t][k][j], separador);
}

std::string TextoEscala(long double valor, char separador) {
    if (!(std::fabs(valor) > 0) || !std::isfinite(valor)) return FormataGeral(valor, separador);
    // For 5.8349 the exponent is 0 and the step 0.01, so 583.49 steps round to 583, giving 5.83.
    const long double passo = std::pow(10.0L, std::floor(std::log10(std::fabs(valor))) - 2);
    return FormataGeral(std::round(valor / passo) * passo, separador);
}

std::string TextoNosPorCamada(const TNosPorCamada& nos) {
    std::string texto;
    for (std::size_t t = 0; t < nos.size(); ++t)
        texto += (t > 0 ? "-" : "") + FormataInteiro(nos[t]);
    return texto;
}
