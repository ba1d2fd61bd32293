#pragma once

#include <cstdio>
#include <cstdlib>

// A property of the code under test that does not hold: reported and aborted, which libFuzzer
// records as a crash with the input that caused it.
#define VERIFICA(condicao)                                                              \
    do {                                                                                \
        if (!(condicao)) {                                                              \
            std::fprintf(stderr, "%s:%d: falhou: %s\n", __FILE__, __LINE__, #condicao); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)
