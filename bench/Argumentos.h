#pragma once

#include <cstdint>
#include <exception>

#include "plataforma/TextoNumero.h"

// A positive count given on a benchmark's command line, or `padrao` when the text is missing, is
// not a whole number or is not positive.
inline int32_t LeContagem(const char* texto, int32_t padrao) {
    if (!texto) return padrao;
    try {
        const int32_t valor = LeInteiro(texto);
        return valor > 0 ? valor : padrao;
    } catch (const std::exception&) {
        return padrao;
    }
}
