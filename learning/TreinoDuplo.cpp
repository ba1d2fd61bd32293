#include "learning/TreinoDuplo.h"

#include <cfenv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "learning/NucleoDuplo.h"
#include "plataforma/Erros.h"

namespace {

constexpr CaminhoSimd Caminhos[] = {CaminhoSimd::Escalar, CaminhoSimd::Sse2, CaminhoSimd::Avx2,
                                    CaminhoSimd::Avx512};

// Every path, in the order of Caminhos.
struct DescricaoCaminho {
    const char* Nome;                 // as LUMIVARTA_SIMD names it
    const char* Conjunto;             // the instruction set as people know it
    int32_t Largura;                  // lanes
    const NucleoFaixas* (*Nucleo)();  // its kernel, or nullptr where not built
};
constexpr DescricaoCaminho Descricoes[] = {
    {"escalar", "escalar", 1, NucleoEscalar},
    {"sse2", "SSE2", 2, NucleoSse2},
    {"avx2", "AVX2", 4, NucleoAvx2},
    {"avx512", "AVX-512", 8, NucleoAvx512},
};

const DescricaoCaminho& Descricao(CaminhoSimd caminho) {
    return Descricoes[static_cast<int32_t>(caminho)];
}

// Asks the processor, and the system whether it saves the wide registers (XGETBV): once, from
// CaminhoMaisLargo.
bool ProcessadorTem(CaminhoSimd caminho) {
#if defined(__GNUC__) && defined(__x86_64__)
    __builtin_cpu_init();
    switch (caminho) {
        case CaminhoSimd::Sse2:
            return __builtin_cpu_supports("sse2");
        case CaminhoSimd::Avx2:
            return __builtin_cpu_supports("avx2");
        case CaminhoSimd::Avx512:
            return __builtin_cpu_supports("avx512f");
        default:
            return true;
    }
#else
    return caminho == CaminhoSimd::Escalar;
#endif
}

// Each instruction set holds the narrower ones, so the paths available are those up to the
// widest.
bool Disponivel(CaminhoSimd caminho) { return caminho <= CaminhoMaisLargo(); }

// "escalar, sse2 e avx2": the names of the paths up to `maisLargo`, the last after `ultima`.
std::string NomesAte(CaminhoSimd maisLargo, const char* ultima = " e ") {
    std::string nomes;
    for (const CaminhoSimd caminho : Caminhos) {
        if (caminho > maisLargo) break;
        if (!nomes.empty()) nomes += caminho == maisLargo ? ultima : ", ";
        nomes += NomeDoCaminho(caminho);
    }
    return nomes;
}

void RecusaSeAusente(CaminhoSimd caminho) {
    if (!Disponivel(caminho))
        throw ErroPrecondicao(std::string("Este processador não tem ") +
                              Descricao(caminho).Conjunto + ": o caminho " +
                              NomeDoCaminho(caminho) + " não pode ser usado; aqui há " +
                              NomesAte(CaminhoMaisLargo()) + ".");
}

// The default floating-point environment (rounding to nearest, no flush of subnormals to zero, no
// trap) for the life of the object; then the caller's again, its flags included.
class AmbientePadrao {
  public:
    AmbientePadrao() {
        std::fegetenv(&Anterior);
        std::fesetenv(FE_DFL_ENV);
    }
    ~AmbientePadrao() { std::fesetenv(&Anterior); }
    AmbientePadrao(const AmbientePadrao&) = delete;
    AmbientePadrao& operator=(const AmbientePadrao&) = delete;

