#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

// A property of the code under test that does not hold: reported and aborted, which libFuzzer
// records as a crash with the input that caused it.
#define VERIFICA(condicao)                                                              \
    do {                                                                                \
        if (!(condicao)) {                                                              \
            std::fprintf(stderr, "%s:%d: falhou: %s\n", __FILE__, __LINE__, #condicao); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)

// Whether the bytes begin with a mark of UTF-16 or UTF-8: the only files a reader refuses whole
// (line 0) once it has them in memory.
inline bool ComecaComMarca(std::string_view conteudo) {
    return conteudo.starts_with("\xFF\xFE") || conteudo.starts_with("\xFE\xFF") ||
           conteudo.starts_with("\xEF\xBB\xBF");
}
