/*
 * Keeps the training parameters and the pattern slots of a network, and hands them to the trainers
 * in the form these take. A slot's number is also what the network must learn: AssociaPadrao
 * stores it as hexadecimal text, and PreparaPadroes turns that text back into target bits. The
 * slots must first be created with DefineNumPadroes and then filled, since both training methods
 * go through PreparaPadroes, which refuses an empty set or an empty slot. Training reads this
 * object without changing it; the results go into the caller's weights.
 */
#include "learning/UnitClasseTreinamento.h"

#include <charconv>

#include "learning/ExecucaoTreino.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

Treinamento::Treinamento(std::string identificacao) : Identificacao(std::move(identificacao)) {}

void Treinamento::DefineParametros(double aprendizado, double taxaErro, int32_t numRodadas,
                                   double momento) {
    // A NaN fails this comparison too, so it also leaves the parameter as it was.
    if (aprendizado > -1) Aprendizado = aprendizado;
    if (taxaErro > -1) TaxaErro = taxaErro;
    if (numRodadas > -1) NumRodadas = numRodadas;
    if (momento > -1) Momento = momento;
}

void Treinamento::DefineNumPadroes(int32_t num) {
    if (num < 0) return;
    NumPadroes = num;
    // Shrinking destroys the patterns of the dropped slots, so a pointer to one from
    // ObtemPadraoGuardado dies with it. Growing adds empty slots and leaves the existing Padrao
    // objects where they are.
    Padroes.resize(num);
}

namespace {

// Runs before Padroes is indexed, which does no range check of its own.
void VerificaIndice(int32_t indice, int32_t numPadroes) {
    if (indice < 0 || indice >= numPadroes)
        throw ErroPrecondicao("O padrão " + FormataInteiro(indice) +
                              " não existe no treinamento, que tem " + FormataInteiro(numPadroes) +
                              " padrões.");
}

}  // namespace

void Treinamento::AssociaPadrao(int32_t indice, const TEntrada& entrada) {
    VerificaIndice(indice, NumPadroes);
    // A reference to the slot, so a newly made pattern lands in the set. An existing pattern is
    // redefined in place, and pointers to it stay valid.
    std::unique_ptr<Padrao>& padrao = Padroes[indice];
    if (!padrao)
        padrao = std::make_unique<Padrao>(Identificacao + " Padrao " + FormataInteiro(indice));
    // Slot 10 gets the text "0A", which PreparaPadroes later parses as base 16.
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

std::string InteiroParaBinario(int32_t valor, int32_t bitTopo) {
    std::string texto;
    for (int32_t b = bitTopo; b >= 0; --b) texto += (valor >> b) & 1 ? '1' : '0';
    return texto;
}

int32_t BinarioParaInteiro(const std::string& texto) {
    int32_t valor = 0;
    const auto n = static_cast<int32_t>(texto.size());
    // The character at p weighs 2^(n - p): in "1010", p = 1 adds 8 and p = 3 adds 2, giving 10. An
    // empty text gives 0.
    for (int32_t p = 1; p <= n; ++p)
        if (texto[p - 1] == '1') valor += int32_t{1} << (n - p);
    return valor;
}

namespace {

void VerificaForma(int32_t numCamadas, const TNosPorCamada& nos, const TPesosRede& pesos) {
    // The order of the tests matters: the size of `nos` is confirmed before front() and back() are
    // read. At least three layers means at least one hidden layer.
    bool certa = numCamadas >= 3 && numCamadas <= MaximoCamadasOcultas + 2 &&
                 static_cast<int32_t>(nos.size()) == numCamadas && nos.front() == NosEntrada &&
                 nos.back() == NosSaida && static_cast<int32_t>(pesos.size()) == numCamadas - 1;
    // Stops at the first matrix that does not fit. Matrix t needs one row per node of layer t and
    // one column per node of layer t+1.
    for (int32_t t = 0; certa && t + 1 < numCamadas; ++t) {
        certa = nos[t] > 0 && static_cast<int32_t>(pesos[t].size()) == nos[t];
        for (const TArrayDouble& linha : pesos[t])
            certa = certa && static_cast<int32_t>(linha.size()) == nos[t + 1];
    }
    if (!certa) throw ErroPrecondicao("Os pesos entregues ao treinamento não formam uma rede.");
}

}  // namespace

Treinamento::PadroesDeTreino Treinamento::PreparaPadroes() const {
    if (NumPadroes < 1)
        throw ErroPrecondicao("O treinamento não tem padrões: escolha o número de padrões.");
    PadroesDeTreino padroes{std::vector<TEntrada>(NumPadroes),
                            std::vector<std::array<long double, NosSaida>>(NumPadroes)};
    for (int32_t p = 0; p < NumPadroes; ++p) {
        if (!Padroes[p])
            throw ErroPrecondicao(
                "O padrão " + FormataInteiro(p) +
                " não está associado: associe todos os padrões antes de treinar.");
        std::string saida;
        Padroes[p]->ObtemDados(padroes.Entradas[p], saida);
        int32_t numero = 0;
        // from_chars stops at the first character it cannot use and still reports success, so the
        // end pointer is compared as well: "0G" would otherwise pass as 0.
        const auto lido = std::from_chars(saida.data(), saida.data() + saida.size(), numero, 16);
        if (saida.empty() || lido.ec != std::errc() || lido.ptr != saida.data() + saida.size())
            throw ErroConversao("'" + saida + "' não é um número hexadecimal válido.");
        // Bits 3 to 0 give four characters, highest first, so "0A" becomes 1010 and the targets 1,
        // 0, 1, 0. Higher bits are dropped.
        const std::string bits = InteiroParaBinario(numero, 3);
        for (int32_t j = 0; j < NosSaida; ++j) padroes.Alvos[p][j] = bits[j] == '1' ? 1.0L : 0.0L;
    }
    return padroes;
}

void Treinamento::Treina(int32_t numCamadas, const TNosPorCamada& nos, TPesosRede& pesos,
                         ObservadorTreinamento& observador, const PedidoInterrupcao* interrupcao,
                         const RuidoTreino& ruido) const {
    VerificaForma(numCamadas, nos, pesos);
    const PadroesDeTreino padroes = PreparaPadroes();
    ExecutaTreino(nos, pesos, padroes.Entradas, padroes.Alvos,
                  {Momento, Aprendizado, TaxaErro, NumRodadas}, observador, interrupcao, ruido);
}

// The leading `::` in the call picks the free function; the bare name would find this member
// instead.
void Treinamento::TreinaDuplo(const TNosPorCamada& nos, std::vector<ExecucaoDupla>& execucoes,
                              CaminhoSimd caminho, const PedidoInterrupcao* interrupcao,
                              const PedidoInterrupcao* semNovas) const {
    // The double trainer takes slot p's targets as p in four bits: its pattern's output, which
    // AssociaPadrao writes as p.
    const PadroesDeTreino padroes = PreparaPadroes();
    ::TreinaDuplo(nos, execucoes, padroes.Entradas, {Momento, Aprendizado, TaxaErro, NumRodadas},
                  caminho, interrupcao, semNovas);
}
