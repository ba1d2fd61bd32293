#include "comandos/Sessao.h"

#include "comandos/RegrasComandos.h"
#include "plataforma/Erros.h"

Sessao::Sessao(std::shared_ptr<FonteAleatoria> fonte, FonteSemeada::Semeadura semeadura)
    : FontePesos(std::move(fonte), semeadura) {}

Rede& Sessao::ComecaRede(const std::string& identificacao, Rede::MostraMensagem mensagem) {
    SubstituiRede(
        std::make_unique<Rede>(identificacao, FontePesos.ObtemFonte(), std::move(mensagem)));
    return *RedeAtual;
}

void Sessao::SorteiaPesos() {
    Rede& rede = RedeCorrente();
    SementeDosPesos = FontePesos.ComecaSorteio();
    TreinosDosPesos = 0;
    rede.Conecta();
}

void Sessao::CarregaPesos(const DescricaoRede& descricao) {
    RedeCorrente().CarregaPesos(descricao);
    SementeDosPesos.reset();
    TreinosDosPesos = 0;
}

void Sessao::CriaRedeConectada(const std::string& identificacao,
                               const std::vector<int32_t>& nosOcultos) {
    if (const auto recusa = RecusaCamadas(nosOcultos)) throw ErroPrecondicao(*recusa);
    const std::optional<uint32_t> semente = FontePesos.ComecaSorteio();
    SubstituiRede(::CriaRedeConectada(identificacao, nosOcultos, FontePesos.ObtemFonte()));
    SementeDosPesos = semente;
}

void Sessao::CarregaRede(const DescricaoRede& descricao) {
    SubstituiRede(CriaRedeDoArquivo(descricao, FontePesos.ObtemFonte()));
}

Rede& Sessao::RedeCorrente() {
    return const_cast<Rede&>(static_cast<const Sessao&>(*this).RedeCorrente());
}

const Rede& Sessao::RedeCorrente() const {
    if (!RedeAtual)
        throw ErroPrecondicao("Nenhuma rede foi criada: informe a identificação da rede.");
    return *RedeAtual;
}

DescricaoExecucao Sessao::DescreveExecucao() const {
    const Rede& rede = RedeCorrente();
    const Treinamento& treinamento = rede.TreinamentoExistente();
    return {rede.ObtemNosPorCamada(), treinamento.ObtemMomento(), treinamento.ObtemAprendizado(),
            SementeDosPesos,          TreinosDosPesos > 0,        Ruido};
}

void Sessao::DefineConjuntoTeste(std::optional<ConjuntoTeste> conjunto) {
    Teste = conjunto ? std::make_shared<const ConjuntoTeste>(std::move(*conjunto)) : nullptr;
}

void Sessao::AcrescentaAoTeste(std::span<const DesenhoTeste> desenhos,
                               const std::string& identificacao) {
    ConjuntoTeste novo = Teste ? *Teste : ConjuntoTeste(identificacao);
    novo.Acrescenta(desenhos);
    Teste = std::make_shared<const ConjuntoTeste>(std::move(novo));
}

void Sessao::DefineRuido(int32_t celulas) {
    if (celulas < 0 || celulas > NosEntrada)
        throw ErroPrecondicao("O ruído deve trocar de 0 a 20 células.");
    Ruido = celulas;
}

RuidoTreino Sessao::RuidoDaExecucao() const {
    if (Ruido == 0) return {};
    const uint32_t semente = SementeDosPesos.value_or(FontePesos.ObtemFonte()->ObtemSemente());
    return {Ruido, SementeDoRuido(semente, TreinosDosPesos)};
}

uint32_t SementeDoRuido(uint32_t sementeDosPesos, int32_t treinosAnteriores) {
    uint64_t z = (uint64_t{sementeDosPesos} << 32 | static_cast<uint32_t>(treinosAnteriores)) +
                 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 33);
}

HistoricoCurvas& Sessao::PreparaCurva(char separadorDecimal) {
    Curvas.PreparaExecucao(RotuloExecucao(DescreveExecucao(), separadorDecimal),
                           RedeCorrente().TreinamentoExistente().ObtemTaxaErro());
    return Curvas;
}

void Sessao::SubstituiRede(std::unique_ptr<Rede> rede) {
    RedeAtual = std::move(rede);
    SementeDosPesos.reset();
    TreinosDosPesos = 0;
    Curvas.Limpa();
}
