#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "learning/LeituraExata.h"
#include "learning/ObservadorTreinamento.h"
#include "model/UnitClasseRede.h"

class TabelaCsv;

// The digits four outputs can spell, 0 to 15.
constexpr int32_t NumDigitos = 1 << NosSaida;

// (16, 16): element [d][l] counts the drawings of digit d that the network reads as digit l.
using MatrizConfusao = std::array<std::array<int64_t, NumDigitos>, NumDigitos>;

// What the single flip of one cell of a pattern does to what the network reads.
struct CelulaVirada {
    int32_t Celula = 0;     // the cell, 0 to 19 in grid order (row Celula / 4, column Celula % 4)
    int32_t Lido = 0;       // the digit read with it flipped
    long double Queda = 0;  // how far the reading of the pattern falls: ForcaDaLeitura of the
                            // pattern's own digit before the flip minus after it (0.5 or less of
                            // it left exactly when the flip changes the digit read)
};

// How strongly the outputs `saidas` spell `digito`: the weakest of its four output bits, an output
// o counting o for a bit 1 and 1 - o for a bit 0. 0.5 or more exactly when the outputs are read as
// `digito`.
long double ForcaDaLeitura(const TSaidas& saidas, int32_t digito);

// Every cell of `entrada` flipped alone, read with `leitura`, in cell order.
std::array<CelulaVirada, NosEntrada> ViraCadaCelula(const LeituraExata& leitura,
                                                    const TEntrada& entrada);

// How one stored pattern and its variants were read.
struct ResultadoPadrao {
    int32_t Indice = 0;           // the slot, so the digit the pattern stands for
    int32_t Lido = 0;             // the digit the network reads in the pattern itself
    std::string Hexa;             // Lido as the result box shows it: "0A"
    bool Certo = false;           // Lido == Indice
    int64_t Variantes = 0;        // variants with K cells flipped: 20 choose K (0 when K is 0)
    int64_t VariantesCertas = 0;  // variants read as Indice
    // With K = 1 only: the cells whose flip changes the digit read (from Lido), in cell order.
    std::vector<CelulaVirada> Decisivas;
};

// A test of a network against its stored patterns with K cells flipped.
struct ResultadoTeste {
    int32_t K = 0;                         // cells flipped in every variant
    bool Amostrado = false;                // a sample of the variants, not every one of them
    std::vector<ResultadoPadrao> Padroes;  // (NumPadroes) in slot order
    int32_t PadroesCertos = 0;             // patterns read right as they are
    int64_t Variantes = 0;                 // variants over all patterns
    int64_t VariantesCertas = 0;           // variants read right
    // Row d counts the variants of the pattern in slot d by the digit read, so a stored row sums
    // to 20 choose K (for K = 0, the pattern itself); rows past NumPadroes stay 0.
    MatrizConfusao Matriz{};

    // The share of right answers: over the variants, or over the patterns themselves when K is 0.
    long double TaxaAcerto() const;
    // The drawings the share is taken over and those read right: the variants, or the patterns
    // themselves when K is 0.
    int64_t DesenhosLidos() const;
    int64_t DesenhosCertos() const;
};

// What a test reads from a network: its weights and its stored patterns, copied, so that the test
// can run on another thread while the network goes on changing.
struct AmostraTeste {
    PesosMontados Pesos;            // as MontaPesos gives them
    std::vector<TEntrada> Padroes;  // (NumPadroes) in slot order
};

// Copies the weights and patterns of `rede`, which must be connected and have a training set
// (RecusaTreinar says when not); throws ErroPrecondicao otherwise.
AmostraTeste CopiaAmostra(const Rede& rede);

// 20 choose `k`: the drawings that differ from a pattern in exactly `k` cells.
int64_t NumVariantes(int32_t k);

// Told after each pattern's variants: classifications done so far, and in the whole test.
using AvancoTeste = std::function<void(int64_t feitas, int64_t total)>;

// Classifies every stored pattern of `rede` and every variant of it with exactly `k` of its 20
// cells flipped (marked and blank swapped), with the network's current weights, as "Classificar"
// would. Changes nothing in the network, its last classification included. The network must be
// connected and every slot associated (RecusaTreinar says when not).
ResultadoTeste TestaPadroes(const Rede& rede, int32_t k);

// The same test of `amostra` for each K of `ks` in turn (0 to 20 each), the weights built once.
// Reports to `avanco` after each pattern. Gives nothing when `pedido` is made before the end: it
// is looked at after each pattern, so a test asked to stop ends within one pattern's variants.
std::optional<std::vector<ResultadoTeste>> TestaPadroes(const AmostraTeste& amostra,
                                                        std::span<const int32_t> ks,
                                                        const AvancoTeste& avanco = {},
                                                        const PedidoInterrupcao* pedido = nullptr);

// The robustness against the noise level: up to MaximoKCompleto cells flipped every variant is
// read; beyond, a sample of the variants of each pattern, drawn for K cells from a source seeded
// with SementeAmostras + K, so a level's sample is the same whatever range it is tested in.
constexpr int32_t MaximoKCompleto = 3;
constexpr int64_t AmostrasPadrao = 1000;  // variants of each pattern sampled per level by default
constexpr uint32_t SementeAmostras = 1900;

// The test of TestaPadroes for each K of `ks` (0 to 20 each), every variant up to MaximoKCompleto
// or when there are no more than `amostras` of them, else `amostras` different variants of each
// pattern (EscolheVariantes, comandos/Variantes.h), flagged Amostrado. Reports and stops as
// TestaPadroes does.
std::optional<std::vector<ResultadoTeste>> TestaNiveis(const AmostraTeste& amostra,
                                                       std::span<const int32_t> ks,
                                                       int64_t amostras,
                                                       const AvancoTeste& avanco = {},
                                                       const PedidoInterrupcao* pedido = nullptr);

// "93,8%": a share as a percentage with one decimal.
std::string TextoPercentual(long double taxa, char separador);

// Writes the tests `testes` (one per K) as a spreadsheet's CSV file: one row per pattern with its
// reading and, per K, the variants read right, all variants and the share; then each K's
// confusion matrix; a TabelaCsv with `separador`, the decimal separator of the shares, replacing
// the file only once it is whole. Throws ErroArquivo naming the file.
void GravaCsvTestes(const std::string& nomeArquivo, std::span<const ResultadoTeste> testes,
                    char separador);

// The noise levels the robustness of a network is drawn over: K = 0 to MaiorKNiveis cells flipped.
constexpr int32_t MaiorKNiveis = 10;

// One network's robustness against the noise level, as a chart line or CSV rows show it.
struct NiveisRede {
    std::string Rotulo;                  // what tells the network from the others, in UTF-8
    int64_t Amostras = AmostrasPadrao;   // variants of each pattern sampled beyond MaximoKCompleto
    std::vector<ResultadoTeste> Niveis;  // TestaNiveis' tests, K increasing
};

// Writes the robustness of `redes` into `tabela`, one row per network and K: the network's label,
// K, the drawings read and those read right (as testar A-B counts them), the share in percent with
// the table's decimal separator, the drawings read of each pattern, and the seed of the sample
// (empty when every variant was read).
void EscreveCsvNiveis(TabelaCsv& tabela, std::span<const NiveisRede> redes);
