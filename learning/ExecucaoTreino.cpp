#include "learning/ExecucaoTreino.h"

#include <cfenv>
#include <utility>

#include "learning/Ativacao.h"
#include "learning/ParDeDoubles.h"

// Where each step of the algorithm (learning/TreinoLiteral.cpp) happens for one pattern p, in
// the class ExecucaoTreino below:
// 1. forward pass: PassoDireto for the run's first pattern (IniciaCom); for every later one,
//    AtualizaMatriz while presenting pattern p - 1, into SaidaProxima;
// 2. output deltas and ½ Σ (alvo - o)²: DeltasDeSaida;
// 3. hidden deltas, last hidden layer first: DeltasOcultos;
// 4. update with momentum, matrix 0 first: AtualizaMatriz, which also forms pattern p + 1's
//    forward pass of layer t+1 (step 1), and redoes a matrix in 80 bits when a change left
//    double range;
// 5. mean error and stop test: the round loop of ExecutaRodadas, which calls TerminaRodada.
// With noise, the inputs of each presentation are flipped as ExecutaTreino hands them out, before
// the forward pass of step 1 takes them.

namespace {

// One weight w and its previous change Δw, as a ParDeDoubles each or as 80-bit values.
template <typename Real>
struct PesoEDelta {
    Real W, DeltaW;
};

// The weights of one matrix t with their previous changes, (n[t] * n[t+1]) in [k][j] order, held
// in one of two forms: pairs of doubles while every value splits exactly, 80-bit values
// otherwise. The pairs are kept twice: a pattern reads one copy and writes the other, so that a
// pattern whose changes leave double range can be redone, in 80 bits, from the copy it read.
struct MatrizDePesos {
    std::vector<PesoEDelta<ParDeDoubles>> Pares[2];   // Pares[Vigente] in force while EmPares
    int32_t Vigente = 0;                              // 0 or 1
    std::vector<PesoEDelta<long double>> Estendidos;  // in force while not EmPares
    bool EmPares = false;

    explicit MatrizDePesos(size_t tamanho) : Estendidos(tamanho) {
        Pares[0].resize(tamanho);
        Pares[1].resize(tamanho);
    }

    // Moves to the pairs in force when every 80-bit value splits exactly; clears the flags the
    // splits raised.
    void PassaAPares() {
        std::vector<PesoEDelta<ParDeDoubles>>& pares = Pares[Vigente];
        bool exatos = true;
        for (size_t i = 0; i < Estendidos.size(); ++i) {
            exatos = Divide(Estendidos[i].W, pares[i].W) && exatos;
            exatos = Divide(Estendidos[i].DeltaW, pares[i].DeltaW) && exatos;
        }
        std::feclearexcept(SinalizacoesDosPares);
        EmPares = exatos;
    }

    // Moves to 80-bit values, from the pairs in force.
    void PassaAEstendidos() {
        const std::vector<PesoEDelta<ParDeDoubles>>& pares = Pares[Vigente];
        for (size_t i = 0; i < Estendidos.size(); ++i)
            Estendidos[i] = {Le(pares[i].W), Le(pares[i].DeltaW)};
        EmPares = false;
    }
};

// The inputs of one pattern as the doubles ±1 (0 for a slot never associated), whose products
// with an 80-bit value are exact, so they cost no conversion.
using TEntradaReal = std::array<double, NosEntrada>;

// The working state of one training run, the algorithm of TreinaLiteral (learning/TreinoLiteral.h)
// with its work fused for speed. Every matrix t of the network is held as one contiguous block
// (n[t], n[t+1]) in the same [k][j] order as TPesosRede: k a node of layer t, j a node of layer
// t+1, as in every loop below. The arithmetic and the order of every sum are exactly those of the
// algorithm. Loads and stores of the weights dominate the run, so each weight is loaded and stored
// once per pattern, as a ParDeDoubles while it fits one: the update of a weight also adds it,
// already changed, into the next pattern's forward pass, which the algorithm would only make
// afterwards.
class ExecucaoTreino {
  public:
    // `emPares`: whether the weights may be held as pairs, which needs the x87 exceptions masked.
    ExecucaoTreino(const TNosPorCamada& nos, const TPesosRede& pesos, double momento,
                   double aprendizado, FuncaoExponencial exponencial, bool emPares)
        : L(static_cast<int32_t>(nos.size())),
          n(nos),
          Momento(momento),
          Aprendizado(aprendizado),
          Exponencial(exponencial),
          UsaPares(emPares),
          Saida(L),
          SaidaProxima(L),
          Pares(L),
          ParesProxima(L),
          Exatos(L, false),
          ExatosProxima(L, false),
          Delta(L),
          TaxaVezesDelta(L) {
        for (int32_t t = 0; t + 1 < L; ++t) {
            MatrizDePesos& matriz = Matrizes.emplace_back(static_cast<size_t>(n[t]) * n[t + 1]);
            for (int32_t k = 0; k < n[t]; ++k)
                for (int32_t j = 0; j < n[t + 1]; ++j)
                    matriz.Estendidos[k * n[t + 1] + j] = {pesos[t][k][j], 0.0L};
            if (UsaPares) matriz.PassaAPares();
        }
        for (int32_t t = 0; t < L; ++t) {
            Saida[t].assign(n[t], 0.0L);
            SaidaProxima[t].assign(n[t], 0.0L);
            Pares[t].resize(n[t]);
            ParesProxima[t].resize(n[t]);
            Delta[t].assign(n[t], 0.0L);
            TaxaVezesDelta[t].assign(n[t], 0.0L);
        }
    }

