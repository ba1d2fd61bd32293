#include "learning/UnitClasseTreinamento.h"

#include <charconv>

#include "formatos/FormatoPadroes.h"
#include "formatos/FormatoTreino.h"
#include "learning/Ativacao.h"
#include "plataforma/ArquivoTexto.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

Treinamento::Treinamento(std::string identificacao) : Identificacao(std::move(identificacao)) {}

void Treinamento::DefineParametros(double aprendizado, double taxaErro, int32_t numRodadas,
                                   double momento) {
    if (aprendizado > -1) Aprendizado = aprendizado;
    if (taxaErro > -1) TaxaErro = taxaErro;
    if (numRodadas > -1) NumRodadas = numRodadas;
    if (momento > -1) Momento = momento;
}

void Treinamento::DefineNumPadroes(int32_t num) {
    if (num < 0) return;
    NumPadroes = num;
    Padroes.resize(num);
}

namespace {

void VerificaIndice(int32_t indice, int32_t numPadroes) {
    if (indice < 0 || indice >= numPadroes)
        throw ErroPrecondicao("O padrão " + FormataInteiro(indice) +
                              " não existe no treinamento, que tem " + FormataInteiro(numPadroes) +
                              " padrões.");
}

}  // namespace

void Treinamento::AssociaPadrao(int32_t indice, const TEntrada& entrada) {
    VerificaIndice(indice, NumPadroes);
    std::unique_ptr<Padrao>& padrao = Padroes[indice];
    if (!padrao)
        padrao = std::make_unique<Padrao>(Identificacao + " Padrao " + FormataInteiro(indice));
    padrao->Define(entrada, FormataHexa(indice, 2));
}

void Treinamento::ObtemPadrao(int32_t indice, TEntrada& entrada) const {
    VerificaIndice(indice, NumPadroes);
    if (Padroes[indice])
        Padroes[indice]->ObtemEntrada(entrada);
    else
        entrada.fill(0);
}

const Padrao* Treinamento::ObtemPadraoGuardado(int32_t indice) const {
    return indice >= 0 && indice < NumPadroes ? Padroes[indice].get() : nullptr;
}

void Treinamento::GravaParametros(const std::string& nomeArquivo, char separador) const {
    ArquivoSaida saida(nomeArquivo);
    saida.EscreveLinha(RotulosTreino::Identificacao, Identificacao);
    saida.EscreveLinha(RotulosTreino::NumPadroes, FormataInteiro(NumPadroes));
    saida.EscreveLinha(RotulosTreino::Momento, FormataGeral(Momento, separador));
    saida.EscreveLinha(RotulosTreino::Aprendizado, FormataGeral(Aprendizado, separador));
    saida.EscreveLinha(RotulosTreino::TaxaErro, FormataGeral(TaxaErro, separador));
    saida.EscreveLinha(RotulosTreino::NumRodadas, FormataInteiro(NumRodadas));
    saida.Salva();
}

void Treinamento::GravaPadroes(const std::string& nomeArquivo) const {
    for (int32_t i = 0; i < NumPadroes; ++i)
        if (!Padroes[i])
            throw ErroPrecondicao("Nem todos os padrões estão associados: o padrão " +
                                  FormataInteiro(i) + " está vazio.");
    ArquivoSaida saida(nomeArquivo);
    saida.EscreveLinha(RotulosPadroes::Identificacao, Identificacao);
    saida.EscreveLinha(RotulosPadroes::NumPadroes, FormataInteiro(NumPadroes));
    for (int32_t i = 0; i < NumPadroes; ++i) Padroes[i]->Grava(saida);
    saida.Salva();
}

std::string InteiroParaBinario(int32_t valor, int32_t bitTopo) {
    std::string texto;
    for (int32_t b = bitTopo; b >= 0; --b) texto += (valor >> b) & 1 ? '1' : '0';
    return texto;
}

int32_t BinarioParaInteiro(const std::string& texto) {
    int32_t valor = 0;
    const auto n = static_cast<int32_t>(texto.size());
    for (int32_t p = 1; p <= n; ++p)
        if (texto[p - 1] == '1') valor += int32_t{1} << (n - p);
    return valor;
}

