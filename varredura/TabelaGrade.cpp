#include "varredura/TabelaGrade.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "comandos/TestePadroes.h"
#include "plataforma/TextoNumero.h"
#include "plataforma/Utf8.h"

namespace {

// The columns `texto` takes: its characters, not its bytes, so "é" takes one.
std::size_t Colunas(const std::string& texto) {
    std::size_t colunas = 0;
    for (std::size_t i = 0; i < texto.size(); ++colunas)
        i += std::max<std::size_t>(DecodificaUtf8(texto, i).Tamanho, 1);
    return colunas;
}

std::string Alinha(const std::string& texto, std::size_t largura) {
    const std::size_t colunas = Colunas(texto);
    return colunas >= largura ? texto : std::string(largura - colunas, ' ') + texto;
}

// The median of the values counted in `contagem` (value -> how many times), or nothing for none.
// The median of an even count is the mean of the two middle values.
template <typename Valor>
std::optional<long double> Mediana(const std::map<Valor, int64_t>& contagem) {
    int64_t total = 0;
    for (const auto& [valor, vezes] : contagem) total += vezes;
    if (total == 0) return std::nullopt;
    const int64_t baixo = (total - 1) / 2, alto = total / 2;  // 0-based ranks of the middle
    std::optional<long double> doBaixo;
    int64_t antes = 0;
    for (const auto& [valor, vezes] : contagem) {
        if (!doBaixo && baixo < antes + vezes) doBaixo = valor;
        if (alto < antes + vezes) return (*doBaixo + static_cast<long double>(valor)) / 2;
        antes += vezes;
    }
    return doBaixo;
}

std::optional<long double> Mediana(std::vector<double>& valores) {
    if (valores.empty()) return std::nullopt;
    std::sort(valores.begin(), valores.end());
    const std::size_t meio = valores.size() / 2;
    if (valores.size() % 2 == 1) return valores[meio];
    return (static_cast<long double>(valores[meio - 1]) + valores[meio]) / 2;
}

std::string De(int64_t parte, int64_t todo) {
    return FormataInteiro(parte) + " de " + FormataInteiro(todo);
}

// a / b < c / d for counts, exactly; an empty row (b or d 0) is never compared.
bool Menor(int64_t a, int64_t b, int64_t c, int64_t d) { return a * d < c * b; }

bool EhMediana(const ColunaGrade& coluna) {
    return coluna.Resumo == ResumoColuna::Mediana ||
           coluna.Resumo == ResumoColuna::MedianaDeDistintos;
}

std::string CelulaContagem(const ValorColuna& valor, char) {
    return FormataInteiro(valor.Contagem);
}

std::string CelulaDe(const ValorColuna& valor, char) { return De(valor.Contagem, valor.Execucoes); }

// A median's cell, "-" when it has none.
template <std::string (*Formata)(long double, char)>
std::string CelulaMediana(const ValorColuna& valor, char separador) {
    return valor.Mediana ? Formata(*valor.Mediana, separador) : std::string("-");
}

std::string Erro(long double erro, char separador) { return FormataFixo(erro, 14, separador); }

// Every column after the setting's values, one row each, in the table's order. A new column is a
// row here (with the per-run field it reads, in RegistroExecucao) and its keys in the README.
constexpr ColunaGrade Tabela[] = {
    {.Cabecalho = "Execuções",
     .Chave = "execucoes",
     .Resumo = ResumoColuna::Execucoes,
     .Celula = CelulaContagem},
    {.Cabecalho = "Aprendem todos",
     .Chave = "todos_certos",
     .Resumo = ResumoColuna::Conta,
     .Conta = [](const RegistroExecucao& r) { return r.TodosCertos(); },
     .Celula = CelulaDe,
     .Melhor = MelhorColuna::Maior,
     .NomeMelhor = "aprendem todos",
     .ChaveMelhor = "melhor_todos_certos",
     .TotalNoResumo = true},
    {.Cabecalho = "Rodadas",
     .Chave = "mediana_rodadas",
     .Nome = "rodadas",
     .Resumo = ResumoColuna::Mediana,
     .Valor = [](const RegistroExecucao& r) -> long double { return r.Rodadas; },
     .Celula = CelulaMediana<FormataGeral>,
     .Melhor = MelhorColuna::Menor,
     .NomeMelhor = "menos rodadas",
     .ChaveMelhor = "melhor_rodadas"},
    {.Cabecalho = "Pela taxa",
     .Chave = "pela_taxa",
     .Resumo = ResumoColuna::Conta,
     .Conta = [](const RegistroExecucao& r) { return r.TaxaAlcancada; },
     .Celula = CelulaContagem},
    {.Cabecalho = "Erro médio",
     .Chave = "mediana_erro_medio",
     .Nome = "erro médio",
     .Resumo = ResumoColuna::MedianaDeDistintos,
     .Valor = [](const RegistroExecucao& r) -> long double { return r.ErroMedio; },
     .Celula = CelulaMediana<Erro>,
     .Melhor = MelhorColuna::Menor,
     .NomeMelhor = "menor erro médio",
     .ChaveMelhor = "melhor_erro_medio"},
    {.Cabecalho = "Acerto com 1 trocada",
     .Chave = "mediana_taxa_acerto",
     .Nome = "acerto com 1 célula trocada",
     .Resumo = ResumoColuna::Mediana,
     .Valor = [](const RegistroExecucao& r) { return r.TaxaAcerto(); },
     .Celula = CelulaMediana<TextoPercentual>,
     .Melhor = MelhorColuna::Maior,
     .NomeMelhor = "maior acerto com 1 célula trocada",
     .ChaveMelhor = "melhor_taxa_acerto"},
    {.Cabecalho = "Acerto de teste",
     .Chave = "mediana_acerto_teste",
     .Nome = "acerto no conjunto de teste",
     .Resumo = ResumoColuna::Mediana,
     .Conta = [](const RegistroExecucao& r) { return r.AcertoTeste.has_value(); },
     .Valor = [](const RegistroExecucao& r) -> long double { return *r.AcertoTeste; },
     .Celula = CelulaMediana<TextoPercentual>,
     .Melhor = MelhorColuna::Maior,
     .NomeMelhor = "maior acerto no conjunto de teste",
     .ChaveMelhor = "melhor_acerto_teste",
     .SoComValores = true},
    {.Cabecalho = "Divergiram",
     .Chave = "divergiram",
     .Resumo = ResumoColuna::Divergiram,
     .Celula = CelulaContagem,
     .Melhor = MelhorColuna::Menor,
     .NomeMelhor = "menos divergências",
     .ChaveMelhor = "melhor_divergiram"},
};

std::size_t Quantas(std::initializer_list<ResumoColuna> resumos) {
    return static_cast<std::size_t>(
        std::count_if(std::begin(Tabela), std::end(Tabela), [&](const ColunaGrade& coluna) {
            return std::find(resumos.begin(), resumos.end(), coluna.Resumo) != resumos.end();
        }));
}

// Whether the settings of `grade` differ in the parameter `parametro`: only then it gets a column;
// otherwise it is stated once above the table. Compared as the table writes them.
bool Varia(const Grade& grade, const ParametroConfiguracao& parametro) {
    const std::string primeira = FormataGeral(parametro.Valor(grade.Configuracoes.front()), '.');
    for (const Configuracao& c : grade.Configuracoes)
        if (FormataGeral(parametro.Valor(c), '.') != primeira) return true;
    return false;
}

// "momento 0,9", "2000 rodadas pedidas": the parameter as a sentence names it.
std::string Frase(const ParametroConfiguracao& parametro, const Configuracao& configuracao,
                  char separador) {
    return std::string(parametro.Antes) +
           parametro.Texto(parametro.Valor(configuracao), separador) +
           std::string(parametro.Depois);
}

// Which columns the table shows: all but those shown only with values that have none (the test
// set's, without --teste).
std::vector<bool> Mostradas(const std::vector<std::vector<ValorColuna>>& linhas) {
    std::vector<bool> mostradas;
    for (std::size_t j = 0; j < std::size(Tabela); ++j)
        mostradas.push_back(!Tabela[j].SoComValores ||
                            std::any_of(linhas.begin(), linhas.end(), [&](const auto& linha) {
                                return linha[j].Mediana.has_value();
                            }));
    return mostradas;
}

// "Rodadas, erro médio e acerto com 1 célula trocada": the names of the medians shown in a
// sentence.
std::string NomesDasMedianas(const std::vector<bool>& mostradas) {
    std::vector<std::string_view> nomes;
    for (std::size_t j = 0; j < std::size(Tabela); ++j)
        if (mostradas[j] && EhMediana(Tabela[j])) nomes.push_back(Tabela[j].Nome);
    std::string texto;
    for (std::size_t i = 0; i < nomes.size(); ++i)
        texto += (i == 0 ? "" : i + 1 == nomes.size() ? " e " : ", ") + std::string(nomes[i]);
    if (!texto.empty() && texto[0] >= 'a' && texto[0] <= 'z') texto[0] = texto[0] - 'a' + 'A';
    return texto;
}

}  // namespace

