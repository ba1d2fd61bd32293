#include "comandos/MapaPesos.h"

#include <cmath>

#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

MapaPesos MapeiaPesos(const Rede& rede) {
    if (!rede.EstaConectada()) throw ErroPrecondicao("A rede não está conectada.");
    MapaPesos mapa;
    mapa.Identificacao = rede.ObtemIdentificacao();
    mapa.Pesos = rede.MontaPesos();
    mapa.NosPorCamada = mapa.Pesos.NosPorCamada;
    const TPesosRede& W = mapa.Pesos.Pesos;
    mapa.Grades.resize(mapa.NosPorCamada[1]);
    for (int32_t k = 0; k < NosEntrada; ++k)
        for (int32_t j = 0; j < mapa.NosPorCamada[1]; ++j)
            mapa.Grades[j][k / ColunasGrade][k % ColunasGrade] = W[0][k][j];
    for (const TMatrizDouble& matriz : W) {
        long double escala = 0;
        for (const TArrayDouble& linha : matriz)
            for (const long double peso : linha) escala = std::max(escala, std::fabs(peso));
        mapa.Escalas.push_back(escala);
    }
    return mapa;
}

long double Intensidade(long double valor, long double escala) {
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

std::string DicaDoPeso(const MapaPesos& mapa, int32_t t, int32_t k, int32_t j, char separador) {
    return "De: " + NomeDoNo(mapa, t, k) + "\nPara: " + NomeDoNo(mapa, t + 1, j) +
           "\nPeso: " + FormataGeral(mapa.Pesos.Pesos[t][k][j], separador);
}

std::string TextoEscala(long double valor, char separador) {
    if (!(std::fabs(valor) > 0) || !std::isfinite(valor)) return FormataGeral(valor, separador);
    const long double passo = std::pow(10.0L, std::floor(std::log10(std::fabs(valor))) - 2);
    return FormataGeral(std::round(valor / passo) * passo, separador);
}

std::string TextoNosPorCamada(const TNosPorCamada& nos) {
    std::string texto;
    for (std::size_t t = 0; t < nos.size(); ++t)
        texto += (t > 0 ? "-" : "") + FormataInteiro(nos[t]);
    return texto;
}
