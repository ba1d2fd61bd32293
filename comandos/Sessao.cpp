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
    RodadasDosPesos = 0;
    rede.Conecta();
}

void Sessao::CarregaPesos(const DescricaoRede& descricao) {
    RedeCorrente().CarregaPesos(descricao);
    SementeDosPesos.reset();
    TreinosDosPesos = 0;
    RodadasDosPesos = 0;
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
    DescricaoExecucao descricao{rede.ObtemNosPorCamada(), treinamento.ObtemMomento(),
                                treinamento.ObtemAprendizado(), SementeDosPesos,
                                TreinosDosPesos > 0};
    descricao.RodadaInicial = RodadasDosPesos;
    return descricao;
}

HistoricoCurvas& Sessao::PreparaCurva() {
    Curvas.PreparaExecucao(DescreveExecucao(),
                           RedeCorrente().TreinamentoExistente().ObtemTaxaErro());
    return Curvas;
}

void Sessao::SubstituiRede(std::unique_ptr<Rede> rede) {
    RedeAtual = std::move(rede);
    SementeDosPesos.reset();
    TreinosDosPesos = 0;
    RodadasDosPesos = 0;
    Curvas.Limpa();
}
