#include "lote/Passos.h"

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoRede.h"
#include "arquivos/ArquivoTreino.h"
#include "comandos/RegrasComandos.h"
#include "learning/UnitClasseClassificacao.h"
#include "lote/BarraProgresso.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"

namespace {

std::string Topologia(const TNosPorCamada& nos) {
    std::string texto;
    for (std::size_t t = 0; t < nos.size(); ++t)
        texto += (t > 0 ? "-" : "") + FormataInteiro(nos[t]);
    return texto;
}

TNosPorCamada NosDaRede(const Rede& rede) { return rede.ObtemNosPorCamada(); }

std::string Aspas(const std::string& texto) { return "\"" + texto + "\""; }

// Fills `relatorio` for a refused command; true when it was refused.
bool Recusou(const ResultadoComando& resultado, RelatorioPasso& relatorio) {
    if (!resultado.Recusado()) return false;
    relatorio.Recusa = resultado.Recusa;
    return true;
}

void CriaRede(EstadoPrograma& estado, const Passo& passo, RelatorioPasso& relatorio) {
    if (Recusou(estado.CriaRede(passo.Identificacao, passo.Camadas), relatorio)) return;
    const TNosPorCamada nos = NosDaRede(*estado.ObtemRede());
    relatorio.Json.Texto("identificacao", passo.Identificacao).Inteiros("nos_por_camada", nos);
    relatorio.Texto = "Rede " + Aspas(passo.Identificacao) + " criada: " + Topologia(nos) +
                      ", com pesos aleatórios.\n";
}

void CarregaRede(EstadoPrograma& estado, const Passo& passo, RelatorioPasso& relatorio) {
    const DescricaoRede descricao = LeRede(ArquivoEntrada::Abre(passo.Arquivo));
    if (Recusou(estado.CarregaRede(descricao), relatorio)) return;
    relatorio.Json.Texto("arquivo", passo.Arquivo)
        .Texto("identificacao", descricao.Identificacao)
        .Inteiros("nos_por_camada", descricao.NosPorCamada);
    relatorio.Texto = "Rede " + Aspas(descricao.Identificacao) + " carregada de " + passo.Arquivo +
                      ": " + Topologia(descricao.NosPorCamada) + ".\n";
}

// The window checks before its file dialog opens, so a refused load touches no file.
void CarregaTreino(EstadoPrograma& estado, const Passo& passo, RelatorioPasso& relatorio) {
    relatorio.Recusa = RecusaCarregarTreino(estado.ObtemRede());
    if (relatorio.Recusa) return;
    const DescricaoTreino treino = LeTreino(ArquivoEntrada::Abre(passo.Arquivo));
    if (Recusou(estado.CarregaTreino(treino), relatorio)) return;
    relatorio.Json.Texto("arquivo", passo.Arquivo)
        .Inteiro("num_padroes", treino.NumPadroes)
        .Real("momento", treino.Momento)
        .Real("aprendizado", treino.Aprendizado)
        .Real("taxa_erro", treino.TaxaErro)
        .Inteiro("num_rodadas", treino.NumRodadas);
    const char s = estado.ObtemSeparador();
    relatorio.Texto = "Treinamento carregado de " + passo.Arquivo + ": " +
                      FormataInteiro(treino.NumPadroes) + " padrões, momento " +
                      FormataGeral(treino.Momento, s) + ", aprendizado " +
                      FormataGeral(treino.Aprendizado, s) + ", taxa de erro " +
                      (treino.TaxaErro == 0 ? std::string("desativada")
                                            : FormataGeral(treino.TaxaErro, s) + "%") +
                      ", " + FormataInteiro(treino.NumRodadas) + " rodadas.\n";
}

void CarregaPadroes(EstadoPrograma& estado, const Passo& passo, RelatorioPasso& relatorio) {
    relatorio.Recusa = RecusaCarregarPadroes(estado.ObtemRede());
    if (relatorio.Recusa) return;
    const DescricaoPadroes padroes = LePadroes(ArquivoEntrada::Abre(passo.Arquivo));
    const ResultadoComando resultado = estado.CarregaPadroes(padroes);
    if (Recusou(resultado, relatorio)) return;
    const int32_t usados =
        std::min(padroes.NumPadroes, estado.ObtemRede()->ObtemTreinamento()->ObtemNumPadroes());
    const bool todos = TodosPadroesAssociados(estado.ObtemRede());
    relatorio.Json.Texto("arquivo", passo.Arquivo)
        .Inteiro("padroes_no_arquivo", padroes.NumPadroes)
        .Inteiro("padroes_usados", usados)
        .Booleano("todos_associados", todos);
    if (resultado.Aviso) {
        relatorio.Json.Texto("aviso", *resultado.Aviso);
        relatorio.Texto = "Aviso: " + *resultado.Aviso + "\n";
    }
    relatorio.Texto += FormataInteiro(usados) + " padrões carregados de " + passo.Arquivo + ". " +
                       (todos ? "Todos os padrões estão associados.\n"
                              : std::string(MensagemPadroesNaoAssociados) + ".\n");
}

void Treina(EstadoPrograma& estado, RelatorioPasso& relatorio, ObservadorTreinamento* mostrador) {
    if (Recusou(estado.Treina(mostrador), relatorio)) return;
    const PainelTreinamento& painel = estado.ObtemPainel();
    relatorio.Json.Texto("erro_medio", painel.TextoErroMedio)
        .Texto("dica", painel.Dica)
        .Inteiro("posicao", painel.Posicao)
        .Inteiro("maximo", painel.Maximo)
        .Inteiro("rodadas", painel.Posicao)
        .Booleano("taxa_alcancada", painel.TaxaAlcancada);
    if (painel.TemErroMedio)
        relatorio.Json.Real("erro_medio_valor", painel.ErroMedio);
    else
        relatorio.Json.Nulo("erro_medio_valor");
    if (painel.Posicao == 0)
        relatorio.Texto = "Treinamento: nenhuma rodada (0 rodadas pedidas).\n";
    else
        relatorio.Texto =
            "Treinamento: " + painel.Dica + " rodadas, erro médio " + painel.TextoErroMedio + ".\n";
}

void Classifica(EstadoPrograma& estado, const Passo& passo, RelatorioPasso& relatorio) {
    if (Recusou(estado.Classifica(passo.Entrada), relatorio)) return;
    std::string binario, hexa;
    int32_t decimal = 0;
    TArrayDouble saidas;
    estado.ObtemRede()->ObtemResultado(binario, hexa, decimal, saidas);
    const char s = estado.ObtemSeparador();
    std::vector<std::string> legendas, dicas;
    for (std::size_t i = 0; i < saidas.size(); ++i) {
        legendas.push_back(LegendaSaida(static_cast<int>(i) + 1, saidas[i], s));
        dicas.push_back(DicaSaida(saidas[i], s));
    }
    relatorio.Json.Texto("decimal", FormataInteiro(decimal))
        .Texto("binario", binario)
        .Texto("hexa", hexa)
        .Textos("legendas", legendas)
        .Textos("dicas", dicas)
        .Reais("saidas", std::vector<long double>(saidas.begin(), saidas.end()));
    relatorio.Texto =
        "Decimal: " + FormataInteiro(decimal) + "  Binário: " + binario + "  Hexa: " + hexa + "\n";
    for (std::size_t i = 0; i < legendas.size(); ++i)
        relatorio.Texto += (i > 0 ? "  " : "") + legendas[i];
    relatorio.Texto += "\n";
}

std::string Alinha(const std::string& texto, std::size_t largura) {
    return texto.size() >= largura ? texto : std::string(largura - texto.size(), ' ') + texto;
}

std::string TextoDoTeste(const ResultadoTeste& teste, char separador) {
    const std::string trocadas =
        FormataInteiro(teste.K) + (teste.K == 1 ? " célula trocada" : " células trocadas");
    std::string texto = "Padrão  Lido  Certo";
    if (teste.K > 0) texto += "  Com " + trocadas;
    texto += "\n";
    for (const ResultadoPadrao& padrao : teste.Padroes) {
        texto += Alinha(FormataInteiro(padrao.Indice), 6) + "  " + Alinha(padrao.Hexa, 4) + "  " +
                 (padrao.Certo ? "sim  " : "não  ");
        if (teste.K > 0)
            texto += "  " + FormataInteiro(padrao.VariantesCertas) + " de " +
                     FormataInteiro(padrao.Variantes);
        texto += "\n";
    }
    texto += "Padrões certos: " + FormataInteiro(teste.PadroesCertos) + " de " +
             FormataInteiro(static_cast<int64_t>(teste.Padroes.size())) + ".";
    if (teste.K > 0)
        texto += " Acerto com " + trocadas + ": " + TextoPercentual(teste.TaxaAcerto(), separador) +
                 " (" + FormataInteiro(teste.VariantesCertas) + " de " +
                 FormataInteiro(teste.Variantes) + ").";
    return texto + "\n";
}

void Testa(EstadoPrograma& estado, const Passo& passo, RelatorioPasso& relatorio) {
    relatorio.Recusa = RecusaTreinar(estado.ObtemRede());
    if (relatorio.Recusa) return;
    const ResultadoTeste teste = TestaPadroes(*estado.ObtemRede(), passo.K);
    relatorio.Json.Inteiro("k", teste.K);
    AcrescentaTeste(relatorio.Json, teste);
    relatorio.Texto = TextoDoTeste(teste, estado.ObtemSeparador());
}

// Saves through `salva` under the file name with `extensao` forced, as the window's save
// commands do; `gravado` begins the line for a person ("Rede gravada em").
template <typename Gravador>
void Salva(const Passo& passo, const std::string& extensao, const std::string& gravado,
           Gravador salva, RelatorioPasso& relatorio) {
    const std::string nome = ComExtensao(passo.Arquivo, extensao);
    if (Recusou(salva(nome), relatorio)) return;
    relatorio.Json.Texto("arquivo", nome);
    relatorio.Texto = gravado + " " + nome + ".\n";
}

}  // namespace