  private:
    std::fenv_t Anterior;  // the caller's environment
};

void VerificaForma(const TNosPorCamada& n, const std::vector<ExecucaoDupla>& execucoes) {
    const auto L = static_cast<int32_t>(n.size());
    bool certa =
        L >= 3 && L <= MaximoCamadasOcultas + 2 && n.front() == NosEntrada && n.back() == NosSaida;
    for (int32_t t = 1; certa && t + 1 < L; ++t) certa = n[t] >= 1 && n[t] <= MaximoNosOcultos;
    for (const ExecucaoDupla& execucao : execucoes) {
        certa = certa && static_cast<int32_t>(execucao.Pesos.size()) == L - 1;
        for (int32_t t = 0; certa && t + 1 < L; ++t) {
            certa = static_cast<int32_t>(execucao.Pesos[t].size()) == n[t];
            for (const TArrayDouble& linha : execucao.Pesos[t])
                certa = certa && static_cast<int32_t>(linha.size()) == n[t + 1];
        }
    }
    if (!certa) throw ErroPrecondicao("Os pesos entregues ao treinamento não formam uma rede.");
}

// The narrowest path up to `caminho` whose lanes hold `execucoes` runs, or `caminho`.
CaminhoSimd CaminhoParaGrupo(CaminhoSimd caminho, size_t execucoes) {
    for (const CaminhoSimd estreito : Caminhos)
        if (estreito < caminho && static_cast<size_t>(LarguraDoCaminho(estreito)) >= execucoes)
            return estreito;
    return caminho;
}

// One group of lanes: the kernel, and the arrays of EstadoFaixas in one block, each array at a
// 64-byte boundary so that no vector straddles two cache lines.
class GrupoDeFaixas {
  public:
    GrupoDeFaixas(const NucleoFaixas& nucleo, const TNosPorCamada& n,
                  const std::vector<double>& entradas, const std::vector<double>& alvos,
                  const ParametrosDuplo& parametros)
        : Nucleo(nucleo), V(nucleo.Largura), n(n) {
        const auto L = static_cast<int32_t>(n.size());
        size_t tamanho = Alinhado(1);
        for (int32_t t = 0; t < L; ++t) {
            tamanho += 3 * Alinhado(n[t]);
            if (t + 1 < L) tamanho += 2 * Alinhado(n[t] * n[t + 1]);
        }
        constexpr size_t PorLinha = 64 / sizeof(double);
        Memoria.assign(tamanho + PorLinha, 0.0);
        double* livre = Memoria.data();
        livre +=
            (PorLinha - reinterpret_cast<uintptr_t>(livre) / sizeof(double) % PorLinha) % PorLinha;
        const auto reserva = [&](int32_t elementos) {
            double* inicio = livre;
            livre += Alinhado(elementos);
            return inicio;
        };
        Estado.L = L;
        for (int32_t t = 0; t < L; ++t) {
            Estado.n[t] = n[t];
            Estado.Saidas[0][t] = reserva(n[t]);
            Estado.Saidas[1][t] = reserva(n[t]);
            Estado.Deltas[t] = reserva(n[t]);
            if (t + 1 < L) {
                Estado.Pesos[t] = reserva(n[t] * n[t + 1]);
                Estado.Mudancas[t] = reserva(n[t] * n[t + 1]);
            }
        }
        Estado.Soma = reserva(1);
        Estado.Entradas = entradas.data();
        Estado.Alvos = alvos.data();
        Estado.NumPadroes = static_cast<int32_t>(entradas.size() / NosEntrada);
        Estado.Momento = parametros.Momento;
        Estado.Aprendizado = parametros.Aprendizado;
    }

    // Lane `faixa` starts from `pesos`, rounded to double, with no previous change.
    void Carrega(int32_t faixa, const TPesosRede& pesos) {
        for (int32_t t = 0; t + 1 < Estado.L; ++t)
            for (int32_t k = 0; k < n[t]; ++k)
                for (int32_t j = 0; j < n[t + 1]; ++j) {
                    const int32_t i = (k * n[t + 1] + j) * V + faixa;
                    Estado.Pesos[t][i] = static_cast<double>(pesos[t][k][j]);
                    Estado.Mudancas[t][i] = 0;
                }
    }

    // The weights of lane `faixa` into `pesos`, of the right shape already.
    void Devolve(int32_t faixa, TPesosRede& pesos) const {
        for (int32_t t = 0; t + 1 < Estado.L; ++t)
            for (int32_t k = 0; k < n[t]; ++k)
                for (int32_t j = 0; j < n[t + 1]; ++j)
                    pesos[t][k][j] = Estado.Pesos[t][(k * n[t + 1] + j) * V + faixa];
    }

