/*
 * Holds one current network with the record of where its weights came from, and trains it. The
 * seed, the run count and the round count of the weights change together: new weights or a new
 * network reset them, finished runs advance the two counts, and the run's label and noise seed are
 * derived from them. Exact runs go through TreinoDaSessao; double runs go through TreinaJuntas,
 * which copies the weights out, trains them and writes them back. Work on the network needs one to
 * exist first, while the test set, noise, patience and precision outlive its replacement.
 */
#include "comandos/Sessao.h"

#include <algorithm>

#include "comandos/RegrasComandos.h"
#include "comandos/TreinoSessao.h"
#include "plataforma/Erros.h"

Sessao::Sessao(std::shared_ptr<FonteAleatoria> fonte, FonteSemeada::Semeadura semeadura)
    : FontePesos(std::move(fonte), semeadura) {}

Rede& Sessao::ComecaRede(const std::string& identificacao, Rede::MostraMensagem mensagem) {
    SubstituiRede(
        std::make_unique<Rede>(identificacao, FontePesos.ObtemFonte(), std::move(mensagem)));
    return *RedeAtual;
}

void Sessao::SorteiaPesos() {
    // Taken first so that a session without a network throws before the source is reseeded.
    Rede& rede = RedeCorrente();
    // Must come before Conecta, which draws the weights; otherwise the recorded seed would not be
    // the one that gave them.
    SementeDosPesos = FontePesos.ComecaSorteio();
    TreinosDosPesos = 0;
    RodadasDosPesos = 0;
    rede.Conecta();
}

void Sessao::CarregaPesos(const DescricaoRede& descricao) {
    RedeCorrente().CarregaPesos(descricao);
    // Reset only after the load succeeded, so a failed load does not erase the record. Weights
    // read from a file have no known seed.
    SementeDosPesos.reset();
    TreinosDosPesos = 0;
    RodadasDosPesos = 0;
}

void Sessao::CriaRedeConectada(const std::string& identificacao,
                               const std::vector<int32_t>& nosOcultos) {
    // The free function checks this too, but only after ComecaSorteio would have reseeded the
    // source for a network that is never built.
    if (const auto recusa = RecusaCamadas(nosOcultos)) throw ErroPrecondicao(*recusa);
    const std::optional<uint32_t> semente = FontePesos.ComecaSorteio();
    SubstituiRede(::CriaRedeConectada(identificacao, nosOcultos, FontePesos.ObtemFonte()));
    // SubstituiRede clears SementeDosPesos, so the seed waits in a local and is stored after the
    // call.
    SementeDosPesos = semente;
}

void Sessao::CarregaRede(const DescricaoRede& descricao) {
    // The new network is complete before SubstituiRede runs, so a failure while building it leaves
    // the current one in place.
    SubstituiRede(CriaRedeDoArquivo(descricao, FontePesos.ObtemFonte()));
}

Rede& Sessao::RedeCorrente() {
    // Dropping const is valid because this overload runs on a session that is not const; the check
    // for an absent network stays in one place.
    return const_cast<Rede&>(static_cast<const Sessao&>(*this).RedeCorrente());
}

const Rede& Sessao::RedeCorrente() const {
    if (!RedeAtual)
        throw ErroPrecondicao("Nenhuma rede foi criada: informe a identificação da rede.");
    return *RedeAtual;
}

// TreinaJuntas compares both values, so sessions trained together need the same path even in exact
// precision, where it is not used to compute.
void Sessao::DefinePrecisao(Precisao precisao, CaminhoSimd caminho) {
    PrecisaoAtual = precisao;
    CaminhoDuplo = caminho;
}

void Sessao::Treina(ObservadorTreinamento& observador, const PedidoInterrupcao* interrupcao) {
    Sessao* sessao = this;
    ObservadorTreinamento* observadores = &observador;
    if (PrecisaoAtual == Precisao::Exata) {
        TreinoDaSessao treino(*this);
        treino.Executa(observador, interrupcao);
        treino.Conclui(*this);
    } else {
        // A double run is a group of one. The two functions cannot call each other endlessly:
        // TreinaJuntas comes back to Treina only in exact precision.
        TreinaJuntas({&sessao, 1}, {&observadores, 1}, interrupcao, nullptr);
    }
}

