#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "learning/Precisao.h"
#include "lote/Argumentos.h"

struct DescricaoPadroes;
struct DescricaoTeste;
struct DescricaoTreino;

// One setting of a grid: a topology and the four training parameters of its runs.
struct Configuracao {
    std::vector<int32_t> Camadas;  // hidden layers' node counts, in order
    double Momento = 0;
    double Aprendizado = 0;
    double TaxaErro = 0;  // percent; 0 never stops early
    int32_t NumRodadas = 0;
    int32_t Ruido = 0;  // cells flipped in every presentation; 0 without noise
};

// One of the training parameters of a setting, which the grid's lists may vary. Everything that
// writes or reads a setting goes through these rows, in their order: a run's JSON line and CSV
// row, the reader of the lines, and the table's columns and the sentences that name a setting.
struct ParametroConfiguracao {
    std::string_view Chave;      // in the JSON lines and the CSV heading: "momento"
    std::string_view Cabecalho;  // the table's column, there only when the settings differ in it
    std::string_view Antes;      // what names it in a sentence, before its value: "momento "
    std::string_view Depois;     // and after it: " rodadas pedidas"
    bool Inteiro;                // a whole number from 0, written without a point; else a real
    long double (*Valor)(const Configuracao& configuracao);
    void (*Poe)(Configuracao& configuracao, long double valor);
    // The value as the table shows it, with the decimal separator `separador`: "desativada".
    std::string (*Texto)(long double valor, char separador);
    // The value of a setting written before the parameter could vary (the noise: 0); none for one
    // that always could.
    std::optional<long double> Antigo;
};

// Every parameter, in the order of a setting's keys in the JSON lines.
std::span<const ParametroConfiguracao> ParametrosConfiguracao();

// The runs of an experiment: every setting with every seed. A run's position is its setting's
// index times the seeds per setting plus its seed's index, so it is fixed by the arguments alone
// and names the run wherever and whenever it is made.
struct Grade {
    // Every combination of the lists in the order given, the topologies varying slowest, then
    // the momenta, the learning rates, the error rates, the rounds and the noise.
    std::vector<Configuracao> Configuracoes;
    int64_t NumSementes = 0;  // seeds per setting
    // 16 upper-case hexadecimal digits drawn from the settings, the seeds, the contents of the
    // input files (the test set's too, with one) and the precision: two grids with the same one
    // make the same runs.
    std::string Impressao;
    Precisao PrecisaoDoTreino = Precisao::Exata;  // how every run of the grid trains

    int64_t NumExecucoes() const {
        return static_cast<int64_t>(Configuracoes.size()) * NumSementes;
    }
    // The index of the setting of the run at `posicao`.
    int64_t ConfiguracaoDa(int64_t posicao) const { return posicao / NumSementes; }
};

// The grid of `opcoes` in the precision `precisao`, a list left empty taking the value of the
// parameter file `treino` (no noise for --ruido); `padroes` and the test set `teste`, when given,
// enter only the fingerprint, and so does the noise only when a setting has some, so that a grid
// without it keeps the fingerprint it had before there was noise.
Grade MontaGrade(const OpcoesExperimento& opcoes, const DescricaoTreino& treino,
                 const DescricaoPadroes& padroes, Precisao precisao,
                 const DescricaoTeste* teste = nullptr);

// The parameter file `treino` with the parameters of `configuracao` in place of its own.
DescricaoTreino TreinoDa(const Configuracao& configuracao, const DescricaoTreino& treino);

// The whole network of the hidden layers `camadas` as the tables name it: "20-10-6-4".
std::string TextoTopologiaDasOcultas(const std::vector<int32_t>& camadas);