std::span<const ColunaGrade> ColunasGrade() { return Tabela; }

TabelaGrade::TabelaGrade(int64_t numConfiguracoes, int64_t numSementes) : NumSementes(numSementes) {
    Contagem vazia;
    vazia.Contagens.resize(Quantas({ResumoColuna::Divergiram, ResumoColuna::Conta}));
    vazia.Contadas.resize(Quantas({ResumoColuna::Mediana}));
    vazia.Distintas.resize(Quantas({ResumoColuna::MedianaDeDistintos}));
    Contagens.assign(static_cast<std::size_t>(numConfiguracoes), vazia);
}

void TabelaGrade::Acrescenta(const RegistroExecucao& registro) {
    Contagem& contagem = Contagens[static_cast<std::size_t>(registro.Posicao / NumSementes)];
    ++contagem.Execucoes;
    ++TotalExecucoes;
    // Each kind of column keeps its own in its own list, in the columns' order.
    std::size_t conta = 0, contada = 0, distinta = 0;
    for (const ColunaGrade& coluna : Tabela) {
        switch (coluna.Resumo) {
            case ResumoColuna::Execucoes:
                break;
            case ResumoColuna::Divergiram:
                contagem.Contagens[conta++] += registro.Divergiu;
                break;
            case ResumoColuna::Conta:
                contagem.Contagens[conta++] += !registro.Divergiu && coluna.Conta(registro);
                break;
            case ResumoColuna::Mediana: {
                std::map<long double, int64_t>& contadas = contagem.Contadas[contada++];
                if (!registro.Divergiu && (!coluna.Conta || coluna.Conta(registro)))
                    ++contadas[coluna.Valor(registro)];
                break;
            }
            case ResumoColuna::MedianaDeDistintos: {
                std::vector<double>& distintas = contagem.Distintas[distinta++];
                if (registro.Divergiu) break;
                // Room for every seed at once: a growing vector would hold up to three times as
                // much while it moves, and pages never written take no memory.
                if (distintas.empty()) distintas.reserve(static_cast<std::size_t>(NumSementes));
                distintas.push_back(static_cast<double>(coluna.Valor(registro)));
                break;
            }
        }
    }
}