    void PassoDireto() { Nucleo.PassoDireto(Estado); }
    void Rodada() { Nucleo.Rodada(Estado); }
    // Lane `faixa`'s sum of its last round's pattern errors.
    double Soma(int32_t faixa) const { return Estado.Soma[faixa]; }
    int32_t Largura() const { return V; }

  private:
    // Doubles for `elementos` elements of every lane, rounded up to whole cache lines.
    size_t Alinhado(int32_t elementos) const {
        return (static_cast<size_t>(elementos) * V + 7) / 8 * 8;
    }

    const NucleoFaixas& Nucleo;   // the instruction set's kernel
    const int32_t V;              // lanes
    const TNosPorCamada& n;       // (L) node counts
    std::vector<double> Memoria;  // every array of Estado, with room to align the first
    EstadoFaixas Estado;          // the kernel's view of the arrays
};

}  // namespace

int32_t LarguraDoCaminho(CaminhoSimd caminho) { return Descricao(caminho).Largura; }

const char* NomeDoCaminho(CaminhoSimd caminho) { return Descricao(caminho).Nome; }

CaminhoSimd CaminhoMaisLargo() {
    static const CaminhoSimd maisLargo = [] {
        CaminhoSimd largo = CaminhoSimd::Escalar;
        for (const CaminhoSimd caminho : Caminhos) {
            if (!Descricao(caminho).Nucleo() || !ProcessadorTem(caminho)) break;
            largo = caminho;
        }
        return largo;
    }();
    return maisLargo;
}

std::vector<CaminhoSimd> CaminhosDisponiveis() {
    std::vector<CaminhoSimd> caminhos;
    for (const CaminhoSimd caminho : Caminhos)
        if (Disponivel(caminho)) caminhos.push_back(caminho);
    return caminhos;
}

CaminhoSimd EscolheCaminho(const char* pedido, CaminhoSimd maisLargo) {
    if (!pedido || !*pedido) return maisLargo;
    for (const CaminhoSimd caminho : Caminhos) {
        if (std::strcmp(pedido, NomeDoCaminho(caminho)) != 0) continue;
        if (caminho > maisLargo)
            throw ErroPrecondicao(std::string("LUMIVARTA_SIMD=") + pedido +
                                  ": este processador não tem " + Descricao(caminho).Conjunto +
                                  "; aqui há " + NomesAte(maisLargo) + ".");
        return caminho;
    }
    throw ErroPrecondicao(std::string("LUMIVARTA_SIMD=") + pedido +
                          " não é um caminho conhecido: use " +
                          NomesAte(CaminhoSimd::Avx512, " ou ") + ".");
}

CaminhoSimd CaminhoDoAmbiente() {
    return EscolheCaminho(std::getenv("LUMIVARTA_SIMD"), CaminhoMaisLargo());
}