std::string TextoPercentual(long double taxa, char separador) {
    return FormataFixo(100 * taxa, 1, separador) + "%";
}

void AcrescentaTeste(ObjetoJson& json, const ResultadoTeste& teste) {
    std::vector<ObjetoJson> padroes;
    for (const ResultadoPadrao& padrao : teste.Padroes) {
        ObjetoJson objeto;
        objeto.Inteiro("indice", padrao.Indice)
            .Inteiro("lido", padrao.Lido)
            .Texto("hexa", padrao.Hexa)
            .Booleano("certo", padrao.Certo)
            .Inteiro("variantes", padrao.Variantes)
            .Inteiro("variantes_certas", padrao.VariantesCertas);
        padroes.push_back(std::move(objeto));
    }
    json.Objetos("padroes", padroes)
        .Inteiro("padroes_certos", teste.PadroesCertos)
        .Inteiro("num_padroes", static_cast<int64_t>(teste.Padroes.size()))
        .Inteiro("variantes", teste.Variantes)
        .Inteiro("variantes_certas", teste.VariantesCertas)
        .Real("taxa_acerto", teste.TaxaAcerto());
}

RelatorioPasso ExecutaPasso(EstadoPrograma& estado, const Passo& passo,
                            ObservadorTreinamento* mostrador) {
    RelatorioPasso relatorio;
    relatorio.Json.Texto("passo", passo.Nome).Booleano("recusado", false);
    try {
        switch (passo.Tipo) {
            case TipoPasso::CriarRede:
                CriaRede(estado, passo, relatorio);
                break;
            case TipoPasso::CarregarRede:
                CarregaRede(estado, passo, relatorio);
                break;
            case TipoPasso::CarregarTreino:
                CarregaTreino(estado, passo, relatorio);
                break;
            case TipoPasso::CarregarPadroes:
                CarregaPadroes(estado, passo, relatorio);
                break;
            case TipoPasso::Treinar:
                Treina(estado, relatorio, mostrador);
                break;
            case TipoPasso::Classificar:
                Classifica(estado, passo, relatorio);
                break;
            case TipoPasso::Testar:
                Testa(estado, passo, relatorio);
                break;
            case TipoPasso::SalvarRede:
                Salva(
                    passo, ".Rede", "Rede gravada em",
                    [&](const std::string& nome) { return estado.SalvaRede(nome); }, relatorio);
                break;
            case TipoPasso::SalvarTreino:
                Salva(
                    passo, ".Treino", "Parâmetros gravados em",
                    [&](const std::string& nome) { return estado.SalvaTreino(nome); }, relatorio);
                break;
            case TipoPasso::SalvarPadroes:
                Salva(
                    passo, ".Padrao", "Padrões gravados em",
                    [&](const std::string& nome) { return estado.SalvaPadroes(nome); }, relatorio);
                break;
        }
    } catch (const ErroArquivo& erro) {
        relatorio.Recusa = erro.what();
        relatorio.Json = ObjetoJson();
        relatorio.Json.Texto("passo", passo.Nome)
            .Booleano("recusado", true)
            .Texto("mensagem", erro.what())
            .Texto("arquivo", erro.NomeArquivo)
            .Inteiro("linha", erro.Linha);
        return relatorio;
    } catch (const ErroLumivarta& erro) {
        relatorio.Recusa = erro.what();
    }
    if (relatorio.Recusa) {
        relatorio.Json = ObjetoJson();
        relatorio.Json.Texto("passo", passo.Nome)
            .Booleano("recusado", true)
            .Texto("mensagem", *relatorio.Recusa);
    }
    return relatorio;
}

int ExecutaSequencia(const LinhaDeComando& linha, std::FILE* saida, std::FILE* erros) {
    const OpcoesGerais& opcoes = linha.Gerais;
    auto fonte = opcoes.Semente ? std::make_shared<FonteAleatoria>(*opcoes.Semente)
                                : std::make_shared<FonteAleatoria>();
    EstadoPrograma estado(std::move(fonte), opcoes.Separador);
    std::unique_ptr<BarraProgresso> barra;
    if (isatty(fileno(erros))) barra = std::make_unique<BarraProgresso>(erros);

    int status = 0;
    for (const Passo& passo : linha.Passos) {
        const RelatorioPasso relatorio = ExecutaPasso(estado, passo, barra.get());
        if (opcoes.Json) {
            std::fputs((relatorio.Json.Escreve() + "\n").c_str(), saida);
        } else if (relatorio.Recusa) {
            std::fputs(("lumivarta-lote: " + passo.Nome + ": " + *relatorio.Recusa + "\n").c_str(),
                       erros);
        } else {
            std::fputs(relatorio.Texto.c_str(), saida);
        }
        std::fflush(saida);
        if (relatorio.Recusa) {
            status = 1;
            if (!opcoes.Continuar) break;
        }
    }
    return status;
}
