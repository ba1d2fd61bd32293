/*
 * Decides whether a user command may run on a network, its training set or a test set, and fills
 * or builds networks from values already read. The checks keep no state: they read the pointers
 * they are given, treat an absent network or set as a reason to refuse, and answer with the user's
 * message or nullopt. Where several conditions matter they are tested from the earliest step to
 * the latest, so the user hears first of the first step missing. The Aplica functions run their
 * check before touching the network, and CriaRedeConectada throws the refusal instead, having no
 * result to carry it.
 */
#include "comandos/RegrasComandos.h"

#include <algorithm>

#include "comandos/Sessao.h"
#include "comandos/TestePadroes.h"
#include "formatos/FormatoPadroes.h"
#include "formatos/FormatoRede.h"
#include "formatos/FormatoTreino.h"
#include "learning/ConjuntoTeste.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"
#include "plataforma/Windows1252.h"

bool PadraoAssociado(const TEntrada& entrada) { return entrada[0] != 0; }

// An absent network and a network without a training set both end as a null pointer and give
// false. A set with 17 slots also counts as undefined here, although RecusaSalvarTreino accepts
// it.
bool TreinamentoDefinido(const Rede* rede) {
    const Treinamento* treinamento = rede ? rede->ObtemTreinamento() : nullptr;
    return treinamento && treinamento->ObtemNumPadroes() >= 1 &&
           treinamento->ObtemNumPadroes() <= MaximoPadroes;
}

bool TodosPadroesAssociados(const Rede* rede) {
    // Guarantees a training set for the dereference below and at least one slot, so an empty loop
    // cannot end in true.
    if (!TreinamentoDefinido(rede)) return false;
    const Treinamento& treinamento = *rede->ObtemTreinamento();
    TEntrada entrada{};
    for (int32_t i = 0; i < treinamento.ObtemNumPadroes(); ++i) {
        treinamento.ObtemPadrao(i, entrada);
        if (!PadraoAssociado(entrada)) return false;
    }
    return true;
}

// Line breaks need their own test because they are valid Windows-1252 characters, yet would split
// the single line the files give the name.
std::optional<std::string> RecusaIdentificacaoRede(const std::string& identificacao) {
    if (identificacao.empty()) return "Informe a identificação da rede.";
    // The identification is written into every file of the network, one line, in Windows-1252.
    if (identificacao.find_first_of("\r\n") != std::string::npos)
        return "A identificação da rede não pode ter quebras de linha. Escolha outra "
               "identificação.";
    // Empty means every character can be stored; otherwise this is the character quoted in the
    // message.
    const std::string fora = PrimeiroCaractereForaDoWindows1252(identificacao);
    if (!fora.empty())
        return "A identificação da rede contém o caractere \"" + fora +
               "\", que os arquivos da rede não podem guardar. Escolha outra identificação.";
    return std::nullopt;
}

std::optional<std::string> RecusaCamadas(const std::vector<int32_t>& nosOcultos) {
    const auto numCamadas = static_cast<int32_t>(nosOcultos.size());
    if (numCamadas < 1 || numCamadas > MaximoCamadasOcultas)
        return "A rede deve ter de 1 a " + FormataInteiro(MaximoCamadasOcultas) +
               " camadas ocultas, não " + FormataInteiro(numCamadas) + ".";
    // The first bad layer ends the check. Counts {5, 0, 30} are refused for layer 2 with 0 nodes,
    // and the 30 is not mentioned.
    for (int32_t i = 0; i < numCamadas; ++i)
        if (nosOcultos[i] < 1 || nosOcultos[i] > MaximoNosOcultos)
            return "A camada oculta " + FormataInteiro(i + 1) + " deve ter de 1 a " +
                   FormataInteiro(MaximoNosOcultos) + " nós, não " + FormataInteiro(nosOcultos[i]) +
                   ".";
    return std::nullopt;
}

