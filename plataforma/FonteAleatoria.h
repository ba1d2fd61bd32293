#pragma once

#include <cstdint>
#include <random>

// The random source of one program state: the 32-bit Mersenne Twister, seeded once and then drawn
// in sequence for every weight vector. Each state owns its own, so runs on several threads never
// share one and a fixed seed gives the same weights whatever else runs beside it.
class FonteAleatoria {
  public:
    // Seeded from the clock and std::random_device, different on every start.
    FonteAleatoria();
    // Seeded from a fixed number, for tests and repeatable experiments.
    explicit FonteAleatoria(uint32_t semente);

    // The next real, uniform in [0, 1) with 32-bit resolution: one draw divided by 2^32.
    long double Proximo();

  private:
    std::mt19937 Gerador;  // the generator's whole state
};