    // The forward pass of the run's first pattern; every later one is made by the update before it.
    void IniciaCom(const TEntradaReal& entrada) {
        Entrada = entrada;
        for (int32_t t = 0; t + 1 < L; ++t) {
            ComPesosVigentes(t, [&](const auto* w) { PassoDireto(t, w); });
            if (t + 2 < L) Exatos[t + 1] = DividePares(Saida[t + 1], Pares[t + 1]);
        }
    }

    // Presents the pattern whose forward pass is done: output deltas, hidden deltas backwards,
    // update with momentum together with the forward pass of `proxima`. Returns ½ Σ (alvo - o)².
    long double ApresentaPadrao(const std::array<long double, NosSaida>& alvo,
                                const TEntradaReal& proxima) {
        const long double erro = DeltasDeSaida(alvo);
        for (int32_t t = L - 2; t >= 1; --t)
            ComPesosVigentes(t, [&](const auto* w) { DeltasOcultos(t, w); });
        EntradaProxima = proxima;
        for (int32_t t = 0; t + 1 < L; ++t) {
            AtualizaMatriz(t);
            if (t + 2 < L)
                ExatosProxima[t + 1] = DividePares(SaidaProxima[t + 1], ParesProxima[t + 1]);
        }
        Entrada = EntradaProxima;
        std::swap(Saida, SaidaProxima);
        std::swap(Pares, ParesProxima);
        std::swap(Exatos, ExatosProxima);
        return erro;
    }

    // Between rounds: clears a flag raised outside the updates (by the observer, say), which the
    // next update would take for its own, and moves every matrix held in 80 bits back to pairs
    // where it can. The tiny changes that left double range, from a node nearly saturated on
    // some pattern, are most often replaced by ordinary ones within a round; a failed try costs
    // less than a pattern.
    void TerminaRodada() {
        if (!UsaPares) return;
        if (SaiuDaFaixa()) std::feclearexcept(SinalizacoesDosPares);
        for (MatrizDePesos& matriz : Matrizes)
            if (!matriz.EmPares) matriz.PassaAPares();
    }

    void DevolveEm(TPesosRede& pesos) {
        for (int32_t t = 0; t + 1 < L; ++t)
            ComPesosVigentes(t, [&](const auto* w) {
                for (int32_t k = 0; k < n[t]; ++k)
                    for (int32_t j = 0; j < n[t + 1]; ++j)
                        pesos[t][k][j] = Le(w[k * n[t + 1] + j].W);
            });
    }

  private:
    // Calls `passo` with the weights of matrix t in force, in the form they are held in.
    template <typename Passo>
    void ComPesosVigentes(int32_t t, Passo passo) {
        MatrizDePesos& matriz = Matrizes[t];
        if (matriz.EmPares)
            passo(matriz.Pares[matriz.Vigente].data());
        else
            passo(matriz.Estendidos.data());
    }

    // Ativacao with the run's exponential, ExponencialExata inlined where that is the one.
    long double AtivacaoDoNo(long double net) const {
        return Exponencial == &ExponencialExata ? Ativacao(net, ExponencialExata)
                                                : Ativacao(net, Exponencial);
    }

    // Splits every output of a layer; returns whether all split exactly. A split that did not
    // raised a flag, which is cleared so that the next update does not take it for its own.
    static bool DividePares(const TArrayDouble& valores, std::vector<ParDeDoubles>& pares) {
        bool exatos = true;
        for (size_t k = 0; k < valores.size(); ++k) exatos = Divide(valores[k], pares[k]) && exatos;
        if (!exatos) std::feclearexcept(SinalizacoesDosPares);
        return exatos;
    }

