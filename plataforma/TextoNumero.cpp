#include "plataforma/TextoNumero.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "plataforma/Erros.h"

namespace {

std::string ParaTexto(long double valor, std::chars_format formato, int precisao) {
    // Room for the digits asked for, the sign, separator, exponent and, in fixed notation, the
    // integer digits of a value below 1E19 (the only ones formatted that way).
    std::string texto(static_cast<std::size_t>(precisao) + 48, '\0');
    const auto resultado =
        std::to_chars(texto.data(), texto.data() + texto.size(), valor, formato, precisao);
    texto.resize(static_cast<std::size_t>(resultado.ptr - texto.data()));
    return texto;
}

void TrocaPonto(std::string& texto, char separador) {
    for (char& c : texto)
        if (c == '.') c = separador;
}

// The decimal digits of a value rounded to `significativos` digits, trailing zeros dropped, and
// the power of ten of the first digit: 0.001234 gives ("1234", -3). The value must be finite.
struct Decimais {
    std::string Digitos;
    int Expoente = 0;
};

Decimais ArredondaSignificativos(long double magnitude, int significativos) {
    const std::string texto =
        ParaTexto(magnitude, std::chars_format::scientific, significativos - 1);
    Decimais decimais;
    const auto posE = texto.find('e');
    for (std::size_t i = 0; i < posE; ++i)
        if (texto[i] != '.') decimais.Digitos += texto[i];
    const char* inicio = texto.data() + posE + 1;
    if (*inicio == '+') ++inicio;
    std::from_chars(inicio, texto.data() + texto.size(), decimais.Expoente);
    while (decimais.Digitos.size() > 1 && decimais.Digitos.back() == '0')
        decimais.Digitos.pop_back();
    return decimais;
}

}  // namespace

