#pragma once

#include <cstdint>
#include <vector>

#include "learning/ObservadorTreinamento.h"

// An observer of a training run that does nothing, where a run needs one.
struct SemProgresso : ObservadorTreinamento {
    void IniciaTreinamento(int32_t) override {}
    void TerminaRodada(const ProgressoTreinamento&) override {}
};

// Keeps what training runs report: the rounds the last one was asked for, and every round of
// every run in order.
struct RegistroTreino : ObservadorTreinamento {
    void IniciaTreinamento(int32_t numRodadas) override { Maximo = numRodadas; }
    void TerminaRodada(const ProgressoTreinamento& progresso) override {
        Rodadas.push_back(progresso);
    }

    int32_t Maximo = -1;  // -1 until a run starts
    std::vector<ProgressoTreinamento> Rodadas;
};
