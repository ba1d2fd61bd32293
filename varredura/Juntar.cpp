#include "varredura/Juntar.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lote/TextoSimples.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"
#include "varredura/ArquivoLinhas.h"
#include "varredura/Grade.h"
#include "varredura/RegistroExecucao.h"
#include "varredura/TabelaGrade.h"

namespace {

std::string Posicao(int64_t posicao, int64_t porConfiguracao) {
    return "a posição " + FormataInteiro(posicao) + " (configuração " +
           FormataInteiro(posicao / porConfiguracao + 1) + ", semente nº " +
           FormataInteiro(posicao % porConfiguracao + 1) + ")";
}

// The runs of every file, checked against the first as they are read.
class Juntador {
  public:
    explicit Juntador(const OpcoesJuntar& opcoes, char separador)
        : Opcoes(opcoes), Separador(separador) {}

    void Le() {
        if (!Opcoes.Csv.empty()) {
            Csv = std::make_unique<ArquivoLinhas>(Opcoes.Csv, ArquivoLinhas::Modo::SubstituiAoFim);
            Csv->Escreve(CabecalhoCsv(Separador));
        }
        for (const std::string& arquivo : Opcoes.Arquivos) {
            // A file without runs is the share of a grid cut into more shares than it has runs;
            // a share that never ran shows in the runs missing.
            const std::optional<int64_t> cortada = LeArquivoExecucoes(
                arquivo, [&](const ExecucaoLida& lida, int64_t) { Recebe(arquivo, lida); });
            if (cortada)
                throw ErroLumivarta("o arquivo \"" + arquivo +
                                    "\" termina numa linha incompleta: a parte dele ainda roda ou "
                                    "parou no meio de uma linha (--retomar a completa)");
        }
        if (!Tabela) throw ErroLumivarta("nenhum dos arquivos tem execuções de um experimento");
        VerificaFaltas();
        if (Csv) Csv->Fecha();
    }

