#include "learning/MarcasEixo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "plataforma/TextoNumero.h"

namespace {

// The multiples of `passo` within [minimo, maximo], as indices: from `primeiro` to `ultimo`.
struct Multiplos {
    double Primeiro = 0, Ultimo = 0;
    double Quantos() const { return Ultimo - Primeiro + 1; }
};

Multiplos MultiplosEm(double minimo, double maximo, double passo) {
    // A tick a hair past an end, from the rounding of the range, still counts as on it.
    const double folga = 1e-9;
    return {std::ceil(minimo / passo - folga), std::floor(maximo / passo + folga)};
}

}  // namespace

std::vector<MarcaEixo> MarcasLineares(double minimo, double maximo, int maximoMarcas,
                                      double passoMinimo, char separador) {
    std::vector<MarcaEixo> marcas;
    if (!std::isfinite(minimo) || !std::isfinite(maximo) || !(maximo > minimo)) return marcas;
    maximoMarcas = std::max(maximoMarcas, 2);
    // From a power of ten below the mean gap between as many ticks, up by 1, 2, 5 steps.
    int expoente = static_cast<int>(std::floor(std::log10((maximo - minimo) / maximoMarcas))) - 1;
    double passo = 0;
    int mantissa = 1;
    for (; passo == 0; ++expoente) {
        for (const int m : {1, 2, 5}) {
            const double candidato = m * std::pow(10.0, expoente);
            if (candidato >= passoMinimo &&
                MultiplosEm(minimo, maximo, candidato).Quantos() <= maximoMarcas) {
                passo = candidato;
                mantissa = m;
                break;
            }
        }
    }
    --expoente;
    const int decimais = std::max(0, -expoente);
    const Multiplos multiplos = MultiplosEm(minimo, maximo, passo);
    for (double i = multiplos.Primeiro; i <= multiplos.Ultimo; ++i) {
        // A multiple of the mantissa divided by an exact power of ten is the nearest double to
        // the tick (0.3, not 0.30000000000000004).
        const double valor = expoente < 0 ? i * mantissa / std::pow(10.0, -expoente)
                                          : i * mantissa * std::pow(10.0, expoente);
        marcas.push_back({valor, FormataFixo(valor, decimais, separador)});
    }
    return marcas;
}

std::string TextoPotenciaDeDez(int expoente) {
    if (expoente == 0) return "1";
    if (expoente == 1) return "10";
    static const char* const Sobrescritos[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string texto = "10";
    if (expoente < 0) texto += "⁻";
    const std::string digitos = FormataInteiro(std::abs(static_cast<int64_t>(expoente)));
    for (const char d : digitos) texto += Sobrescritos[d - '0'];
    return texto;
}

std::vector<MarcaEixo> MarcasLogaritmicas(double minimoExpoente, double maximoExpoente,
                                          int maximoMarcas, char separador) {
    std::vector<MarcaEixo> marcas;
    if (!std::isfinite(minimoExpoente) || !std::isfinite(maximoExpoente) ||
        !(maximoExpoente > minimoExpoente))
        return marcas;
    maximoMarcas = std::max(maximoMarcas, 2);
    const Multiplos potencias = MultiplosEm(minimoExpoente, maximoExpoente, 1);
    if (potencias.Quantos() < 2) {
        const double minimo = std::pow(10.0, minimoExpoente);
        const double maximo = std::pow(10.0, maximoExpoente);
        for (MarcaEixo& marca : MarcasLineares(minimo, maximo, maximoMarcas, 0, separador)) {
            if (marca.Valor <= 0) continue;
            marca.Valor = std::log10(marca.Valor);
            marcas.push_back(std::move(marca));
        }
        return marcas;
    }
    // Every decade, or every 2nd, 3rd, 5th, 10th, 20th ... of them.
    // A double spans about 630 decades, so the last leap always leaves at most two.
    static const int Saltos[] = {1, 2, 3, 5, 10, 20, 50, 100, 200, 500};
    int salto = 1;
    for (const int candidato : Saltos) {
        salto = candidato;
        if (MultiplosEm(minimoExpoente, maximoExpoente, salto).Quantos() <= maximoMarcas) break;
    }
    const Multiplos multiplos = MultiplosEm(minimoExpoente, maximoExpoente, salto);
    for (double i = multiplos.Primeiro; i <= multiplos.Ultimo; ++i) {
        const int expoente = static_cast<int>(i) * salto;
        marcas.push_back({static_cast<double>(expoente), TextoPotenciaDeDez(expoente)});
    }
    return marcas;
}

std::string TextoLeitura(double valor, char separador) {
    if (valor == 0 || !std::isfinite(valor)) return FormataGeral(valor, separador);
    const int expoente = static_cast<int>(std::floor(std::log10(std::fabs(valor))));
    // Scaled by an exact power of ten, so that the rounded digits are the value's own.
    const double escala = std::pow(10.0, std::abs(3 - expoente));
    const double arredondado = 3 - expoente >= 0 ? std::round(valor * escala) / escala
                                                 : std::round(valor / escala) * escala;
    return FormataGeral(arredondado, separador);
}