std::vector<TabelaGrade::Linha> TabelaGrade::Linhas() {
    std::vector<Linha> linhas;
    for (Contagem& contagem : Contagens) {
        Linha linha;
        std::size_t conta = 0, contada = 0, distinta = 0;
        for (const ColunaGrade& coluna : Tabela) {
            ValorColuna valor;
            valor.Execucoes = contagem.Execucoes;
            switch (coluna.Resumo) {
                case ResumoColuna::Execucoes:
                    valor.Contagem = contagem.Execucoes;
                    break;
                case ResumoColuna::Divergiram:
                case ResumoColuna::Conta:
                    valor.Contagem = contagem.Contagens[conta++];
                    break;
                case ResumoColuna::Mediana:
                    valor.Mediana = Mediana(contagem.Contadas[contada++]);
                    break;
                case ResumoColuna::MedianaDeDistintos:
                    valor.Mediana = Mediana(contagem.Distintas[distinta++]);
                    break;
            }
            linha.push_back(valor);
        }
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

TabelaGrade::Melhor TabelaGrade::EscolheMelhor(const ColunaGrade& coluna, std::size_t j,
                                               const std::vector<Linha>& linhas) {
    const bool mediana = EhMediana(coluna);
    const auto concorre = [&](const ValorColuna& v) {
        return mediana ? v.Mediana.has_value() : v.Execucoes > 0;
    };
    // Whether `a` is better than `b`.
    const auto melhor = [&](const ValorColuna& a, const ValorColuna& b) {
        const bool menor = mediana ? *a.Mediana < *b.Mediana
                                   : Menor(a.Contagem, a.Execucoes, b.Contagem, b.Execucoes);
        const bool maior = mediana ? *a.Mediana > *b.Mediana
                                   : Menor(b.Contagem, b.Execucoes, a.Contagem, a.Execucoes);
        return coluna.Melhor == MelhorColuna::Menor ? menor : maior;
    };
    Melhor escolhido;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const ValorColuna& valor = linhas[i][j];
        if (!concorre(valor)) continue;
        if (!escolhido.Indice || melhor(valor, linhas[*escolhido.Indice][j])) {
            escolhido.Indice = i;
            escolhido.Empatadas = 0;
        } else if (!melhor(linhas[*escolhido.Indice][j], valor)) {
            ++escolhido.Empatadas;
        }
    }
    return escolhido;
}

std::string TabelaGrade::Texto(const Grade& grade, const RodapeTabela& rodape, char separador) {
    const std::vector<Linha> linhas = Linhas();
    const std::vector<bool> mostradas = Mostradas(linhas);
    const std::span<const ParametroConfiguracao> parametros = ParametrosConfiguracao();
    std::vector<bool> variam;
    for (const ParametroConfiguracao& parametro : parametros)
        variam.push_back(Varia(grade, parametro));

    // The settings' values that every row shares.
    // An exact grid's heading is the one it always was; a double one says so.
    std::string texto =
        std::string(grade.PrecisaoDoTreino == Precisao::Dupla ? "Grade em precisão dupla: "
                                                              : "Grade: ") +
        FormataInteiro(static_cast<int64_t>(grade.Configuracoes.size())) +
        (grade.Configuracoes.size() == 1 ? " configuração, " : " configurações, ") +
        FormataInteiro(grade.NumSementes) +
        (grade.NumSementes == 1 ? " semente em cada" : " sementes em cada");
    bool primeiroComum = true;
    for (std::size_t p = 0; p < parametros.size(); ++p) {
        if (variam[p]) continue;
        texto += (primeiroComum ? "; em todas: " : ", ") +
                 Frase(parametros[p], grade.Configuracoes.front(), separador);
        primeiroComum = false;
    }
    texto += ".\n";

    // The name of a setting in the summary: its number, its network and what varies.
    const auto nome = [&](std::size_t i) {
        const Configuracao& c = grade.Configuracoes[i];
        std::string texto = "nº " + FormataInteiro(static_cast<int64_t>(i) + 1) + " (" +
                            TextoTopologiaDasOcultas(c.Camadas);
        for (std::size_t p = 0; p < parametros.size(); ++p)
            if (variam[p]) texto += ", " + Frase(parametros[p], c, separador);
        return texto + ")";
    };

    // The cells, header first, then right-aligned in columns as wide as their widest cell.
    std::vector<std::vector<std::string>> celulas(1);
    celulas.front() = {"Nº", "Camadas"};
    for (std::size_t p = 0; p < parametros.size(); ++p)
        if (variam[p]) celulas.front().emplace_back(parametros[p].Cabecalho);
    for (std::size_t j = 0; j < std::size(Tabela); ++j)
        if (mostradas[j]) celulas.front().emplace_back(Tabela[j].Cabecalho);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const Configuracao& c = grade.Configuracoes[i];
        std::vector<std::string> linha = {FormataInteiro(static_cast<int64_t>(i) + 1),
                                          TextoTopologiaDasOcultas(c.Camadas)};
        for (std::size_t p = 0; p < parametros.size(); ++p)
            if (variam[p]) linha.push_back(parametros[p].Texto(parametros[p].Valor(c), separador));
        for (std::size_t j = 0; j < std::size(Tabela); ++j)
            if (mostradas[j]) linha.push_back(Tabela[j].Celula(linhas[i][j], separador));
        celulas.push_back(std::move(linha));
    }
    std::vector<std::size_t> larguras(celulas.front().size(), 0);
    for (const std::vector<std::string>& linha : celulas)
        for (std::size_t j = 0; j < linha.size(); ++j)
            larguras[j] = std::max(larguras[j], Colunas(linha[j]));
    for (const std::vector<std::string>& linha : celulas) {
        for (std::size_t j = 0; j < linha.size(); ++j)
            texto += (j > 0 ? "  " : "") + Alinha(linha[j], larguras[j]);
        texto += "\n";
    }
    const std::string medianas = NomesDasMedianas(mostradas);
    if (!medianas.empty()) texto += medianas + ": medianas das execuções que não divergiram.\n";

    // The best line shows what was compared: a count as its share of the row's runs.
    texto += "Melhor configuração por coluna:\n";
    for (std::size_t j = 0; j < std::size(Tabela); ++j) {
        const ColunaGrade& coluna = Tabela[j];
        if (coluna.Melhor == MelhorColuna::Nenhuma || !mostradas[j]) continue;
        const Melhor melhor = EscolheMelhor(coluna, j, linhas);
        texto += "  " + std::string(coluna.NomeMelhor) + ": ";
        if (!melhor.Indice) {
            texto += "nenhuma\n";
            continue;
        }
        const ValorColuna& valor = linhas[*melhor.Indice][j];
        texto += nome(*melhor.Indice) + ", " +
                 (EhMediana(coluna) ? coluna.Celula(valor, separador)
                                    : De(valor.Contagem, valor.Execucoes));
        if (melhor.Empatadas > 0)
            texto += ", empatada com mais " + FormataInteiro(melhor.Empatadas);
        texto += "\n";
    }

    texto += "Execuções: " + FormataInteiro(TotalExecucoes) + "\n";
    if (rodape.Parte)
        texto += "Parte " + FormataInteiro(rodape.Parte->Indice) + "/" +
                 FormataInteiro(rodape.Parte->Total) + " da grade de " +
                 FormataInteiro(grade.NumExecucoes()) + " execuções\n";
    if (rodape.NaoRodaram > 0 || rodape.Interrompido)
        texto += "Não rodaram: " + FormataInteiro(rodape.NaoRodaram) +
                 (rodape.Interrompido ? " (interrompido)" : "") + "\n";
    return texto;
}