    // net(t+1)[j] = Σ from k = 0 of x(k) · W(t)[k][j], then o(t+1)[j] = Ativacao(net), where x is
    // layer t's output (the inputs themselves for t = 0).
    template <typename Peso>
    void PassoDireto(int32_t t, const Peso* w) {
        const int32_t nk = n[t], nj = n[t + 1];
        for (int32_t j = 0; j < nj; ++j) {
            long double net = 0;
            for (int32_t k = 0; k < nk; ++k)
                net += (t == 0 ? Entrada[k] : Saida[t][k]) * Le(w[k * nj + j].W);
            Saida[t + 1][j] = AtivacaoDoNo(net);
        }
    }

    // δ(L-1)[j] = o (1 - o) (alvo - o) for each output node j; returns ½ Σ (alvo - o)².
    long double DeltasDeSaida(const std::array<long double, NosSaida>& alvo) {
        long double erro = 0;
        const long double* o = Saida[L - 1].data();
        for (int32_t j = 0; j < NosSaida; ++j) {
            Delta[L - 1][j] = DerivadaAtivacao(o[j]) * (alvo[j] - o[j]);
            erro += (alvo[j] - o[j]) * (alvo[j] - o[j]);
        }
        return erro * 0.5L;
    }

    // For the hidden layer t: δ(t)[k] = o (1 - o) · Σ from j = 0 of W(t)[k][j] δ(t+1)[j], with the
    // weights in force before this pattern's update. Four rows k side by side.
    template <typename Peso>
    void DeltasOcultos(int32_t t, const Peso* w) {
        const long double* d = Delta[t + 1].data();
        const long double* o = Saida[t].data();
        long double* delta = Delta[t].data();
        const int32_t nk = n[t], nj = n[t + 1];
        int32_t k = 0;
        for (; k + 4 <= nk; k += 4) {
            const Peso* r0 = w + k * nj;
            const Peso *r1 = r0 + nj, *r2 = r1 + nj, *r3 = r2 + nj;
            long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
            for (int32_t j = 0; j < nj; ++j) {
                const long double dj = d[j];
                s0 += Le(r0[j].W) * dj;
                s1 += Le(r1[j].W) * dj;
                s2 += Le(r2[j].W) * dj;
                s3 += Le(r3[j].W) * dj;
            }
            delta[k] = DerivadaAtivacao(o[k]) * s0;
            delta[k + 1] = DerivadaAtivacao(o[k + 1]) * s1;
            delta[k + 2] = DerivadaAtivacao(o[k + 2]) * s2;
            delta[k + 3] = DerivadaAtivacao(o[k + 3]) * s3;
        }
        for (; k < nk; ++k) {
            const Peso* r = w + k * nj;
            long double s = 0;
            for (int32_t j = 0; j < nj; ++j) s += Le(r[j].W) * d[j];
            delta[k] = DerivadaAtivacao(o[k]) * s;
        }
    }

    // The update of matrix t from the pairs in force into the other copy; when a change left
    // double range (a flag raised), again in 80 bits from the pairs it read, and the matrix stays
    // in 80 bits until the end of the round.
    void AtualizaMatriz(int32_t t) {
        MatrizDePesos& matriz = Matrizes[t];
        if (matriz.EmPares) {
            AtualizaCom(t, matriz.Pares[matriz.Vigente].data(),
                        matriz.Pares[1 - matriz.Vigente].data());
            if (!SaiuDaFaixa()) {
                matriz.Vigente = 1 - matriz.Vigente;
                return;
            }
            std::feclearexcept(SinalizacoesDosPares);
            matriz.PassaAEstendidos();
        }
        AtualizaCom(t, matriz.Estendidos.data(), matriz.Estendidos.data());
    }

    // Chooses layer t's values for the update: the inputs for t = 0, else the outputs as pairs
    // when this pattern's and the next's all split exactly, as 80-bit values otherwise.
    template <typename Peso>
    void AtualizaCom(int32_t t, const Peso* origem, Peso* destino) {
        if (t == 0)
            AtualizaCom(t, origem, destino, Entrada.data(), EntradaProxima.data());
        else if (Exatos[t] && ExatosProxima[t])
            AtualizaCom(t, origem, destino, Pares[t].data(), ParesProxima[t].data());
        else
            AtualizaCom(t, origem, destino, Saida[t].data(), SaidaProxima[t].data());
    }