namespace {

// Any difference counts, because the double trainer runs the whole group on the first session's
// training set.
bool MesmoTreinamento(const Treinamento& a, const Treinamento& b) {
    if (a.ObtemMomento() != b.ObtemMomento() || a.ObtemAprendizado() != b.ObtemAprendizado() ||
        a.ObtemTaxaErro() != b.ObtemTaxaErro() || a.ObtemNumRodadas() != b.ObtemNumRodadas() ||
        a.ObtemNumPadroes() != b.ObtemNumPadroes())
        return false;
    for (int32_t p = 0; p < a.ObtemNumPadroes(); ++p) {
        const Padrao* deA = a.ObtemPadraoGuardado(p);
        const Padrao* deB = b.ObtemPadraoGuardado(p);
        if (!deA || !deB) {
            // At least one pointer is null here, so they are equal only when both slots are empty.
            if (deA != deB) return false;
            continue;
        }
        TEntrada entradaA, entradaB;
        a.ObtemPadrao(p, entradaA);
        b.ObtemPadrao(p, entradaB);
        if (entradaA != entradaB) return false;
    }
    return true;
}

}  // namespace

std::vector<bool> Sessao::TreinaJuntas(std::span<Sessao* const> sessoes,
                                       std::span<ObservadorTreinamento* const> observadores,
                                       const PedidoInterrupcao* interrupcao,
                                       const PedidoInterrupcao* semNovas) {
    std::vector<bool> feitas(sessoes.size(), false);
    // front() below needs at least one session.
    if (sessoes.empty()) return feitas;
    const Sessao& primeira = *sessoes.front();
    const Rede& redePrimeira = primeira.RedeCorrente();
    const Treinamento& treinamento = redePrimeira.TreinamentoExistente();
    const TNosPorCamada nos = redePrimeira.ObtemNosPorCamada();
    if (observadores.size() != sessoes.size() ||
        std::find(observadores.begin(), observadores.end(), nullptr) != observadores.end())
        throw ErroPrecondicao("Cada execução treinada junto com outras precisa de um observador.");
    // Starts at the first session too, since its noise and patience also need checking. The whole
    // group is checked before any run begins.
    for (const Sessao* sessao : sessoes) {
        if (const auto recusa = RecusaPrecisaoDoTreino(*sessao)) throw ErroPrecondicao(*recusa);
        const Rede& rede = sessao->RedeCorrente();
        if (sessao->PrecisaoAtual != primeira.PrecisaoAtual ||
            sessao->CaminhoDuplo != primeira.CaminhoDuplo || rede.ObtemNosPorCamada() != nos ||
            !MesmoTreinamento(rede.TreinamentoExistente(), treinamento))
            throw ErroPrecondicao(
                "As execuções treinadas juntas precisam da mesma precisão, da mesma topologia e "
                "do mesmo treinamento.");
    }

    // An absent request counts as never asked.
    const auto pedido = [](const PedidoInterrupcao* p) { return p && p->FoiPedido(); };
    if (primeira.PrecisaoAtual == Precisao::Exata) {
        // Both requests are read before each run, so one made during the second of four runs gives
        // true, true, false, false: the second still counts as made.
        for (std::size_t i = 0; i < sessoes.size() && !pedido(semNovas) && !pedido(interrupcao);
             ++i) {
            sessoes[i]->Treina(*observadores[i], interrupcao);
            feitas[i] = true;
        }
        return feitas;
    }
    // The double trainer starts a lane's worth at once, whatever semNovas says.
    if (pedido(semNovas)) return feitas;
    std::vector<ExecucaoDupla> execucoes(sessoes.size());
    // All weights are gathered before training starts, so a refusal here leaves every network as
    // it was.
    for (std::size_t i = 0; i < sessoes.size(); ++i) {
        // MontaPesos refuses a network that is not connected.
        execucoes[i].Pesos = sessoes[i]->RedeCorrente().MontaPesos().Pesos;
        execucoes[i].Observador = observadores[i];
    }
    treinamento.TreinaDuplo(nos, execucoes, primeira.CaminhoDuplo, interrupcao, semNovas);
    for (std::size_t i = 0; i < sessoes.size(); ++i) {
        // A run that never started keeps its network's weights and its session's counts.
        if (!execucoes[i].Executada) continue;
        sessoes[i]->RedeCorrente().DevolvePesos(execucoes[i].Pesos);
        sessoes[i]->TerminaTreino(execucoes[i].Fim.Rodada);
        feitas[i] = true;
    }
    return feitas;
}