std::string FormataFixo(long double valor, int decimais, char separador) {
    constexpr int MaximoSignificativos = 18;
    if (std::isnan(valor)) return "NAN";
    if (std::isinf(valor)) return valor < 0 ? "-INF" : "INF";
    if (decimais < 0) decimais = 0;
    if (valor == 0) valor = 0;  // no "-" for a negative zero
    // The exponent of the value rounded to 18 significant digits decides whether the fixed form
    // would carry more than 18 of them.
    const Decimais d = ArredondaSignificativos(std::fabs(valor), MaximoSignificativos);
    std::string texto;
    if (valor == 0 || d.Expoente + 1 + decimais <= MaximoSignificativos) {
        texto = ParaTexto(valor, std::chars_format::fixed, decimais);
    } else {
        // Build the fixed form from the 18 rounded digits, zeros beyond them.
        std::string digitos = d.Digitos;
        // A value below 1 has no integer digits: "0" and zeros lead its decimals.
        if (d.Expoente < 0) digitos.insert(0, static_cast<std::size_t>(-d.Expoente), '0');
        const std::size_t inteiros = d.Expoente < 0 ? 1 : static_cast<std::size_t>(d.Expoente) + 1;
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

std::string FormataGeral(long double valor, char separador) {
    constexpr int Significativos = 15;
    if (std::isnan(valor)) return "NAN";
    if (std::isinf(valor)) return valor < 0 ? "-INF" : "INF";
    if (valor == 0) return "0";
    const Decimais d = ArredondaSignificativos(std::fabs(valor), Significativos);
    const auto numDigitos = static_cast<int>(d.Digitos.size());
    std::string texto = valor < 0 ? "-" : "";
    // The exponent after rounding decides, so 9.999999999999999E14 is written 1E15.
    if (d.Expoente >= -4 && d.Expoente < Significativos) {
        if (d.Expoente < 0) {
            texto += '0';
            texto += separador;
            texto.append(-d.Expoente - 1, '0');
            texto += d.Digitos;
        } else if (numDigitos <= d.Expoente + 1) {
            texto += d.Digitos;
            texto.append(d.Expoente + 1 - numDigitos, '0');
        } else {
            texto += d.Digitos.substr(0, d.Expoente + 1);
            texto += separador;
            texto += d.Digitos.substr(d.Expoente + 1);
        }
    } else {
        texto += d.Digitos[0];
        if (numDigitos > 1) {
            texto += separador;
            texto += d.Digitos.substr(1);
        }
        texto += 'E';
        texto += FormataInteiro(d.Expoente);
    }
    return texto;
}

namespace {

bool EDigito(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void RecusaReal(std::string_view texto) {
    throw ErroConversao("\"" + std::string(texto) + "\" não é um número real válido.");
}

}  // namespace

DecimalEscrito LeDecimal(std::string_view texto) {
    std::size_t i = 0;
    const std::size_t n = texto.size();
    bool negativo = false;
    if (i < n && (texto[i] == '+' || texto[i] == '-')) negativo = texto[i++] == '-';
    std::string digitos;   // significant digits, leading zeros dropped
    int64_t expoente = 0;  // value = 0.<digitos> x 10^expoente
    bool algumDigito = false;
    for (; i < n && EDigito(texto[i]); ++i) {
        algumDigito = true;
        if (digitos.empty() && texto[i] == '0') continue;
        digitos += texto[i];
        ++expoente;
    }
    if (i < n && (texto[i] == ',' || texto[i] == '.')) {
        for (++i; i < n && EDigito(texto[i]); ++i) {
            algumDigito = true;
            if (digitos.empty() && texto[i] == '0') {
                --expoente;
                continue;
            }
            digitos += texto[i];
        }
    }
    if (!algumDigito) RecusaReal(texto);
    if (i < n && (texto[i] == 'E' || texto[i] == 'e')) {
        ++i;
        bool expNegativo = false;
        if (i < n && (texto[i] == '+' || texto[i] == '-')) expNegativo = texto[i++] == '-';
        if (i >= n || !EDigito(texto[i])) RecusaReal(texto);
        int64_t escrito = 0;
        for (; i < n && EDigito(texto[i]); ++i)
            escrito = std::min<int64_t>(escrito * 10 + (texto[i] - '0'), 1'000'000'000);
        expoente += expNegativo ? -escrito : escrito;
    }
    if (i != n) RecusaReal(texto);
    while (!digitos.empty() && digitos.back() == '0') digitos.pop_back();
    return {negativo, std::move(digitos), expoente};
}

long double LeReal(std::string_view texto) {
    // The text is read by LeDecimal and handed to from_chars in the normalised form
    // 0.<digits>e<exponent>: from_chars alone would take "inf", "nan", a lone "1e" and only the
    // period.
    const DecimalEscrito decimal = LeDecimal(texto);
    const bool negativo = decimal.Negativo;
    const std::string& digitos = decimal.Digitos;
    const int64_t expoente = decimal.Expoente;
    if (digitos.empty()) return negativo ? -0.0L : 0.0L;

    constexpr int64_t ExpoenteMaximo = std::numeric_limits<long double>::max_exponent10 + 1;
    constexpr int64_t ExpoenteMinimo = std::numeric_limits<long double>::min_exponent10 -
                                       std::numeric_limits<long double>::digits10 - 2;
    if (expoente > ExpoenteMaximo)
        throw ErroConversao("\"" + std::string(texto) + "\" é grande demais para um número real.");
    if (expoente < ExpoenteMinimo) return negativo ? -0.0L : 0.0L;

    const auto converte = [&](int64_t exp, long double& valor) {
        const std::string normal = "0." + digitos + "e" + FormataInteiro(exp);
        return std::from_chars(normal.data(), normal.data() + normal.size(), valor).ec;
    };
    long double valor = 0;
    std::errc erro = converte(expoente, valor);
    if (erro == std::errc::result_out_of_range && expoente < 0) {
        // Below the smallest normal value from_chars refuses; the value is scaled up and back.
        constexpr int64_t Escala = 1000;
        erro = converte(expoente + Escala, valor);
        valor *= 1e-1000L;
    }
    if (erro != std::errc()) {
        if (erro == std::errc::result_out_of_range)
            throw ErroConversao("\"" + std::string(texto) +
                                "\" é grande demais para um número real.");
        RecusaReal(texto);
    }
    return negativo ? -valor : valor;
}

int32_t LeInteiro(std::string_view texto) {
    std::size_t i = 0;
    bool negativo = false;
    if (!texto.empty() && (texto[0] == '+' || texto[0] == '-')) negativo = texto[i++] == '-';
    if (i >= texto.size())
        throw ErroConversao("\"" + std::string(texto) + "\" não é um número inteiro válido.");
    int64_t valor = 0;
    for (; i < texto.size(); ++i) {
        if (!EDigito(texto[i]))
            throw ErroConversao("\"" + std::string(texto) + "\" não é um número inteiro válido.");
        valor = std::min<int64_t>(valor * 10 + (texto[i] - '0'), int64_t{1} << 40);
    }
    if (negativo) valor = -valor;
    if (valor < std::numeric_limits<int32_t>::min() || valor > std::numeric_limits<int32_t>::max())
        throw ErroConversao("\"" + std::string(texto) +
                            "\" está fora do alcance de um número inteiro (de -2147483648 a "
                            "2147483647).");
    return static_cast<int32_t>(valor);
}

namespace {

// The languages whose every territory writes a decimal comma, as the C library's locale data
// gives them; used when the user's locale is not installed.
constexpr std::string_view LinguasComVirgula[] = {
    "ab", "agr", "an",  "ast", "ayc", "be", "bg",  "br", "bs",  "ca",  "ce", "crh", "cs", "csb",
    "cv", "da",  "dsb", "el",  "et",  "eu", "ff",  "fi", "fo",  "fur", "fy", "gl",  "hr", "hsb",
    "ht", "hu",  "ia",  "id",  "is",  "ka", "kab", "kk", "kl",  "ku",  "ky", "lb",  "li", "lij",
    "ln", "lt",  "lv",  "mg",  "mhr", "mk", "mn",  "nb", "nds", "nl",  "nn", "oc",  "os", "pap",
    "pl", "pt",  "quz", "ro",  "ru",  "rw", "sah", "sc", "se",  "sgs", "sk", "sl",  "sq", "sr",
    "sv", "szl", "tg",  "tr",  "tt",  "uk", "vi",  "wa", "wo"};
// The territories that write a comma where their language elsewhere writes a period.
constexpr std::string_view LocaisComVirgula[] = {
    "az_AZ", "de_AT", "de_BE", "de_DE", "de_IT", "de_LU", "en_DK", "es_AR",
    "es_BO", "es_CL", "es_CO", "es_CR", "es_CU", "es_EC", "es_ES", "es_PE",
    "es_PY", "es_UY", "es_VE", "fr_BE", "fr_CA", "fr_FR", "fr_LU", "it_IT"};

char SeparadorPorTabela(std::string_view nome) {
    const std::string_view local = nome.substr(0, nome.find_first_of(".@"));
    const std::string_view lingua = local.substr(0, local.find('_'));
    for (std::string_view l : LinguasComVirgula)
        if (l == lingua) return ',';
    for (std::string_view l : LocaisComVirgula)
        if (l == local) return ',';
    return '.';
}

}  // namespace

char SeparadorDoAmbiente() {
    const char* nome = nullptr;
    for (const char* variavel : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* valor = std::getenv(variavel);
        if (valor && *valor) {
            nome = valor;
            break;
        }
    }
    if (!nome) return '.';
    // The installed locale knows best; it is asked without touching the program's own locale.
    if (locale_t local = newlocale(LC_NUMERIC_MASK, nome, static_cast<locale_t>(0))) {
        const char* ponto = nl_langinfo_l(RADIXCHAR, local);
        const char separador = ponto && ponto[0] && !ponto[1] ? ponto[0] : '.';
        freelocale(local);
        return separador;
    }
    return SeparadorPorTabela(nome);
}