namespace {

// Saving, training, classifying and taking parameters all need a connected network.
std::optional<std::string> RecusaSemConexao(const Rede* rede) {
    if (!rede || !rede->EstaConectada()) return MensagemDefinaArquitetura;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> RecusaSalvarRede(const Rede* rede) { return RecusaSemConexao(rede); }

std::optional<std::string> RecusaCarregarTreino(const Rede* rede) { return RecusaSemConexao(rede); }

// Asks only that a training set exists, whatever its count; this is weaker than
// TreinamentoDefinido.
std::optional<std::string> RecusaSalvarTreino(const Rede* rede) {
    if (!rede || !rede->ObtemTreinamento()) return MensagemDefinaTreinamento;
    return std::nullopt;
}

// Needs slots to store into, but not that they are filled, since filling them is what the command
// does.
std::optional<std::string> RecusaCarregarPadroes(const Rede* rede) {
    if (!TreinamentoDefinido(rede)) return MensagemDefinaTreinamento;
    return std::nullopt;
}

std::optional<std::string> RecusaSalvarPadroes(const Rede* rede) {
    if (!rede || !rede->ObtemTreinamento()) return MensagemDefinaTreinamento;
    if (!TodosPadroesAssociados(rede)) return MensagemPadroesNaoAssociados;
    return std::nullopt;
}

std::optional<std::string> RecusaTreinar(const Rede* rede) {
    if (const auto recusa = RecusaSemConexao(rede)) return recusa;
    if (!TreinamentoDefinido(rede)) return MensagemDefinaTreinamento;
    if (!TodosPadroesAssociados(rede)) return MensagemPadroesNaoAssociados;
    return std::nullopt;
}

std::optional<std::string> RecusaClassificar(const Rede* rede) { return RecusaSemConexao(rede); }

std::optional<std::string> RecusaGerarTeste(const Rede* rede, const ConjuntoTeste* conjunto,
                                            int32_t k, int64_t m) {
    // The connection is not tested: the variants come from the stored patterns, not from the
    // weights.
    if (!TreinamentoDefinido(rede)) return MensagemDefinaTreinamento;
    if (!TodosPadroesAssociados(rede)) return MensagemPadroesNaoAssociados;
    // Asking for more variants than NumVariantes gives for k adds none. If it gave 20, then 10
    // patterns with m = 50 would count as 10 × 20 = 200 new drawings, not 500.
    const int64_t porPadrao = std::min(m, NumVariantes(k));
    return RecusaAlemDoLimite(
        conjunto ? conjunto->ObtemDesenhos().size() : 0,
        static_cast<std::size_t>(rede->ObtemTreinamento()->ObtemNumPadroes() * porPadrao));
}

// A set without drawings may be saved; only an absent one is refused, unlike in
// RecusaTestarConjunto.
std::optional<std::string> RecusaSalvarTeste(const ConjuntoTeste* conjunto) {
    if (!conjunto) return MensagemSemConjuntoTeste;
    return std::nullopt;
}

std::optional<std::string> RecusaTestarConjunto(const Rede* rede, const ConjuntoTeste* conjunto) {
    if (const auto recusa = RecusaSemConexao(rede)) return recusa;
    if (!conjunto) return MensagemSemConjuntoTeste;
    if (conjunto->ObtemDesenhos().empty()) return "O conjunto de teste não tem desenhos";
    return std::nullopt;
}

std::optional<std::string> RecusaPrecisaoDoTreino(const Sessao& sessao) {
    if (sessao.ObtemPrecisao() == Precisao::Exata) return std::nullopt;
    // The patience is tested for being set, not for its value, so a patience of 0 is refused in
    // double precision as well.
    if (sessao.ObtemRuido() > 0 || sessao.ObtemPaciencia())
        return "O ruído no treinamento e a parada pelo erro de teste só valem na precisão exata";
    return std::nullopt;
}

std::optional<std::string> RecusaPararPeloTeste(const ConjuntoTeste* conjunto) {
    if (!conjunto || conjunto->ObtemDesenhos().empty())
        return "Para parar quando o erro de teste não melhora, carregue ou gere um conjunto de "
               "teste com desenhos";
    return std::nullopt;
}

ResultadoComando AplicaTreino(Rede* rede, const DescricaoTreino& treino) {
    ResultadoComando resultado;
    resultado.Recusa = RecusaCarregarTreino(rede);
    if (resultado.Recusado()) return resultado;
    // The check above refuses a null network, so the pointer is valid here.
    rede->DefineTreinamento(treino.NumPadroes, treino.NumRodadas, treino.Momento,
                            treino.Aprendizado, treino.TaxaErro);
    return resultado;
}

std::string MensagemPadroesExcedentes(const std::string& textoNumPadroes, int32_t usados) {
    return "O Arquivo escolhido contêm " + textoNumPadroes +
           " padrão(ões), devido a configuração do treinamento, só serão utilizados " +
           FormataInteiro(usados) + " padrão(ões) do arquivo.";
}

ResultadoComando AplicaPadroes(Rede* rede, const DescricaoPadroes& padroes) {
    ResultadoComando resultado;
    resultado.Recusa = RecusaCarregarPadroes(rede);
    if (resultado.Recusado()) return resultado;
    const int32_t m = rede->ObtemTreinamento()->ObtemNumPadroes();
    // The number of patterns comes from the entries really read; TextoNumPadroes serves only the
    // warning. With 16 entries and m = 10, slots 0 to 9 are filled and the warning says 10; with 4
    // entries, n stays 4 and there is no warning.
    auto n = static_cast<int32_t>(padroes.Entradas.size());
    if (n > m) {
        resultado.Aviso = MensagemPadroesExcedentes(padroes.TextoNumPadroes, m);
        n = m;
    }
    // Every index is below the set's count, so no store can fail halfway.
    for (int32_t i = 0; i < n; ++i) rede->AssociaPadrao(i, padroes.Entradas[i]);
    return resultado;
}

namespace {

// Names count from 1 while indices count from 0: index 0 is "C1".
std::string NomeCamadaOculta(int32_t indice) { return "C" + FormataInteiro(indice + 1); }

}  // namespace

std::unique_ptr<Rede> CriaRedeConectada(const std::string& identificacao,
                                        const std::vector<int32_t>& nosOcultos,
                                        std::shared_ptr<FonteAleatoria> fonte,
                                        Rede::MostraMensagem mensagem) {
    // Refused before the network exists, so nothing has been drawn from the source yet.
    if (const auto recusa = RecusaCamadas(nosOcultos)) throw ErroPrecondicao(*recusa);
    auto rede = std::make_unique<Rede>(identificacao, std::move(fonte), std::move(mensagem));
    const auto numCamadas = static_cast<int32_t>(nosOcultos.size());
    rede->DefineNumCamadasOcultas(identificacao, numCamadas);
    for (int32_t i = 0; i < numCamadas; ++i) rede->CriaCamadaOculta(NomeCamadaOculta(i), i);
    // A second loop, so that every layer exists before any of them receives its nodes.
    for (int32_t i = 0; i < numCamadas; ++i) rede->DefineNosCamadaOculta(nosOcultos[i], i);
    // The panel connects once, when the last list gets its count.
    rede->Conecta();
    return rede;
}

std::unique_ptr<Rede> CriaRedeDoArquivo(const DescricaoRede& descricao,
                                        std::shared_ptr<FonteAleatoria> fonte,
                                        Rede::MostraMensagem mensagem) {
    auto rede =
        std::make_unique<Rede>(descricao.Identificacao, std::move(fonte), std::move(mensagem));
    const int32_t H = descricao.NumCamadasOcultas;
    rede->DefineNumCamadasOcultas(descricao.Identificacao, H);
    for (int32_t i = 0; i < H; ++i) rede->CriaCamadaOculta(NomeCamadaOculta(i), i);
    // Entry 0 of NosPorCamada is not a hidden layer, hence the i + 1: with H = 2 the hidden layers
    // take entries 1 and 2.
    for (int32_t i = 0; i < H; ++i) rede->DefineNosCamadaOculta(descricao.NosPorCamada[i + 1], i);
    // Stands where CriaRedeConectada calls Conecta: the weights come from the description. If this
    // throws, the half-built network is released with the local pointer and the caller gets none.
    rede->CarregaPesos(descricao);
    return rede;
}

std::optional<std::string> RecusaNomeArquivo(const std::string& nome) {
    if (nome.empty()) return "Informe o nome do arquivo.";
    // Only "/" separates folders. "pasta/" leaves an empty base, and "a/b.Rede" leaves "b.Rede".
    const std::string base = nome.substr(nome.find_last_of('/') + 1);  // npos + 1 is 0
    if (base.empty() || base == "." || base == "..")
        return "Informe o nome do arquivo: \"" + nome + "\" é só uma pasta.";
    // Compares the last dot, so ".Rede" is refused while ".a.Rede", whose last dot is at 2, is
    // accepted.
    if (base.find_last_of('.') == 0)
        return "Informe o nome do arquivo: \"" + nome + "\" tem só a extensão.";
    return std::nullopt;
}

std::string ComExtensao(const std::string& nome, const std::string& extensao) {
    const std::size_t inicioDoNome = nome.find_last_of('/') + 1;  // npos + 1 is 0
    const std::size_t ponto = nome.find_last_of('.');
    // A dot before the file-name part belongs to a folder. In "pasta.v1/rede" the dot is at 5 and
    // the name starts at 9, so the extension is appended; "rede.v2.txt" loses only ".txt".
    if (ponto == std::string::npos || ponto < inicioDoNome) return nome + extensao;
    return nome.substr(0, ponto) + extensao;
}