namespace {

// An 80-bit value held as two doubles, whose two loads cost far less than one 80-bit load. A
// node's output almost always splits exactly; a layer with one that does not (an output below
// about 1E-300) is read from its 80-bit values instead.
struct ParDeDoubles {
    double Alto, Baixo;
    operator long double() const { return static_cast<long double>(Alto) + Baixo; }
};

// Splits `valor` into a ParDeDoubles; returns whether the pair gives `valor` back exactly.
bool Divide(long double valor, ParDeDoubles& par) {
    par.Alto = static_cast<double>(valor);
    par.Baixo = static_cast<double>(valor - par.Alto);
    return static_cast<long double>(par) == valor;
}

// The working state of one training run, the algorithm of TreinaLiteral (learning/TreinoLiteral.h)
// with its work fused for speed. Every matrix t of the network is held as one contiguous block
// (n[t], n[t+1]) in the same [k][j] order as TPesosRede: k a node of layer t, j a node of layer
// t+1, as in every loop below. The arithmetic and the order of every sum are exactly those of the
// algorithm. 80-bit loads and stores dominate the run, so each weight is loaded and stored once
// per pattern: the update of a weight also adds it, already changed, into the next pattern's
// forward pass, which the algorithm would only make afterwards.
//
// Where each step of one pattern p happens:
// 1. forward pass: PassoDireto for the run's first pattern (IniciaCom); for every later one,
//    AtualizaMatriz while presenting pattern p - 1, into SaidaProxima;
// 2. output deltas and ½ Σ (alvo - o)²: DeltasDeSaida;
// 3. hidden deltas, last hidden layer first: DeltasOcultos;
// 4. update with momentum, matrix 0 first: AtualizaMatriz, which also forms pattern p + 1's
//    forward pass of layer t+1 (step 1);
// 5. mean error and stop test: the round loop of Treinamento::Treina.
class ExecucaoTreino {
  public:
    ExecucaoTreino(const TNosPorCamada& nos, const TPesosRede& pesos, double momento,
                   double aprendizado, FuncaoExponencial exponencial)
        : L(static_cast<int32_t>(nos.size())),
          n(nos),
          Momento(momento),
          Aprendizado(aprendizado),
          Exponencial(exponencial),
          W(L - 1),
          DeltaW(L - 1),
          Saida(L),
          SaidaProxima(L),
          Pares(L),
          ParesProxima(L),
          Exatos(L, false),
          ExatosProxima(L, false),
          Delta(L),
          TaxaVezesDelta(L) {
        for (int32_t t = 0; t + 1 < L; ++t) {
            W[t].resize(static_cast<size_t>(n[t]) * n[t + 1]);
            DeltaW[t].assign(W[t].size(), 0.0L);
            for (int32_t k = 0; k < n[t]; ++k)
                for (int32_t j = 0; j < n[t + 1]; ++j) W[t][k * n[t + 1] + j] = pesos[t][k][j];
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
    void IniciaCom(const TEntrada& entrada) {
        Entrada = entrada;
        PassoDireto();
    }

    // Presents the pattern whose forward pass is done: output deltas, hidden deltas backwards,
    // update with momentum together with the forward pass of `proxima`. Returns ½ Σ (alvo - o)².
    long double ApresentaPadrao(const std::array<long double, NosSaida>& alvo,
                                const TEntrada& proxima) {
        const long double erro = DeltasDeSaida(alvo);
        DeltasOcultos();
        EntradaProxima = proxima;
        for (int32_t t = 0; t + 1 < L; ++t) {
            if (t == 0)
                AtualizaMatriz(0, Entrada.data(), EntradaProxima.data());
            else if (Exatos[t] && ExatosProxima[t])
                AtualizaMatriz(t, Pares[t].data(), ParesProxima[t].data());
            else
                AtualizaMatriz(t, Saida[t].data(), SaidaProxima[t].data());
            if (t + 2 < L)
                ExatosProxima[t + 1] = DividePares(SaidaProxima[t + 1], ParesProxima[t + 1]);
        }
        Entrada = EntradaProxima;
        std::swap(Saida, SaidaProxima);
        std::swap(Pares, ParesProxima);
        std::swap(Exatos, ExatosProxima);
        return erro;
    }

    void DevolveEm(TPesosRede& pesos) const {
        for (int32_t t = 0; t + 1 < L; ++t)
            for (int32_t k = 0; k < n[t]; ++k)
                for (int32_t j = 0; j < n[t + 1]; ++j) pesos[t][k][j] = W[t][k * n[t + 1] + j];
    }

  private:
    static bool DividePares(const TArrayDouble& valores, std::vector<ParDeDoubles>& pares) {
        bool exatos = true;
        for (size_t k = 0; k < valores.size(); ++k) exatos = Divide(valores[k], pares[k]) && exatos;
        return exatos;
    }

    // net(t+1)[j] = Σ from k = 0 of x(k) · W(t)[k][j], then o(t+1)[j] = Ativacao(net), where x is
    // layer t's output (the inputs themselves for t = 0).
    void PassoDireto() {
        for (int32_t t = 0; t + 1 < L; ++t) {
            const int32_t nk = n[t], nj = n[t + 1];
            const long double* w = W[t].data();
            for (int32_t j = 0; j < nj; ++j) {
                long double net = 0;
                for (int32_t k = 0; k < nk; ++k)
                    net += (t == 0 ? Entrada[k] : Saida[t][k]) * w[k * nj + j];
                Saida[t + 1][j] = Ativacao(net, Exponencial);
            }
            Exatos[t + 1] = DividePares(Saida[t + 1], Pares[t + 1]);
        }
    }

    // δ(L-1)[j] = o (1 - o) (alvo - o) for each output node j; returns ½ Σ (alvo - o)².
    long double DeltasDeSaida(const std::array<long double, NosSaida>& alvo) {
        long double erro = 0;
        const long double* o = Saida[L - 1].data();
        for (int32_t j = 0; j < NosSaida; ++j) {
            Delta[L - 1][j] = o[j] * (1 - o[j]) * (alvo[j] - o[j]);
            erro += (alvo[j] - o[j]) * (alvo[j] - o[j]);
        }
        return erro * 0.5L;
    }

    // From the last hidden layer back: δ(t)[k] = o (1 - o) · Σ from j = 0 of W(t)[k][j] δ(t+1)[j],
    // with the weights in force before this pattern's update. Four rows k side by side.
    void DeltasOcultos() {
        for (int32_t t = L - 2; t >= 1; --t) {
            const long double* w = W[t].data();
            const long double* d = Delta[t + 1].data();
            const long double* o = Saida[t].data();
            long double* delta = Delta[t].data();
            const int32_t nk = n[t], nj = n[t + 1];
            int32_t k = 0;
            for (; k + 4 <= nk; k += 4) {
                const long double* r0 = w + k * nj;
                const long double *r1 = r0 + nj, *r2 = r1 + nj, *r3 = r2 + nj;
                long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
                for (int32_t j = 0; j < nj; ++j) {
                    const long double dj = d[j];
                    s0 += r0[j] * dj;
                    s1 += r1[j] * dj;
                    s2 += r2[j] * dj;
                    s3 += r3[j] * dj;
                }
                delta[k] = o[k] * (1 - o[k]) * s0;
                delta[k + 1] = o[k + 1] * (1 - o[k + 1]) * s1;
                delta[k + 2] = o[k + 2] * (1 - o[k + 2]) * s2;
                delta[k + 3] = o[k + 3] * (1 - o[k + 3]) * s3;
            }
            for (; k < nk; ++k) {
                const long double* r = w + k * nj;
                long double s = 0;
                for (int32_t j = 0; j < nj; ++j) s += r[j] * d[j];
                delta[k] = o[k] * (1 - o[k]) * s;
            }
        }
    }

    // Δw(t)[k][j] = Momento · Δw(t)[k][j] + Aprendizado · δ(t+1)[j] · x(k); W += Δw; and with each
    // changed weight the next pattern's net(t+1)[j] = Σ from k = 0 of y(k) · W(t)[k][j], where x
    // and y are layer t's values for this pattern and the next (the inputs themselves for t = 0).
    // Two nodes j side by side, which keeps everything of the inner loop in the x87 registers.
    template <typename Valor>
    void AtualizaMatriz(int32_t t, const Valor* x, const Valor* y) {
        const int32_t nk = n[t], nj = n[t + 1];
        const long double momento = Momento;
        long double* taxaDelta = TaxaVezesDelta[t + 1].data();
        for (int32_t j = 0; j < nj; ++j) taxaDelta[j] = Aprendizado * Delta[t + 1][j];
        long double* proxima = SaidaProxima[t + 1].data();
        int32_t j = 0;
        for (; j + 2 <= nj; j += 2) {
            const long double a0 = taxaDelta[j], a1 = taxaDelta[j + 1];
            long double* w = W[t].data() + j;
            long double* dw = DeltaW[t].data() + j;
            long double s0 = 0, s1 = 0;
            for (int32_t k = 0; k < nk; ++k, w += nj, dw += nj) {
                const long double xk = x[k], yk = y[k];
                const long double d0 = momento * dw[0] + a0 * xk;
                dw[0] = d0;
                const long double w0 = w[0] + d0;
                w[0] = w0;
                s0 += yk * w0;
                const long double d1 = momento * dw[1] + a1 * xk;
                dw[1] = d1;
                const long double w1 = w[1] + d1;
                w[1] = w1;
                s1 += yk * w1;
            }
            proxima[j] = Ativacao(s0, Exponencial);
            proxima[j + 1] = Ativacao(s1, Exponencial);
        }
        for (; j < nj; ++j) {
            const long double a = taxaDelta[j];
            long double* w = W[t].data() + j;
            long double* dw = DeltaW[t].data() + j;
            long double s = 0;
            for (int32_t k = 0; k < nk; ++k, w += nj, dw += nj) {
                const long double d = momento * dw[0] + a * x[k];
                dw[0] = d;
                const long double novo = w[0] + d;
                w[0] = novo;
                s += y[k] * novo;
            }
            proxima[j] = Ativacao(s, Exponencial);
        }
    }

    const int32_t L;                         // layers, 3 to 6
    const TNosPorCamada& n;                  // (L) node counts
    const double Momento, Aprendizado;       // the run's parameters
    const FuncaoExponencial Exponencial;     // e^x of the activation, chosen once per run
    std::vector<TArrayDouble> W;             // (L-1, n[t] * n[t+1]) weights, [k][j] order
    std::vector<TArrayDouble> DeltaW;        // (L-1, n[t] * n[t+1]) previous weight changes
    TEntrada Entrada{}, EntradaProxima{};    // inputs of the pattern presented and the next
    std::vector<TArrayDouble> Saida;         // (L, n[t]) outputs of the pattern presented
    std::vector<TArrayDouble> SaidaProxima;  // (L, n[t]) outputs of the next pattern, as made
    std::vector<std::vector<ParDeDoubles>> Pares, ParesProxima;  // (L, n[t]) the outputs split
    std::vector<bool> Exatos, ExatosProxima;   // (L) whether layer t's pairs are exact
    std::vector<TArrayDouble> Delta;           // (L, n[t]) deltas; layer 0 unused
    std::vector<TArrayDouble> TaxaVezesDelta;  // (L, n[t]) Aprendizado · δ, per update
};

void VerificaForma(int32_t numCamadas, const TNosPorCamada& nos, const TPesosRede& pesos) {
    bool certa = numCamadas >= 3 && numCamadas <= 6 &&
                 static_cast<int32_t>(nos.size()) == numCamadas && nos.front() == NosEntrada &&
                 nos.back() == NosSaida && static_cast<int32_t>(pesos.size()) == numCamadas - 1;
    for (int32_t t = 0; certa && t + 1 < numCamadas; ++t) {
        certa = nos[t] > 0 && static_cast<int32_t>(pesos[t].size()) == nos[t];
        for (const TArrayDouble& linha : pesos[t])
            certa = certa && static_cast<int32_t>(linha.size()) == nos[t + 1];
    }
    if (!certa) throw ErroPrecondicao("Os pesos entregues ao treinamento não formam uma rede.");
}

}  // namespace

void Treinamento::Treina(int32_t numCamadas, const TNosPorCamada& nos, TPesosRede& pesos,
                         ObservadorTreinamento& observador,
                         const PedidoInterrupcao* interrupcao) const {
    VerificaForma(numCamadas, nos, pesos);
    if (NumPadroes < 1)
        throw ErroPrecondicao("O treinamento não tem padrões: escolha o número de padrões.");

    // Preparation: the patterns' inputs and their four target bits, from the output texts.
    std::vector<TEntrada> entradas(NumPadroes);
    std::vector<std::array<long double, NosSaida>> alvos(NumPadroes);
    for (int32_t p = 0; p < NumPadroes; ++p) {
        if (!Padroes[p])
            throw ErroPrecondicao(
                "O padrão " + FormataInteiro(p) +
                " não está associado: associe todos os padrões antes de treinar.");
        std::string saida;
        Padroes[p]->ObtemDados(entradas[p], saida);
        int32_t numero = 0;
        const auto lido = std::from_chars(saida.data(), saida.data() + saida.size(), numero, 16);
        if (saida.empty() || lido.ec != std::errc() || lido.ptr != saida.data() + saida.size())
            throw ErroConversao("'" + saida + "' não é um número hexadecimal válido.");
        const std::string bits = InteiroParaBinario(numero, 3);
        for (int32_t j = 0; j < NosSaida; ++j) alvos[p][j] = bits[j] == '1' ? 1.0L : 0.0L;
    }
    observador.IniciaTreinamento(NumRodadas);

    ExecucaoTreino execucao(nos, pesos, Momento, Aprendizado, EscolheExponencial());
    execucao.IniciaCom(entradas[0]);
    const long double limite = static_cast<long double>(TaxaErro) / 100;
    ProgressoTreinamento progresso;
    progresso.NumRodadas = NumRodadas;
    // Rounds: every pattern in slot order, then the round's mean error and the stop tests.
    for (int32_t r = 0; r < NumRodadas && !progresso.TaxaAlcancada && !progresso.Interrompido;) {
        long double soma = 0;
        for (int32_t p = 0; p < NumPadroes; ++p)
            soma += execucao.ApresentaPadrao(alvos[p], entradas[(p + 1) % NumPadroes]);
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
    }
    execucao.DevolveEm(pesos);
}