    // The table and the summary, as one experimento over the whole grid writes them.
    void Escreve(bool emJson, std::FILE* saida, std::FILE* erros) {
        // Every setting has come (VerificaFaltas): in the grid's order, they are its settings.
        std::sort(Configuracoes.begin(), Configuracoes.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        Grade grade;
        grade.Configuracoes.reserve(Configuracoes.size());
        for (auto& [indice, configuracao] : Configuracoes)
            grade.Configuracoes.push_back(std::move(configuracao));
        Configuracoes.clear();
        grade.NumSementes = PorConfiguracao;
        grade.Impressao = Impressao;
        grade.PrecisaoDoTreino = PrecisaoDoTreino;
        RodapeTabela rodape;
        rodape.Aviso = Aviso;
        if (emJson) {
            Tabela->EscreveJson(grade, rodape, [&](const ObjetoJson& json) {
                std::fputs((json.Escreve() + "\n").c_str(), saida);
            });
        } else {
            if (Aviso) EscreveTexto(erros, "Aviso: " + *Aviso + "\n");
            Tabela->EscreveTexto(grade, rodape, Separador, [&](std::string_view texto) {
                std::fwrite(texto.data(), 1, texto.size(), saida);
            });
        }
    }

  private:
    void Recebe(const std::string& arquivo, const ExecucaoLida& lida) {
        if (!Tabela) {
            Primeiro = arquivo;
            Impressao = lida.Impressao;
            PrecisaoDoTreino = lida.Registro.PrecisaoDoTreino;
            Total = lida.ExecucoesGrade;
            PorConfiguracao = lida.ExecucoesGrade / lida.NumConfiguracoes;
            NumPadroes = lida.Registro.NumPadroes;
            Aviso = lida.Aviso;
            Vistas.assign(static_cast<std::size_t>(Total), false);
            IndiceDaConfiguracao.assign(static_cast<std::size_t>(lida.NumConfiguracoes), -1);
            Sementes.assign(static_cast<std::size_t>(PorConfiguracao), -1);
            Tabela.emplace(lida.NumConfiguracoes, PorConfiguracao);
        }
        // Told apart from another grid: the fingerprint differs too, but the user should know why.
        if (lida.Registro.PrecisaoDoTreino != PrecisaoDoTreino)
            throw ErroLumivarta("a execução foi treinada em precisão " +
                                std::string(NomeDaPrecisao(lida.Registro.PrecisaoDoTreino)) +
                                " e as de \"" + Primeiro + "\", em precisão " +
                                std::string(NomeDaPrecisao(PrecisaoDoTreino)) +
                                "; juntar não mistura precisões");
        if (lida.Impressao != Impressao || lida.ExecucoesGrade != Total ||
            lida.ExecucoesGrade / lida.NumConfiguracoes != PorConfiguracao)
            throw ErroLumivarta("a execução é de outra grade que a de \"" + Primeiro +
                                "\" (outras listas, outras sementes ou outros arquivos de "
                                "entrada); juntar não mistura grades");
        ConfereComAsOutras(lida);
        const RegistroExecucao& registro = lida.Registro;
        const auto posicao = static_cast<std::size_t>(registro.Posicao);
        if (Vistas[posicao])
            throw ErroLumivarta(Posicao(registro.Posicao, PorConfiguracao) +
                                " está repetida: já veio " + OndeEsta(registro.Posicao, arquivo));
        Vistas[posicao] = true;
        if (lida.Parte) Partes.insert(lida.Parte->Total);
        Tabela->Acrescenta(registro);
        if (Csv)
            Csv->Escreve(
                LinhaCsv(lida.Valores, registro.Posicao / PorConfiguracao, registro, Separador));
    }

    // What one grid fixes is the same on every line of it: the setting of each row, the seed of
    // each seed's place, the patterns, the warning. The first line that tells one sets it.
    void ConfereComAsOutras(const ExecucaoLida& lida) {
        const RegistroExecucao& registro = lida.Registro;
        const int64_t indice = registro.Posicao / PorConfiguracao;
        int32_t& lugar = IndiceDaConfiguracao[static_cast<std::size_t>(indice)];
        if (lugar < 0) {
            lugar = static_cast<int32_t>(Configuracoes.size());
            Configuracoes.emplace_back(indice, lida.Valores);
        } else if (const auto diferenca = DiferencaDeConfiguracao(
                       lida.Valores, Configuracoes[static_cast<std::size_t>(lugar)].second)) {
            throw ErroLumivarta(*diferenca + " como nas outras linhas da configuração " +
                                FormataInteiro(indice + 1));
        }
        const int64_t numSemente = registro.Posicao % PorConfiguracao;
        int64_t& semente = Sementes[static_cast<std::size_t>(numSemente)];
        if (semente < 0) semente = registro.Semente;
        if (semente != registro.Semente)
            throw ErroLumivarta("\"semente\" é " + FormataInteiro(registro.Semente) + ", e não " +
                                FormataInteiro(semente) + " como nas outras linhas da semente nº " +
                                FormataInteiro(numSemente + 1));
        if (registro.NumPadroes != NumPadroes)
            throw ErroLumivarta("\"num_padroes\" é " + FormataInteiro(registro.NumPadroes) +
                                ", e não " + FormataInteiro(NumPadroes) +
                                " como nas outras linhas");
        if (lida.Aviso != Aviso)
            throw ErroLumivarta(
                "\"aviso\" não é o das outras linhas (o arquivo de padrões é o "
                "mesmo em toda a grade)");
    }

    // Where the run at `posicao` first came: "em F, linha N". Read again only to say so.
    std::string OndeEsta(int64_t posicao, const std::string& ate) {
        std::string onde;
        for (const std::string& arquivo : Opcoes.Arquivos) {
            LeArquivoExecucoes(arquivo, [&](const ExecucaoLida& lida, int64_t linha) {
                if (onde.empty() && lida.Registro.Posicao == posicao)
                    onde = "em \"" + arquivo + "\", linha " + FormataInteiro(linha);
            });
            if (!onde.empty() || arquivo == ate) break;
        }
        return onde.empty() ? "antes" : onde;
    }

    void VerificaFaltas() const {
        std::vector<int64_t> faltam;
        int64_t numFaltam = 0;
        for (int64_t p = 0; p < Total; ++p)
            if (!Vistas[static_cast<std::size_t>(p)]) {
                if (faltam.size() < 3) faltam.push_back(p);
                ++numFaltam;
            }
        if (numFaltam == 0) return;
        std::string mensagem = "faltam " + FormataInteiro(numFaltam) + " das " +
                               FormataInteiro(Total) + " execuções da grade";
        if (Partes.size() == 1) {
            // Every file says how the grid was cut: name the shares with runs missing.
            const int64_t partes = *Partes.begin();
            std::map<int64_t, int64_t> porParte;
            for (int64_t p = 0; p < Total; ++p)
                if (!Vistas[static_cast<std::size_t>(p)]) ++porParte[p % partes];
            std::string lista;
            for (const auto& [parte, quantas] : porParte) {
                const int64_t daParte = Total <= parte ? 0 : (Total - 1 - parte) / partes + 1;
                lista += std::string(lista.empty() ? "" : ", ") + FormataInteiro(parte) + "/" +
                         FormataInteiro(partes) +
                         (quantas == daParte ? " (toda)"
                                             : " (" + FormataInteiro(quantas) + " de " +
                                                   FormataInteiro(daParte) + ")");
            }
            mensagem += ", da parte " + lista;
        }
        mensagem += "; a primeira é " + Posicao(faltam.front(), PorConfiguracao);
        throw ErroLumivarta(mensagem);
    }

    const OpcoesJuntar& Opcoes;
    const char Separador;         // of the texts for people and the CSV
    std::string Primeiro;         // the file of the first run, which sets the grid
    std::string Impressao;        // the grid's fingerprint
    int64_t Total = 0;            // runs of the grid
    int64_t PorConfiguracao = 0;  // seeds per setting
    int32_t NumPadroes = 0;       // patterns of every run
    // (settings seen) each setting's index and its values as its first line gives them, in the
    // order they came: only what the lines have shown is kept, whatever the first line claims
    std::vector<std::pair<int64_t, Configuracao>> Configuracoes;
    std::vector<int32_t> IndiceDaConfiguracao;    // (settings) its place in Configuracoes, or -1
    std::vector<int64_t> Sementes;                // (seeds per setting) the seed, or -1 unseen
    std::vector<bool> Vistas;                     // (runs) those read
    std::optional<TabelaGrade> Tabela;            // from the first run on
    std::optional<std::string> Aviso;             // the pattern file's warning
    std::set<int64_t> Partes;                     // the share counts the lines name
    std::unique_ptr<ArquivoLinhas> Csv;           // --csv, put in place only when all is well
    Precisao PrecisaoDoTreino = Precisao::Exata;  // of every run, from the first
};

}  // namespace

int ExecutaSubcomandoJuntar(const LinhaDeComando& linha, std::FILE* saida, std::FILE* erros) {
    Juntador juntador(linha.Juntar, linha.Gerais.Separador);
    try {
        juntador.Le();
    } catch (const ErroLumivarta& erro) {
        if (linha.Gerais.Json) {
            ObjetoJson json;
            json.Texto("passo", "juntar").Booleano("recusado", true).Texto("mensagem", erro.what());
            std::fputs((json.Escreve() + "\n").c_str(), saida);
        } else {
            EscreveTexto(erros, "lumivarta-lote: juntar: " + std::string(erro.what()) + "\n");
        }
        return 1;
    }
    juntador.Escreve(linha.Gerais.Json, saida, erros);
    return 0;
}
