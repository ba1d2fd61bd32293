#include "plataforma/FonteAleatoria.h"

#include <chrono>

namespace {

std::mt19937 SementeNova() {
    std::random_device dispositivo;
    const auto relogio =
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq sementes{dispositivo(), dispositivo(), static_cast<uint32_t>(relogio),
                           static_cast<uint32_t>(relogio >> 32)};
    return std::mt19937(sementes);
}

}  // namespace

FonteAleatoria::FonteAleatoria() : Gerador(SementeNova()) {}

FonteAleatoria::FonteAleatoria(uint32_t semente) : Gerador(semente) {}

long double FonteAleatoria::Proximo() {
    // 2^-32 is exact, so every value k / 2^32 for k below 2^32 is exact in 80 bits and below 1.
    return static_cast<long double>(Gerador()) * 0x1p-32L;
}
