#include "plataforma/FonteAleatoria.h"

FonteAleatoria::FonteAleatoria() : FonteAleatoria(SorteiaSemente()) {}

FonteAleatoria::FonteAleatoria(uint32_t semente) : Semente(semente), Gerador(semente) {}

uint32_t FonteAleatoria::SorteiaSemente() {
    std::random_device dispositivo;
    return dispositivo() & 0x7FFFFFFFu;
}

void FonteAleatoria::Semeia(uint32_t semente) {
    Semente = semente;
    Gerador.seed(semente);
}

long double FonteAleatoria::Proximo() {
    // 2^-32 is exact, so every value k / 2^32 for k below 2^32 is exact in 80 bits and below 1.
    return static_cast<long double>(Gerador()) * 0x1p-32L;
}
