#include "plataforma/TextoNumero.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "plataforma/Erros.h"

namespace {

std::string ParaTexto(long double valor, std::chars_format formato, int precisao) {
    char buffer[128];
    const auto resultado = std::to_chars(buffer, buffer + sizeof buffer, valor, formato, precisao);
    return std::string(buffer, resultado.ptr);
}

void TrocaPonto(std::string& texto, char separador) {
    for (char& c : texto)
        if (c == '.') c = separador;
}

}  // namespace

std::string FormataFixo(long double valor, int decimais, char separador) {
    constexpr int MaximoSignificativos = 18;
    if (valor == 0) valor = 0;  // no "-" for a negative zero
    std::string texto;
    // The exponent of the value rounded to 18 significant digits decides whether the fixed form
    // would carry more than 18 of them.
    const std::string cientifico =
        ParaTexto(valor, std::chars_format::scientific, MaximoSignificativos - 1);
    const auto posE = cientifico.find('e');
    int expoente = 0;
    std::from_chars(cientifico.data() + posE + (cientifico[posE + 1] == '+' ? 2 : 1),
                    cientifico.data() + cientifico.size(), expoente);
    if (valor == 0 || expoente + 1 + decimais <= MaximoSignificativos) {
        texto = ParaTexto(valor, std::chars_format::fixed, decimais);
    } else {
        // Build the fixed form from the 18 rounded digits, zeros beyond them.
        std::string digitos;
        for (std::size_t i = 0; i < posE; ++i)
            if (cientifico[i] >= '0' && cientifico[i] <= '9') digitos += cientifico[i];
        const std::size_t inteiros = static_cast<std::size_t>(expoente) + 1;
        if (digitos.size() < inteiros + decimais) digitos.resize(inteiros + decimais, '0');
        texto = (valor < 0 ? "-" : "") + digitos.substr(0, inteiros);
        if (decimais > 0) texto += "." + digitos.substr(inteiros, decimais);
    }
    TrocaPonto(texto, separador);
    return texto;
}

std::string FormataInteiro(int64_t valor) {
    char buffer[24];
    const auto resultado = std::to_chars(buffer, buffer + sizeof buffer, valor);
    return std::string(buffer, resultado.ptr);
}

std::string FormataHexa(int64_t valor, int digitos) {
    char buffer[24];
    const bool negativo = valor < 0;
    const uint64_t magnitude = negativo ? 0 - static_cast<uint64_t>(valor) : valor;
    const auto resultado = std::to_chars(buffer, buffer + sizeof buffer, magnitude, 16);
    std::string texto(buffer, resultado.ptr);
    for (char& c : texto)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (static_cast<int>(texto.size()) < digitos) texto.insert(0, digitos - texto.size(), '0');
    return negativo ? "-" + texto : texto;
}
