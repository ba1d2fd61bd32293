/*
 * Builds ready-to-train networks from two fixed workloads, repeatable because patterns and weights
 * each come from a constant seed. RedeDaCarga hands the topology to CriaRedeDeTeste, sets the
 * parameters, then fills slots 0 to 15.
 */
#include "apoio/Cargas.h"

#include <set>

#include "apoio/RedeDeTeste.h"
#include "plataforma/FonteAleatoria.h"

const Carga& CargaW1() {
    static const Carga carga{"W1", {10}, 0.9, 0.1, 2000};
    return carga;
}

const Carga& CargaW2() {
    static const Carga carga{"W2", {20, 20, 20, 20}, 0.5, 0.3, 500};
    return carga;
}

const std::vector<TEntrada>& PadroesDaCarga() {
    static const std::vector<TEntrada> padroes = [] {
        FonteAleatoria fonte(20261222);
        std::set<TEntrada> vistos;
        std::vector<TEntrada> lista;
        while (lista.size() < 16) {
            TEntrada entrada;
            for (int32_t& valor : entrada) valor = fonte.Proximo() < 0.5L ? -1 : 1;
            // A repeated drawing is dropped and drawn again, so the list ends with sixteen
            // distinct patterns, in draw order rather than set order.
            if (vistos.insert(entrada).second) lista.push_back(entrada);
        }
        return lista;
    }();
    return padroes;
}

Rede RedeDaCarga(const Carga& carga) {
    Rede rede = CriaRedeDeTeste(carga.Ocultas, 12345, carga.Nome);
    rede.DefineTreinamento(16, carga.NumRodadas, carga.Momento, carga.Aprendizado, 0.0);
    for (int32_t p = 0; p < 16; ++p) rede.AssociaPadrao(p, PadroesDaCarga()[p]);
    return rede;
}