std::vector<ObjetoJson> TabelaGrade::Json(const Grade& grade, const RodapeTabela& rodape) {
    const std::vector<Linha> linhas = Linhas();
    const std::vector<bool> mostradas = Mostradas(linhas);
    std::vector<ObjetoJson> objetos;
    std::vector<int64_t> totais(std::size(Tabela), 0);  // the counts over every row
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        ObjetoJson json;
        json.Texto("passo", "configuracao")
            .Booleano("recusado", false)
            .Inteiro("configuracao", static_cast<int64_t>(i) + 1);
        AcrescentaConfiguracao(json, grade.Configuracoes[i]);
        for (std::size_t j = 0; j < std::size(Tabela); ++j) {
            const ValorColuna& valor = linhas[i][j];
            totais[j] += valor.Contagem;
            if (!mostradas[j]) continue;
            if (!EhMediana(Tabela[j]))
                json.Inteiro(Tabela[j].Chave, valor.Contagem);
            else if (valor.Mediana)
                json.Real(Tabela[j].Chave, *valor.Mediana);
            else
                json.Nulo(Tabela[j].Chave);
        }
        objetos.push_back(std::move(json));
    }
    ObjetoJson resumo;
    resumo.Texto("passo", "resumo")
        .Booleano("recusado", false)
        .Inteiro("execucoes", TotalExecucoes)
        .Inteiro("execucoes_grade", grade.NumExecucoes())
        .Inteiro("configuracoes", static_cast<int64_t>(grade.Configuracoes.size()))
        .Inteiro("sementes", grade.NumSementes)
        .Inteiro("nao_rodaram", rodape.NaoRodaram)
        .Booleano("interrompido", rodape.Interrompido);
    for (std::size_t j = 0; j < std::size(Tabela); ++j)
        if (Tabela[j].TotalNoResumo) resumo.Inteiro(Tabela[j].Chave, totais[j]);
    if (rodape.Parte)
        resumo.Inteiro("parte", rodape.Parte->Indice).Inteiro("partes", rodape.Parte->Total);
    for (std::size_t j = 0; j < std::size(Tabela); ++j) {
        const ColunaGrade& coluna = Tabela[j];
        if (coluna.Melhor == MelhorColuna::Nenhuma || !mostradas[j]) continue;
        const Melhor melhor = EscolheMelhor(coluna, j, linhas);
        if (melhor.Indice)
            resumo.Inteiro(coluna.ChaveMelhor, static_cast<int64_t>(*melhor.Indice) + 1);
        else
            resumo.Nulo(coluna.ChaveMelhor);
    }
    resumo.Texto("precisao", NomeDaPrecisao(grade.PrecisaoDoTreino));
    if (rodape.Aviso) resumo.Texto("aviso", *rodape.Aviso);
    objetos.push_back(std::move(resumo));
    return objetos;
}