    // Δw(t)[k][j] = Momento · Δw(t)[k][j] + Aprendizado · δ(t+1)[j] · x(k); W += Δw; and with each
    // changed weight the next pattern's net(t+1)[j] = Σ from k = 0 of y(k) · W(t)[k][j], where x
    // and y are layer t's values for this pattern and the next; then o(t+1)[j] = Ativacao(net).
    // Reads the weights from `origem` and writes them to `destino`, which may be the same. Two
    // nodes j side by side; the activations come after all the sums, back to back, which overlaps
    // their long x87 sequences better than one after each pair of nodes.
    template <typename Peso, typename Valor>
    void AtualizaCom(int32_t t, const Peso* origem, Peso* destino, const Valor* x, const Valor* y) {
        const int32_t nk = n[t], nj = n[t + 1];
        double momento = Momento;
        long double* taxaDelta = TaxaVezesDelta[t + 1].data();
        for (int32_t j = 0; j < nj; ++j) taxaDelta[j] = Aprendizado * Delta[t + 1][j];
        long double* proxima = SaidaProxima[t + 1].data();
        int32_t j = 0;
        for (; j + 2 <= nj; j += 2) {
            const long double a0 = taxaDelta[j], a1 = taxaDelta[j + 1];
            const Peso* de = origem + j;
            Peso* para = destino + j;
            long double s0 = 0, s1 = 0;
            for (int32_t k = 0; k < nk; ++k, de += nj, para += nj) {
                // Takes the momentum from memory at each use, a cheap 64-bit operand: held in
                // an x87 register it would push Aprendizado · δ out, to be reloaded in 80 bits.
                asm("" : "+m"(momento));
                const long double xk = Le(x[k]), yk = Le(y[k]);
                const long double d0 = momento * Le(de[0].DeltaW) + a0 * xk;
                const long double w0 = Le(de[0].W) + d0;
                Guarda(d0, para[0].DeltaW);
                Guarda(w0, para[0].W);
                s0 += yk * w0;
                const long double d1 = momento * Le(de[1].DeltaW) + a1 * xk;
                const long double w1 = Le(de[1].W) + d1;
                Guarda(d1, para[1].DeltaW);
                Guarda(w1, para[1].W);
                s1 += yk * w1;
            }
            proxima[j] = s0;
            proxima[j + 1] = s1;
        }
        for (; j < nj; ++j) {
            const long double a = taxaDelta[j];
            const Peso* de = origem + j;
            Peso* para = destino + j;
            long double s = 0;
            for (int32_t k = 0; k < nk; ++k, de += nj, para += nj) {
                const long double d = momento * Le(de->DeltaW) + a * Le(x[k]);
                const long double novo = Le(de->W) + d;
                Guarda(d, para->DeltaW);
                Guarda(novo, para->W);
                s += Le(y[k]) * novo;
            }
            proxima[j] = s;
        }
        for (j = 0; j < nj; ++j) proxima[j] = AtivacaoDoNo(proxima[j]);
    }

    const int32_t L;                           // layers, 3 to MaximoCamadasOcultas + 2
    const TNosPorCamada& n;                    // (L) node counts
    const double Momento, Aprendizado;         // the run's parameters
    const FuncaoExponencial Exponencial;       // e^x of the activation, chosen once per run
    const bool UsaPares;                       // whether the weights may be held as pairs
    std::vector<MatrizDePesos> Matrizes;       // (L-1) weights and their previous changes
    TEntradaReal Entrada{}, EntradaProxima{};  // inputs of the pattern presented and the next
    std::vector<TArrayDouble> Saida;           // (L, n[t]) outputs of the pattern presented
    std::vector<TArrayDouble> SaidaProxima;    // (L, n[t]) outputs of the next pattern, as made
    std::vector<std::vector<ParDeDoubles>> Pares, ParesProxima;  // (L, n[t]) the outputs split
    std::vector<bool> Exatos, ExatosProxima;   // (L) whether layer t's pairs are exact
    std::vector<TArrayDouble> Delta;           // (L, n[t]) deltas; layer 0 unused
    std::vector<TArrayDouble> TaxaVezesDelta;  // (L, n[t]) Aprendizado · δ, per update
};

// Keeps the caller's flags of SinalizacoesDosPares while a run raises and clears its own.
class SinalizacoesGuardadas {
  public:
    SinalizacoesGuardadas() {
        std::fegetexceptflag(&Anteriores, SinalizacoesDosPares);
        std::feclearexcept(SinalizacoesDosPares);
    }
    ~SinalizacoesGuardadas() { std::fesetexceptflag(&Anteriores, SinalizacoesDosPares); }
    SinalizacoesGuardadas(const SinalizacoesGuardadas&) = delete;
    SinalizacoesGuardadas& operator=(const SinalizacoesGuardadas&) = delete;

