#pragma once

#include <cstdint>
#include <random>

// The random source of one program state: the 32-bit Mersenne Twister, seeded and then drawn in
// sequence for every weight vector. Each state owns its own, so runs on several threads never
// share one and a fixed seed gives the same weights whatever else runs beside it. Its seed is
// always known, so that any set of weights can be drawn again.
class FonteAleatoria {
  public:
    // Seeded with SorteiaSemente(), different on every start.
    FonteAleatoria();
    // Seeded from a fixed number, for tests and repeatable experiments.
    explicit FonteAleatoria(uint32_t semente);

    // A seed from std::random_device, from 0 to 2^31 - 1, the seeds lumivarta-lote --semente
    // takes.
    static uint32_t SorteiaSemente();
    // Starts the sequence again from `semente`, as a new source seeded with it would.
    void Semeia(uint32_t semente);
    // The seed the sequence started from.
    uint32_t ObtemSemente() const { return Semente; }

    // The next real, uniform in [0, 1) with 32-bit resolution: one draw divided by 2^32.
    long double Proximo();

  private:
    uint32_t Semente;      // the seed of the sequence
    std::mt19937 Gerador;  // the generator's whole state
};
