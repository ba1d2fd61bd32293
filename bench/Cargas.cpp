/*
 * Builds the benchmark networks from two fixed workloads, calling Rede directly for each step:
 * layers, connection, parameters, patterns. Weights and patterns use separate sources with
 * constant seeds, so drawing one does not shift the other.
 */
#include "bench/Cargas.h"

#include <set>
#include <stdexcept>

#include "plataforma/TextoNumero.h"

const Carga& CargaW1() {
    static const Carga carga{"W1", {10}, 0.9, 0.1, 2000};
    return carga;
}

const Carga& CargaW2() {
    static const Carga carga{"W2", {20, 20, 20, 20}, 0.5, 0.3, 500};
    return carga;
}

const std::vector<TEntrada>& PadroesDaCarga() {
    // Filled on the first call and kept, so later calls draw nothing and the returned reference
    // stays valid.
    static const std::vector<TEntrada> padroes = [] {
        FonteAleatoria fonte(20261222);
        std::set<TEntrada> vistos;
        std::vector<TEntrada> lista;
        while (lista.size() < 16) {
            TEntrada entrada;
            for (int32_t& valor : entrada) valor = fonte.Proximo() < 0.5L ? -1 : 1;
            if (vistos.insert(entrada).second) lista.push_back(entrada);
        }
        return lista;
    }();
    return padroes;
}

Rede RedeDaCarga(const Carga& carga) {
    Rede rede(carga.Nome, std::make_shared<FonteAleatoria>(12345));
    const auto H = static_cast<int32_t>(carga.Ocultas.size());
    rede.DefineNumCamadasOcultas(carga.Nome, H);
    // Names count from 1 but positions from 0: W2 gets "C1" to "C4" at positions 0 to 3.
    for (int32_t i = 0; i < H; ++i) {
        rede.CriaCamadaOculta("C" + FormataInteiro(i + 1), i);
        rede.DefineNosCamadaOculta(carga.Ocultas[i], i);
    }
    rede.Conecta();
    rede.DefineTreinamento(16, carga.NumRodadas, carga.Momento, carga.Aprendizado, 0.0);
    for (int32_t p = 0; p < 16; ++p) rede.AssociaPadrao(p, PadroesDaCarga()[p]);
    return rede;
}