  private:
    std::fexcept_t Anteriores;  // the caller's flags
};

// The rounds of one run on `execucao`, whose first forward pass is not yet made: `apresentacao(p)`
// gives the inputs of the next presentation of pattern p, called once per presentation in the
// order of the presentations (and once more for the one after the last).
template <typename Apresentacao>
void ExecutaRodadas(ExecucaoTreino& execucao, TPesosRede& pesos, int32_t NumPadroes,
                    const std::vector<std::array<long double, NosSaida>>& alvos,
                    const ParametrosExecucao& parametros, ObservadorTreinamento& observador,
                    const PedidoInterrupcao* interrupcao, Apresentacao apresentacao) {
    const int32_t NumRodadas = parametros.NumRodadas;
    execucao.IniciaCom(apresentacao(0));
    const long double limite = static_cast<long double>(parametros.TaxaErro) / 100;
    ProgressoTreinamento progresso;
    progresso.NumRodadas = NumRodadas;
    bool encerrar = false;  // an observer that received the round's weights ends the run there
    TPesosRede copia;  // the weights handed to an observer that asks for them, sized at the first
    // Rounds: every pattern in slot order, then the round's mean error and the stop tests.
    for (int32_t r = 0;
         r < NumRodadas && !progresso.TaxaAlcancada && !progresso.Interrompido && !encerrar;) {
        long double soma = 0;
        for (int32_t p = 0; p < NumPadroes; ++p)
            soma += execucao.ApresentaPadrao(alvos[p], apresentacao((p + 1) % NumPadroes));
        const long double erroMedio = soma / NumPadroes;
        // No stop test after the first round, whatever its error.
        if (r > 0 && erroMedio < limite) progresso.TaxaAlcancada = true;
        ++r;
        // A request counts only when rounds remain and the rate has not already ended the run.
        if (interrupcao && !progresso.TaxaAlcancada && r < NumRodadas && interrupcao->FoiPedido())
            progresso.Interrompido = true;
        progresso.ErroMedio = erroMedio;
        progresso.Rodada = r;
        observador.TerminaRodada(progresso);
        if (observador.QuerPesos(r)) {
            if (copia.empty()) copia = pesos;
            execucao.DevolveEm(copia);
            observador.RecebePesos(r, copia);
            encerrar = observador.QuerEncerrar();
        }
        execucao.TerminaRodada();
    }
    execucao.DevolveEm(pesos);
}

}  // namespace

void ExecutaTreino(const TNosPorCamada& nos, TPesosRede& pesos,
                   const std::vector<TEntrada>& entradas,
                   const std::vector<std::array<long double, NosSaida>>& alvos,
                   const ParametrosExecucao& parametros, ObservadorTreinamento& observador,
                   const PedidoInterrupcao* interrupcao, const RuidoTreino& ruido) {
    const auto NumPadroes = static_cast<int32_t>(entradas.size());
    std::vector<TEntradaReal> reais(NumPadroes);
    for (int32_t p = 0; p < NumPadroes; ++p)
        for (int32_t k = 0; k < NosEntrada; ++k) reais[p][k] = entradas[p][k];
    observador.IniciaTreinamento(parametros.NumRodadas);

    const SinalizacoesGuardadas sinalizacoes;
    // The exact exponential needs the default x87 control word, and the pairs of doubles its
    // exceptions masked, which the default word has: one read of the word decides both.
    const FuncaoExponencial exponencial = EscolheExponencial();
    ExecucaoTreino execucao(nos, pesos, parametros.Momento, parametros.Aprendizado, exponencial,
                            exponencial == &ExponencialExata);
    if (!ruido.Ligado()) {
        ExecutaRodadas(execucao, pesos, NumPadroes, alvos, parametros, observador, interrupcao,
                       [&](int32_t p) -> const TEntradaReal& { return reais[p]; });
        return;
    }
    // The inputs are flipped as they are handed out, the ±1 doubles negated exactly; the trainer
    // copies each presentation's inputs at once, so one buffer serves them all.
    SorteioRuido sorteio(ruido);
    TEntradaReal comRuido{};
    ExecutaRodadas(execucao, pesos, NumPadroes, alvos, parametros, observador, interrupcao,
                   [&](int32_t p) -> const TEntradaReal& {
                       comRuido = reais[p];
                       sorteio.Aplica(comRuido);
                       return comRuido;
                   });
}