void TreinaDuplo(const TNosPorCamada& nos, std::vector<ExecucaoDupla>& execucoes,
                 const std::vector<TEntrada>& entradas, const ParametrosDuplo& parametros,
                 CaminhoSimd caminho, const PedidoInterrupcao* interrupcao,
                 const PedidoInterrupcao* semNovas) {
    VerificaForma(nos, execucoes);
    if (entradas.empty())
        throw ErroPrecondicao("O treinamento não tem padrões: escolha o número de padrões.");
    RecusaSeAusente(caminho);
    const int32_t numRodadas = parametros.NumRodadas;
    for (ExecucaoDupla& execucao : execucoes) {
        execucao.Fim = ProgressoTreinamento{};
        execucao.Fim.NumRodadas = numRodadas;
        execucao.Executada = false;
    }
    if (execucoes.empty()) return;
    if (numRodadas <= 0) {
        for (ExecucaoDupla& execucao : execucoes) {
            if (execucao.Observador) execucao.Observador->IniciaTreinamento(numRodadas);
            execucao.Executada = true;
        }
        return;
    }

    const AmbientePadrao ambiente;
    const auto numPadroes = static_cast<int32_t>(entradas.size());
    std::vector<double> reais(entradas.size() * NosEntrada), alvos(entradas.size() * NosSaida);
    for (int32_t p = 0; p < numPadroes; ++p) {
        for (int32_t k = 0; k < NosEntrada; ++k) reais[p * NosEntrada + k] = entradas[p][k];
        for (int32_t j = 0; j < NosSaida; ++j) alvos[p * NosSaida + j] = (p >> (3 - j)) & 1;
    }
    GrupoDeFaixas grupo(*Descricao(CaminhoParaGrupo(caminho, execucoes.size())).Nucleo(), nos,
                        reais, alvos, parametros);
    const int32_t V = grupo.Largura();
    const auto numExecucoes = static_cast<int64_t>(execucoes.size());

    // Runs enter the lanes in order; daFaixa[l] is lane l's run, -1 once its results are kept.
    std::vector<int64_t> daFaixa(V, -1);
    int64_t proxima = 0;
    const auto inicia = [&](int32_t faixa) {
        ExecucaoDupla& execucao = execucoes[proxima];
        grupo.Carrega(faixa, execucao.Pesos);
        daFaixa[faixa] = proxima++;
        if (execucao.Observador) execucao.Observador->IniciaTreinamento(numRodadas);
    };
    for (int32_t faixa = 0; faixa < V; ++faixa)
        if (proxima < numExecucoes)
            inicia(faixa);
        else
            grupo.Carrega(faixa, execucoes.front().Pesos);
    grupo.PassoDireto();

    const double limite = parametros.TaxaErro / 100;
    int64_t sobAndamento = proxima;
    while (sobAndamento > 0) {
        grupo.Rodada();
        const bool interrompe = interrupcao && interrupcao->FoiPedido();
        const bool fechada = interrompe || (semNovas && semNovas->FoiPedido());
        bool entrouNova = false;
        for (int32_t faixa = 0; faixa < V; ++faixa) {
            if (daFaixa[faixa] < 0) continue;
            ExecucaoDupla& execucao = execucoes[daFaixa[faixa]];
            ProgressoTreinamento& progresso = execucao.Fim;
            const double erroMedio = grupo.Soma(faixa) / numPadroes;
            // No stop test after the first round, whatever its error.
            if (progresso.Rodada > 0 && erroMedio < limite) progresso.TaxaAlcancada = true;
            ++progresso.Rodada;
            // A request counts only when rounds remain and the rate has not already ended the run.
            if (interrompe && !progresso.TaxaAlcancada && progresso.Rodada < numRodadas)
                progresso.Interrompido = true;
            progresso.ErroMedio = erroMedio;
            if (execucao.Observador) execucao.Observador->TerminaRodada(progresso);
            if (!progresso.TaxaAlcancada && !progresso.Interrompido &&
                progresso.Rodada < numRodadas)
                continue;
            grupo.Devolve(faixa, execucao.Pesos);
            execucao.Executada = true;
            daFaixa[faixa] = -1;
            --sobAndamento;
            if (!fechada && proxima < numExecucoes) {
                inicia(faixa);
                ++sobAndamento;
                entrouNova = true;
            }
        }
        // The new runs' first forward pass; the others' is made again from the same weights, to
        // the same bits.
        if (entrouNova) grupo.PassoDireto();
    }
}

double ExponencialDupla(double x) {
    double y;
    CalculaExponencialDupla(CaminhoSimd::Escalar, {&x, 1}, {&y, 1});
    return y;
}

void CalculaExponencialDupla(CaminhoSimd caminho, std::span<const double> x, std::span<double> y) {
    RecusaSeAusente(caminho);
    if (x.size() != y.size())
        throw ErroPrecondicao("A exponencial precisa de tantos resultados quantos argumentos.");
    const AmbientePadrao ambiente;
    Descricao(caminho).Nucleo()->Exponencial(x.data(), y.data(), static_cast<int64_t>(x.size()));
}