DescricaoExecucao Sessao::DescreveExecucao() const {
    const Rede& rede = RedeCorrente();
    const Treinamento& treinamento = rede.TreinamentoExistente();
    DescricaoExecucao descricao{rede.ObtemNosPorCamada(), treinamento.ObtemMomento(),
                                treinamento.ObtemAprendizado(), SementeDosPesos,
                                TreinosDosPesos > 0};
    descricao.PrecisaoDoTreino = PrecisaoAtual;
    // The coming run is numbered on from the rounds already done: after runs of 100 and 50 rounds
    // this is 150.
    descricao.RodadaInicial = RodadasDosPesos;
    descricao.Ruido = Ruido;
    return descricao;
}

void Sessao::DefineConjuntoTeste(std::optional<ConjuntoTeste> conjunto) {
    Teste = conjunto ? std::make_shared<const ConjuntoTeste>(std::move(*conjunto)) : nullptr;
}

void Sessao::AcrescentaAoTeste(std::span<const DesenhoTeste> desenhos,
                               const std::string& identificacao) {
    // Works on a copy and swaps the pointer last, so a refusal leaves the old set in place. The
    // name is used only when there is no set yet.
    ConjuntoTeste novo = Teste ? *Teste : ConjuntoTeste(identificacao);
    novo.Acrescenta(desenhos);
    Teste = std::make_shared<const ConjuntoTeste>(std::move(novo));
}

// The precision is not looked at here; noise set together with double precision is refused when
// training starts.
void Sessao::DefineRuido(int32_t celulas) {
    if (celulas < 0 || celulas > NosEntrada)
        throw ErroPrecondicao("O ruído deve trocar de 0 a 20 células.");
    Ruido = celulas;
}

RuidoTreino Sessao::RuidoDaExecucao() const {
    if (Ruido == 0) return {};
    // The run count goes into the seed as well, so a second run on the same weights gets different
    // noise.
    const uint32_t semente = SementeDosPesos.value_or(FontePesos.ObtemFonte()->ObtemSemente());
    return {Ruido, SementeDoRuido(semente, TreinosDosPesos)};
}

uint32_t SementeDoRuido(uint32_t sementeDosPesos, int32_t treinosAnteriores) {
    // The seed fills the high 32 bits and the run count the low 32, so no two pairs collide: seed
    // 1 after 2 runs packs to 4294967298. The cast to unsigned keeps a negative count from
    // spreading its sign into the seed's half. Sums and products wrap modulo 2^64.
    uint64_t z = (uint64_t{sementeDosPesos} << 32 | static_cast<uint32_t>(treinosAnteriores)) +
                 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    z ^= z >> 31;
    // Shifting by 33 leaves 31 bits, so the result is at most 2147483647.
    return static_cast<uint32_t>(z >> 33);
}

// Call it before the run: the label is read from the counts, which TerminaTreino advances
// afterwards.
HistoricoCurvas& Sessao::PreparaCurva() {
    Curvas.PreparaExecucao(DescreveExecucao(),
                           RedeCorrente().TreinamentoExistente().ObtemTaxaErro());
    return Curvas;
}

void Sessao::SubstituiRede(std::unique_ptr<Rede> rede) {
    // Destroys the previous network, so references obtained from ComecaRede or RedeCorrente are no
    // longer valid after this.
    RedeAtual = std::move(rede);
    SementeDosPesos.reset();
    TreinosDosPesos = 0;
    RodadasDosPesos = 0;
    Curvas.Limpa();
}
