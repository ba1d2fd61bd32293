// The six file commands of the menu, run through the dialogs with real files in a temporary
// folder: what each saves and loads, the names they write, and what a refused command, a
// cancelled dialog, a bad file or a failed write leave behind.

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <functional>

#include "arquivos/ArquivoPadroes.h"
#include "arquivos/ArquivoRede.h"
#include "arquivos/ArquivoTreino.h"
#include "comandos/RegrasComandos.h"
#include "plataforma/Erros.h"
#include "plataforma/FonteAleatoria.h"
#include "plataforma/TextoNumero.h"
#include "tests/apoio/PastaTemporaria.h"
#include "tests/learning/Digitos.h"
#include "tests/ui/JanelaTeste.h"

namespace {

using Tipo = DialogosRoteiro::Tipo;

std::vector<std::string> Linhas(const std::string& bytes) {
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    for (std::size_t fim; (fim = bytes.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2)
        linhas.push_back(bytes.substr(inicio, fim - inicio));
    return linhas;
}

std::string Junta(const std::vector<std::string>& linhas) {
    std::string bytes;
    for (const std::string& linha : linhas) bytes += linha + "\r\n";
    return bytes;
}

// A training-parameter file as a user might write it, Windows-1252 labels and all.
std::string TextoTreino(const std::string& num, const std::string& momento,
                        const std::string& aprendizado, const std::string& taxaErro,
                        const std::string& rodadas) {
    return Junta({"Identifica\xe7\xe3o do Treinamento: Outro_Treinamento",
                  "N\xfamero de Padr\xf5"
                  "es: " +
                      num,
                  "Momento: " + momento, "Taxa de Aprendizado: " + aprendizado,
                  "Taxa de Erro: " + taxaErro, "N\xfamero de Rodadas: " + rodadas});
}

// A pattern file of `num` slots, slot d holding the digit 15 - d, written by the core.
void GravaPadroesInvertidos(const std::string& nome, int32_t num) {
    Rede rede("Arquivada");
    rede.DefineTreinamento(num, 1, 0, 0, 0);
    for (int32_t d = 0; d < num; ++d) rede.AssociaPadrao(d, Digito(15 - d));
    rede.GravaPadroes(nome);
}

// A connected network named "Arquivada" with the hidden layers `nos`, written by the core.
void GravaRede(const std::string& nome, const std::vector<int32_t>& nos) {
    CriaRedeConectada("Arquivada", nos, std::make_shared<FonteAleatoria>(7))->Grava(nome, ',');
}

class Arquivos : public JanelaTeste {
  protected:
    // Everything a user can see or use in the window, and everything the current network holds.
    struct Retrato {
        const Rede* Atual = nullptr;
        std::string Controles;  // one line per control: name, enabled, what it shows
        std::string Modelo;     // topology, training parameters and every pattern slot
        TPesosRede Pesos;       // empty unless connected
    };

    QString Em(const std::string& nome) const { return QString::fromStdString(Pasta / nome); }
    // The next file dialog answers `nome` in the test's folder.
    void Responde(const std::string& nome) { Dialogos.Arquivos.push_back(Em(nome)); }
    void Aciona(const char* menu) { Menu(menu)->trigger(); }

    TEntrada Guardado(int32_t indice) const {
        TEntrada entrada{};
        RedeAtual().ObtemPadrao(indice, entrada);
        return entrada;
    }
    const Treinamento& Treino() const {
        const Treinamento* treino = RedeAtual().ObtemTreinamento();
        if (!treino) throw std::logic_error("a rede não tem treinamento");
        return *treino;
    }

    Retrato Tira() const {
        Retrato retrato;
        retrato.Atual = Janela->ObtemRedeAtual();
        retrato.Controles = DescreveControles();
        retrato.Modelo = DescreveModelo(retrato.Atual);
        if (retrato.Atual && retrato.Atual->EstaConectada())
            retrato.Pesos = retrato.Atual->MontaPesos().Pesos;
        return retrato;
    }
    void EsperaIgual(const Retrato& antes, const Retrato& depois) const {
        EXPECT_EQ(antes.Atual, depois.Atual);
        EXPECT_EQ(antes.Controles, depois.Controles);
        EXPECT_EQ(antes.Modelo, depois.Modelo);
        EXPECT_TRUE(antes.Pesos == depois.Pesos) << "os pesos mudaram";
    }

    // A complete window: network R1 with one hidden layer of 5, three patterns associated,
    // "Treinar" on, and pattern 1 chosen so the grid shows it.
    void CriaSessaoCompleta() {
        CriaRede("R1", {5});
        DefineParametros(3, "0,9", "0,1", "Desativado", "40");
        AssociaDigitos(3);
        Escolhe("CBPadrao", 1);
        ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());
    }

    PastaTemporaria Pasta;

  private:
    std::string DescreveControles() const {
        QStringList linhas;
        for (QWidget* w : Janela->centralWidget()->findChildren<QWidget*>()) {
            QString estado;
            if (auto* lista = qobject_cast<QComboBox*>(w))
                estado =
                    QStringLiteral("item %1 de %2").arg(lista->currentIndex()).arg(lista->count());
            else if (auto* caixa = qobject_cast<QLineEdit*>(w))
                estado = "[" + caixa->text() + "] " + caixa->palette().color(QPalette::Base).name();
            else if (auto* radio = qobject_cast<QRadioButton*>(w))
                estado = radio->isChecked() ? "marcado" : "desmarcado";
            else if (auto* celula = qobject_cast<CelulaGrade*>(w))
                estado = celula->ObtemCor().name();
            else if (auto* rotulo = qobject_cast<QLabel*>(w))
                estado = rotulo->text();
            else if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QGroupBox*>(w))
                continue;
            linhas << w->objectName() + (w->isEnabled() ? " ativo " : " inativo ") + estado;
        }
        for (const QAction* acao : Janela->findChildren<QAction*>())
            if (!acao->objectName().isEmpty())
                linhas << acao->objectName() + (acao->isEnabled() ? " ativo" : " inativo");
        const QWidget* foco = Janela->focusWidget();
        linhas << "foco em " + (foco ? foco->objectName() : QStringLiteral("nada"));
        linhas.sort();
        return linhas.join('\n').toStdString();
    }

    static std::string DescreveModelo(const Rede* rede) {
        if (!rede) return "sem rede";
        std::string texto = rede->ObtemIdentificacao() + ", camadas ocultas " +
                            FormataInteiro(rede->ObtemNumCamadasOcultas()) + ":";
        for (int32_t h = 0; h < rede->ObtemNumCamadasOcultas(); ++h) {
            const Camada* camada = rede->ObtemCamadaOculta(h);
            texto += " " + (camada ? FormataInteiro(camada->ObtemNumNos()) : std::string("-"));
        }
        const Treinamento* treino = rede->ObtemTreinamento();
        if (!treino) return texto + "\nsem treinamento";
        texto += "\n" + treino->ObtemIdentificacao() + " padrões " +
                 FormataInteiro(treino->ObtemNumPadroes()) + " rodadas " +
                 FormataInteiro(treino->ObtemNumRodadas()) + " momento " +
                 FormataGeral(treino->ObtemMomento(), ',') + " aprendizado " +
                 FormataGeral(treino->ObtemAprendizado(), ',') + " erro " +
                 FormataGeral(treino->ObtemTaxaErro(), ',');
        for (int32_t i = 0; i < treino->ObtemNumPadroes(); ++i) {
            TEntrada entrada{};
            treino->ObtemPadrao(i, entrada);
            texto += "\n";
            for (const int32_t valor : entrada) texto += valor == 1 ? '#' : valor == -1 ? '.' : '0';
        }
        return texto;
    }
};

TEST_F(Arquivos, RedeCarregadaSobreOutraCompletaVoltaComTopologiaEPesosDoArquivo) {
    GravaRede(Pasta / "arquivada.Rede", {5, 3});
    const DescricaoRede arquivo = LeArquivoRede(Pasta / "arquivada.Rede");
    CriaRede("R1", {2, 2, 2, 2});
    DefineParametros(3, "0,9", "0,1", "Desativado", "40");
    AssociaDigitos(3);
    ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());
    const Rede* anterior = Janela->ObtemRedeAtual();

    Responde("arquivada.Rede");
    Aciona("MnuCarregar");
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty())
        << Dialogos.Textos(Tipo::Erro)[0].toStdString();
    EXPECT_EQ(Dialogos.Chamadas.back().Texto, "Arquivo de Rede (*.Rede)");
    ASSERT_NE(Janela->ObtemRedeAtual(), anterior);

    // The topology panel as its own actions leave it for the file's two layers.
    EXPECT_EQ(RedeAtual().ObtemIdentificacao(), "Arquivada");
    EXPECT_EQ(Caixa("TxtId_Rede")->text(), "Arquivada");
    EXPECT_FALSE(Caixa("TxtId_Rede")->isEnabled());
    EXPECT_NE(Caixa("TxtId_Rede")->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_TRUE(Controle<QGroupBox>("CamadasNos")->isEnabled());
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Radio(k)->isChecked(), k == 2) << k;
    const struct {
        const char* Nome;
        bool Ativa;
        int Item;
    } listas[] = {{"Nos1", true, 4}, {"Nos2", true, 2}, {"Nos3", false, -1}, {"Nos4", false, -1}};
    for (const auto& lista : listas) {
        EXPECT_EQ(Lista(lista.Nome)->isEnabled(), lista.Ativa) << lista.Nome;
        EXPECT_EQ(Lista(lista.Nome)->currentIndex(), lista.Item) << lista.Nome;
    }
    EXPECT_EQ(Janela->focusWidget(), Lista("Nos1"));

    // Exactly the file's weights: loading draws no random ones.
    const PesosMontados pesos = RedeAtual().MontaPesos();
    EXPECT_EQ(pesos.NosPorCamada, (TNosPorCamada{20, 5, 3, 4}));
    EXPECT_TRUE(pesos.Pesos == arquivo.Pesos);

    // Saving, the training controls and classifying open; the new network holds what the
    // parameter panel shows, and no pattern yet.
    EXPECT_TRUE(Menu("MnuSalvar")->isEnabled());
    for (QWidget* controle : std::initializer_list<QWidget*>{
             Lista("CBNum_Padrao"), Lista("CBMomento"), Lista("CBAprendizado"), Lista("CBTx_Erro"),
             Caixa("TxtNum_Rod"), Botao("BtnClass"), Celula(21)})
        EXPECT_TRUE(controle->isEnabled()) << controle->objectName().toStdString();
    EXPECT_EQ(Lista("CBMomento")->currentText(), "0,9");
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), "40");
    EXPECT_EQ(Treino().ObtemNumPadroes(), 3);
    EXPECT_EQ(Treino().ObtemNumRodadas(), 40);
    EXPECT_DOUBLE_EQ(Treino().ObtemMomento(), 0.9);
    EXPECT_DOUBLE_EQ(Treino().ObtemAprendizado(), 0.1);
    EXPECT_EQ(Treino().ObtemTaxaErro(), 0);
    EXPECT_EQ(Treino().ObtemPadraoGuardado(0), nullptr);
    EXPECT_EQ(Lista("CBPadrao")->count(), 3);
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());

    // Saved again, the network writes the file it was read from, byte for byte.
    Responde("de novo");
    Aciona("MnuSalvar");
    EXPECT_EQ(LeBytes(Pasta / "de novo.Rede"), LeBytes(Pasta / "arquivada.Rede"));
}

TEST_F(Arquivos, RedeSalvaPelaJanelaVoltaComOsPesosEm15Algarismos) {
    CriaRede("R1", {6});
    // A trained network: its weights carry more digits than the file keeps.
    DefineParametros(2, "0,9", "0,5", "Desativado", "5");
    AssociaDigitos(2);
    Clica("BtnTreinar");
    const TPesosRede treinados = RedeAtual().MontaPesos().Pesos;

    Responde("r1");
    Aciona("MnuSalvar");
    const DialogosRoteiro::Chamada& salvar = Dialogos.Chamadas.back();
    EXPECT_EQ(salvar.Qual, Tipo::Salvar);
    EXPECT_EQ(salvar.Texto, "Arquivo de Rede (*.Rede)");
    EXPECT_EQ(salvar.Extensao, ".Rede");
    EXPECT_EQ(salvar.NomeProposto, "R1");
    ASSERT_TRUE(std::filesystem::exists(Pasta / "r1.Rede"));

    Clica("BtnId_Rede");
    Clica(Radio(1));
    Escolhe("Nos1", 2);
    Responde("r1.Rede");
    Aciona("MnuCarregar");
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
    const TPesosRede lidos = RedeAtual().MontaPesos().Pesos;
    ASSERT_EQ(lidos.size(), treinados.size());
    int diferentesNos18 = 0;
    for (std::size_t t = 0; t < lidos.size(); ++t)
        for (std::size_t k = 0; k < lidos[t].size(); ++k)
            for (std::size_t j = 0; j < lidos[t][k].size(); ++j) {
                EXPECT_EQ(FormataGeral(lidos[t][k][j], ','), FormataGeral(treinados[t][k][j], ','))
                    << t << " " << k << " " << j;
                if (lidos[t][k][j] != treinados[t][k][j]) ++diferentesNos18;
            }
    // The check above compares 15 digits of weights that really have more.
    EXPECT_GT(diferentesNos18, 0);
    EXPECT_EQ(Lista("Nos1")->currentIndex(), 5);
}

TEST_F(Arquivos, CadaComandoPreparaSeuDialogoECancelarNaoMudaNada) {
    CriaSessaoCompleta();
    const struct {
        const char* Menu;
        Tipo Dialogo;
        const char* Filtro;
        const char* Extensao;
    } comandos[] = {
        {"MnuSalvar", Tipo::Salvar, "Arquivo de Rede (*.Rede)", ".Rede"},
        {"MnuCarregar", Tipo::Abrir, "Arquivo de Rede (*.Rede)", ""},
        {"MnuSalvarTrei", Tipo::Salvar, "Arquivo de Treinamento (*.Treino)", ".Treino"},
        {"MnuCarregarTrei", Tipo::Abrir, "Arquivo de Treinamento (*.Treino)", ""},
        {"MnuSalvarPadrao", Tipo::Salvar, "Arquivo de Padrões (*.Padrao)", ".Padrao"},
        {"MnuCarregarPadrao", Tipo::Abrir, "Arquivo de Padrões (*.Padrao)", ""},
    };
    // Twice over, so each command sets its dialog up again after the others.
    for (int vez = 0; vez < 2; ++vez) {
        for (const auto& comando : comandos) {
            const Retrato antes = Tira();
            const std::size_t chamadas = Dialogos.Chamadas.size();
            Aciona(comando.Menu);
            ASSERT_EQ(Dialogos.Chamadas.size(), chamadas + 1) << comando.Menu;
            const DialogosRoteiro::Chamada& chamada = Dialogos.Chamadas.back();
            EXPECT_EQ(chamada.Qual, comando.Dialogo) << comando.Menu;
            EXPECT_EQ(chamada.Texto, QString::fromUtf8(comando.Filtro)) << comando.Menu;
            if (comando.Dialogo == Tipo::Salvar) {
                EXPECT_EQ(chamada.Extensao, comando.Extensao) << comando.Menu;
                EXPECT_EQ(chamada.NomeProposto, "R1") << comando.Menu;
            }
            EsperaIgual(antes, Tira());
        }
    }
    EXPECT_EQ(Pasta.ContaArquivos(), 0);
}

TEST_F(Arquivos, CarregarPadroesCanceladoReavaliaTreinar) {
    CriaSessaoCompleta();
    // A stale state of the button shows that the cancelled command looked again.
    Botao("BtnTreinar")->setEnabled(false);
    Aciona("MnuCarregarPadrao");
    EXPECT_EQ(Dialogos.Chamadas.back().Qual, Tipo::Abrir);
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());

    Escolhe("CBNum_Padrao", 3);  // 4 patterns: slot 3 is empty
    ASSERT_FALSE(Botao("BtnTreinar")->isEnabled());
    Botao("BtnTreinar")->setEnabled(true);
    Aciona("MnuCarregarPadrao");
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
}

TEST_F(Arquivos, NomePropostoEAIdentificacaoSemPastas) {
    const struct {
        const char* Identificacao;
        const char* Proposto;
    } casos[] = {{"R1", "R1"}, {"a/b", "a_b"},          {"../fora", ".._fora"},    {"..", "__"},
                 {".", "_"},   {"c:\\rede", "c:_rede"}, {"rede 1.v2", "rede 1.v2"}};
    for (const auto& caso : casos) {
        CriaJanela(',');
        CriaRede(caso.Identificacao, {1});
        Aciona("MnuSalvar");
        ASSERT_EQ(Dialogos.Chamadas.size(), 1u) << caso.Identificacao;
        EXPECT_EQ(Dialogos.Chamadas[0].NomeProposto, caso.Proposto) << caso.Identificacao;
    }
}

TEST_F(Arquivos, AExtensaoDoComandoSubstituiAEscolhida) {
    CriaRede("R1", {4});
    DefineParametros(2, "0,5", "0,5", "1", "9");
    AssociaDigitos(2);
    std::filesystem::create_directory(Pasta / "pasta.d");
    const struct {
        const char* Menu;
        const char* Escolhido;
        const char* Gravado;
    } casos[] = {
        {"MnuSalvarPadrao", "R1.txt", "R1.Padrao"},
        {"MnuSalvarTrei", "R1", "R1.Treino"},
        {"MnuSalvar", "pasta.d/R1", "pasta.d/R1.Rede"},
        {"MnuSalvar", "R2.", "R2.Rede"},
        {"MnuSalvarTrei", "R3.Padrao", "R3.Treino"},
        {"MnuSalvarPadrao", "R4.tar.gz", "R4.tar.Padrao"},
    };
    for (const auto& caso : casos) {
        Responde(caso.Escolhido);
        Aciona(caso.Menu);
        EXPECT_TRUE(std::filesystem::is_regular_file(Pasta / caso.Gravado)) << caso.Gravado;
        if (std::string(caso.Escolhido) != caso.Gravado) {
            EXPECT_FALSE(std::filesystem::exists(Pasta / caso.Escolhido)) << caso.Escolhido;
        }
    }
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
    EXPECT_TRUE(Dialogos.Textos(Tipo::Pergunta).empty());
}

TEST_F(Arquivos, SubstituirUmArquivoPerguntaPeloNomeGravado) {
    CriaRede("R1", {4});
    DefineParametros(1, "0,5", "0,5", "1", "9");
    AssociaDigitos(1);
    GravaBytes(Pasta / "R1.Padrao", "antigo");

    // "R1.txt" is new, but R1.Padrao is what would be written. No: the dialog comes back.
    Responde("R1.txt");
    Aciona("MnuSalvarPadrao");
    ASSERT_EQ(Dialogos.Chamadas.size(), 3u);
    EXPECT_EQ(Dialogos.Chamadas[0].Qual, Tipo::Salvar);
    EXPECT_EQ(Dialogos.Chamadas[1].Qual, Tipo::Pergunta);
    EXPECT_EQ(Dialogos.Chamadas[1].Texto,
              QString::fromUtf8("O arquivo R1.Padrao já existe.\nDeseja substituí-lo?"));
    EXPECT_EQ(Dialogos.Chamadas[2].Qual, Tipo::Salvar);
    EXPECT_EQ(LeBytes(Pasta / "R1.Padrao"), "antigo");
    EXPECT_EQ(Pasta.ContaArquivos(), 1);

    Responde("R1.txt");
    Dialogos.Respostas.push_back(true);
    Aciona("MnuSalvarPadrao");
    EXPECT_EQ(LeArquivoPadroes(Pasta / "R1.Padrao").Entradas[0], Digito(0));
}

TEST_F(Arquivos, ParametrosSalvosECarregadosVoltamComoItensEValores) {
    CriaRede("R1", {4});
    DefineParametros(10, "0,3", "1", "Desativado", "500");
    Responde("R1");
    Aciona("MnuSalvarTrei");
    const DialogosRoteiro::Chamada salvar = Dialogos.Chamadas.back();
    EXPECT_EQ(salvar.Texto, "Arquivo de Treinamento (*.Treino)");
    EXPECT_EQ(salvar.Extensao, ".Treino");
    EXPECT_EQ(salvar.NomeProposto, "R1");

    DefineParametros(4, "0,8", "0,2", "5", "7");
    Responde("R1.Treino");
    Aciona("MnuCarregarTrei");
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
    EXPECT_EQ(Dialogos.Chamadas.back().Texto, "Arquivo de Treinamento (*.Treino)");
    EXPECT_EQ(Lista("CBNum_Padrao")->currentText(), "10");
    EXPECT_EQ(Lista("CBMomento")->currentText(), "0,3");
    EXPECT_EQ(Lista("CBAprendizado")->currentText(), "1");
    EXPECT_EQ(Lista("CBTx_Erro")->currentText(), "Desativado");
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), "500");
    EXPECT_EQ(Treino().ObtemNumPadroes(), 10);
    EXPECT_EQ(Treino().ObtemNumRodadas(), 500);
    EXPECT_EQ(Treino().ObtemMomento(), 0.3);
    EXPECT_EQ(Treino().ObtemAprendizado(), 1);
    EXPECT_EQ(Treino().ObtemTaxaErro(), 0);
    EXPECT_EQ(Lista("CBPadrao")->count(), 10);
    EXPECT_EQ(Lista("CBPadrao")->currentIndex(), -1);
    EXPECT_TRUE(Menu("MnuSalvarTrei")->isEnabled());
    EXPECT_TRUE(Lista("CBPadrao")->isEnabled());

    // Every momentum and learning-rate item comes back as itself, "0,3", "0,6", "0,7" too.
    for (int item = 0; item <= 10; ++item) {
        const int momento = std::min(item, 9);
        Escolhe("CBMomento", momento);
        Escolhe("CBAprendizado", item);
        const double valorMomento = Treino().ObtemMomento();
        const double valorAprendizado = Treino().ObtemAprendizado();
        const std::string nome = "itens" + FormataInteiro(item);
        Responde(nome);
        Aciona("MnuSalvarTrei");
        Escolhe("CBMomento", (momento + 1) % 10);
        Escolhe("CBAprendizado", (item + 1) % 11);
        Responde(nome + ".Treino");
        Aciona("MnuCarregarTrei");
        EXPECT_EQ(Lista("CBMomento")->currentIndex(), momento) << item;
        EXPECT_EQ(Lista("CBAprendizado")->currentIndex(), item) << item;
        EXPECT_EQ(Treino().ObtemMomento(), valorMomento) << item;
        EXPECT_EQ(Treino().ObtemAprendizado(), valorAprendizado) << item;
    }
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
}

struct CasoTreino {
    const char* Nome;
    const char* Num;
    const char* Momento;
    const char* TaxaErro;
    int ItemNum;  // -1: no selection
    int ItemMomento;
    int ItemTaxaErro;
    int32_t NumGuardado;
    double MomentoGuardado;
    double TaxaGuardada;
};

void PrintTo(const CasoTreino& caso, std::ostream* saida) { *saida << caso.Nome; }

class CargaTreino : public Arquivos, public ::testing::WithParamInterface<CasoTreino> {};

// The lists show what the file says by the lists' rules; the training set takes it as read.
TEST_P(CargaTreino, ListasPelasRegrasEValoresComoLidos) {
    const CasoTreino& caso = GetParam();
    CriaRede("R1", {4});
    GravaBytes(Pasta / "x.Treino", TextoTreino(caso.Num, caso.Momento, "0,5", caso.TaxaErro, "30"));
    Responde("x.Treino");
    Aciona("MnuCarregarTrei");
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty())
        << Dialogos.Textos(Tipo::Erro)[0].toStdString();
    EXPECT_EQ(Lista("CBNum_Padrao")->currentIndex(), caso.ItemNum);
    EXPECT_EQ(Lista("CBMomento")->currentIndex(), caso.ItemMomento);
    EXPECT_EQ(Lista("CBAprendizado")->currentIndex(), 5);
    EXPECT_EQ(Lista("CBTx_Erro")->currentIndex(), caso.ItemTaxaErro);
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), "30");
    EXPECT_EQ(Treino().ObtemNumPadroes(), caso.NumGuardado);
    EXPECT_EQ(Treino().ObtemNumRodadas(), 30);
    EXPECT_EQ(Treino().ObtemMomento(), caso.MomentoGuardado);
    EXPECT_EQ(Treino().ObtemAprendizado(), 0.5);
    EXPECT_EQ(Treino().ObtemTaxaErro(), caso.TaxaGuardada);
    // The training set keeps its own name, not the file's.
    EXPECT_EQ(Treino().ObtemIdentificacao(), "R1_Treinamento");
    // The editor opens only when every list shows a value; the pattern list has items only
    // for a count the count list shows.
    const bool completo = caso.ItemNum >= 0 && caso.ItemMomento >= 0 && caso.ItemTaxaErro >= 0;
    EXPECT_EQ(Menu("MnuSalvarTrei")->isEnabled(), completo);
    EXPECT_EQ(Lista("CBPadrao")->isEnabled(), completo);
    EXPECT_EQ(Lista("CBPadrao")->count(), caso.ItemNum + 1);
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Janela, CargaTreino,
    ::testing::Values(
        CasoTreino{"TaxaZeroDesativado", "10", "0,3", "0", 9, 3, 5, 10, 0.3, 0},
        CasoTreino{"TaxaUmDecimo", "10", "0,6", "0,1", 9, 6, 0, 10, 0.6, 0.1},
        CasoTreino{"TaxaMeioPorcento", "16", "0,7", "0,5", 15, 7, 0, 16, 0.7, 0.5},
        CasoTreino{"TaxaUm", "1", "0", "1", 0, 0, 1, 1, 0, 1},
        CasoTreino{"TaxaQuinze", "3", "0,9", "15", 2, 9, 4, 3, 0.9, 15},
        CasoTreino{"TaxaVinteDesativadoGuardandoVinte", "3", "0,1", "20", 2, 1, 5, 3, 0.1, 20},
        CasoTreino{"TaxaVinteECincoSemEscolha", "3", "0,1", "25", 2, 1, -1, 3, 0.1, 25},
        CasoTreino{"MomentoComZeroAMais", "3", "0,70", "1", 2, 7, 1, 3, 0.7, 1},
        CasoTreino{"MomentoComPonto", "3", "0.3", "1", 2, 3, 1, 3, 0.3, 1},
        CasoTreino{"MomentoNegativoSemEscolha", "3", "-0,3", "1", 2, -1, 1, 3, -0.3, 1},
        CasoTreino{"MomentoUmSemEscolha", "3", "1", "1", 2, -1, 1, 3, 1, 1},
        CasoTreino{"QuarentaPadroesSemEscolhaNemLista", "40", "0,3", "1", -1, 3, 1, 40, 0.3, 1},
        CasoTreino{"ZeroPadroesSemEscolhaNemLista", "0", "0,3", "1", -1, 3, 1, 0, 0.3, 1}),
    [](const auto& info) { return std::string(info.param.Nome); });

TEST_F(Arquivos, ParametrosCarregadosGuardamOsPadroesAbaixoDaContagem) {
    CriaRede("R1", {4});
    DefineParametros(10, "0,5", "0,5", "1", "9");
    AssociaDigitos(10);
    ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());

    GravaBytes(Pasta / "cinco.Treino", TextoTreino("5", "0,5", "0,5", "1", "9"));
    Responde("cinco.Treino");
    Aciona("MnuCarregarTrei");
    EXPECT_EQ(Lista("CBPadrao")->count(), 5);
    for (int32_t d = 0; d < 5; ++d) EXPECT_EQ(Guardado(d), Digito(d)) << d;
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());

    GravaBytes(Pasta / "doze.Treino", TextoTreino("12", "0,5", "0,5", "1", "9"));
    Responde("doze.Treino");
    Aciona("MnuCarregarTrei");
    EXPECT_EQ(Lista("CBPadrao")->count(), 12);
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    EXPECT_EQ(Guardado(4), Digito(4));
    EXPECT_EQ(Guardado(5), TEntrada{});
}

TEST_F(Arquivos, PadroesSalvosECarregadosVoltamParaAsCasas) {
    CriaRede("R1", {4});
    DefineParametros(3, "0,5", "0,5", "1", "9");
    AssociaDigitos(3);
    Responde("R1.txt");
    Aciona("MnuSalvarPadrao");
    const DialogosRoteiro::Chamada salvar = Dialogos.Chamadas.back();
    EXPECT_EQ(salvar.Texto, QString::fromUtf8("Arquivo de Padrões (*.Padrao)"));
    EXPECT_EQ(salvar.Extensao, ".Padrao");
    EXPECT_EQ(salvar.NomeProposto, "R1");
    ASSERT_TRUE(std::filesystem::exists(Pasta / "R1.Padrao"));
    EXPECT_FALSE(std::filesystem::exists(Pasta / "R1.txt"));

    // Other drawings in the three slots, then the file again.
    for (int d = 0; d < 3; ++d) {
        Escolhe("CBPadrao", d);
        Desenha(0, Digito(d + 7));
        Clica("BtnAssociar");
    }
    Escolhe("CBPadrao", 1);
    Desenha(0, Digito(12));
    Responde("R1.Padrao");
    Aciona("MnuCarregarPadrao");
    EXPECT_TRUE(Dialogos.Textos(Tipo::Mensagem).empty());
    for (int32_t d = 0; d < 3; ++d) EXPECT_EQ(Guardado(d), Digito(d)) << d;
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());
    // The list and the grid are left as they were; choosing an item shows the loaded pattern.
    EXPECT_EQ(Lista("CBPadrao")->currentIndex(), 1);
    EXPECT_EQ(Grade(0), Digito(12));
    Escolhe("CBPadrao", 2);
    EXPECT_EQ(Grade(0), Digito(2));
}

TEST_F(Arquivos, ArquivoDe16PadroesCom10EscolhidosAvisaEUsaOsDez) {
    GravaPadroesInvertidos(Pasta / "dezesseis.Padrao", 16);
    CriaRede("R1", {4});
    DefineParametros(10, "0,5", "0,5", "1", "9");
    Responde("dezesseis.Padrao");
    Aciona("MnuCarregarPadrao");
    EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem),
              std::vector<QString>{QString::fromUtf8(
                  "O Arquivo escolhido contêm 16 padrão(ões), devido a configuração do "
                  "treinamento, só serão utilizados 10 padrão(ões) do arquivo.")});
    EXPECT_EQ(Treino().ObtemNumPadroes(), 10);
    for (int32_t d = 0; d < 10; ++d) EXPECT_EQ(Guardado(d), Digito(15 - d)) << d;
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());
}

TEST_F(Arquivos, ArquivoDe3PadroesCom10EscolhidosMudaSoAsTresPrimeiras) {
    GravaPadroesInvertidos(Pasta / "tres.Padrao", 3);
    CriaRede("R1", {4});
    DefineParametros(10, "0,5", "0,5", "1", "9");
    AssociaDigitos(10);
    Responde("tres.Padrao");
    Aciona("MnuCarregarPadrao");
    for (int32_t d = 0; d < 3; ++d) EXPECT_EQ(Guardado(d), Digito(15 - d)) << d;
    for (int32_t d = 3; d < 10; ++d) EXPECT_EQ(Guardado(d), Digito(d)) << d;
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());

    // With slots 1 to 9 emptied, the three loaded leave "Treinar" off.
    Escolhe("CBNum_Padrao", 0);
    Escolhe("CBNum_Padrao", 9);
    Responde("tres.Padrao");
    Aciona("MnuCarregarPadrao");
    for (int32_t d = 0; d < 3; ++d) EXPECT_EQ(Guardado(d), Digito(15 - d)) << d;
    EXPECT_EQ(Guardado(3), TEntrada{});
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    EXPECT_TRUE(Dialogos.Textos(Tipo::Mensagem).empty());
}

TEST_F(Arquivos, ComandosRecusadosDizemPorQueENaoMudamNada) {
    const struct {
        const char* Nome;
        std::function<void()> Prepara;
        const char* Menu;
        const char* Mensagem;
    } casos[] = {
        {"parâmetros sem a topologia completa",
         [this] {
             CriaRede("R1", {3, 3});
             DefineParametros(2, "0,5", "0,5", "1", "9");
             Clica(Radio(1));
         },
         "MnuCarregarTrei", MensagemDefinaArquitetura},
        {"padrões faltando",
         [this] {
             CriaRede("R1", {4});
             DefineParametros(3, "0,5", "0,5", "1", "9");
             AssociaDigitos(2);
         },
         "MnuSalvarPadrao", MensagemPadroesNaoAssociados},
        {"parâmetros incompletos",
         [this] {
             CriaRede("R1", {4});
             Escolhe("CBNum_Padrao", 2);
             EscolheTexto("CBMomento", "0,5");
         },
         "MnuCarregarPadrao", MensagemDefinaTreinamento},
    };
    for (const auto& caso : casos) {
        CriaJanela(',');
        caso.Prepara();
        const Retrato antes = Tira();
        Responde("nunca.txt");
        Aciona(caso.Menu);
        EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem),
                  std::vector<QString>{QString::fromUtf8(caso.Mensagem)})
            << caso.Nome;
        EXPECT_EQ(Dialogos.Chamadas.size(), 1u) << caso.Nome << ": no file dialog";
        EsperaIgual(antes, Tira());
    }

    // Saving incomplete parameters answers nothing and only disables its own item.
    CriaJanela(',');
    CriaRede("R1", {4});
    Escolhe("CBNum_Padrao", 0);
    Menu("MnuSalvarTrei")->setEnabled(true);
    const Retrato antes = Tira();
    Aciona("MnuSalvarTrei");
    EXPECT_TRUE(Dialogos.Chamadas.empty());
    EXPECT_FALSE(Menu("MnuSalvarTrei")->isEnabled());
    Menu("MnuSalvarTrei")->setEnabled(true);
    EsperaIgual(antes, Tira());
    EXPECT_EQ(Pasta.ContaArquivos(), 0);
}

struct CasoMalFormado {
    const char* Nome;
    const char* Menu;
    const char* Arquivo;
    // The bad file made from a good one of its kind; nullptr for a file that does not exist.
    std::string (*Estraga)(const std::string& bom);
    // The reader's own report of the file.
    std::function<void(const std::string&)> Le;
};

void PrintTo(const CasoMalFormado& caso, std::ostream* saida) { *saida << caso.Nome; }

std::string TrocaLinha(const std::string& bom, std::size_t linha, const std::string& texto) {
    std::vector<std::string> linhas = Linhas(bom);
    linhas.at(linha - 1) = texto;
    return Junta(linhas);
}

class ArquivoMalFormado : public Arquivos, public ::testing::WithParamInterface<CasoMalFormado> {
  protected:
    // A good file of the kind `arquivo` names, written by the core.
    std::string Bom(const std::string& arquivo) const {
        const std::string nome = Pasta / ("bom" + arquivo.substr(arquivo.find('.')));
        if (arquivo.ends_with(".Rede")) {
            GravaRede(nome, {3});
        } else {
            Rede rede("Bom");
            rede.DefineTreinamento(3, 20, 0.5, 0.5, 1);
            for (int32_t d = 0; d < 3; ++d) rede.AssociaPadrao(d, Digito(d + 4));
            if (arquivo.ends_with(".Treino"))
                rede.GravaTreinamento(nome, ',');
            else
                rede.GravaPadroes(nome);
        }
        return LeBytes(nome);
    }
};

TEST_P(ArquivoMalFormado, MostraOQueOLeitorDizENadaMuda) {
    const CasoMalFormado& caso = GetParam();
    const std::string nome = Pasta / caso.Arquivo;
    if (caso.Estraga) GravaBytes(nome, caso.Estraga(Bom(caso.Arquivo)));
    std::string esperado;
    try {
        caso.Le(nome);
        FAIL() << "o leitor aceitou o arquivo";
    } catch (const ErroArquivo& erro) {
        esperado = erro.what();
    }
    EXPECT_NE(esperado.find(caso.Arquivo), std::string::npos) << esperado;

    CriaSessaoCompleta();
    const Retrato antes = Tira();
    Responde(caso.Arquivo);
    Aciona(caso.Menu);
    EXPECT_EQ(Dialogos.Textos(Tipo::Erro), std::vector<QString>{QString::fromStdString(esperado)});
    EsperaIgual(antes, Tira());
}

INSTANTIATE_TEST_SUITE_P(
    Janela, ArquivoMalFormado,
    ::testing::Values(
        CasoMalFormado{"RedeSemCamadasOcultas", "MnuCarregar", "zero.Rede",
                       [](const std::string& bom) {
                           return TrocaLinha(bom, 2, "N\xfamero de Camadas Ocultas: 0");
                       },
                       [](const std::string& n) { LeArquivoRede(n); }},
        CasoMalFormado{"RedeCortadaNoMeio", "MnuCarregar", "cortada.Rede",
                       [](const std::string& bom) { return bom.substr(0, bom.size() / 2); },
                       [](const std::string& n) { LeArquivoRede(n); }},
        CasoMalFormado{"RedeComPesoQueNaoENumero", "MnuCarregar", "peso.Rede",
                       [](const std::string& bom) { return TrocaLinha(bom, 8, "0,5 abc 0,25 "); },
                       [](const std::string& n) { LeArquivoRede(n); }},
        CasoMalFormado{"RedeQueNaoExiste", "MnuCarregar", "nenhuma.Rede", nullptr,
                       [](const std::string& n) { LeArquivoRede(n); }},
        CasoMalFormado{"TreinoComMomentoQueNaoENumero", "MnuCarregarTrei", "momento.Treino",
                       [](const std::string& bom) { return TrocaLinha(bom, 3, "Momento: abc"); },
                       [](const std::string& n) { LeArquivoTreino(n); }},
        CasoMalFormado{"TreinoSemARodada", "MnuCarregarTrei", "curto.Treino",
                       [](const std::string& bom) { return bom.substr(0, bom.rfind("N\xfa")); },
                       [](const std::string& n) { LeArquivoTreino(n); }},
        CasoMalFormado{"PadroesComCampoIncompleto", "MnuCarregarPadrao", "impar.Padrao",
                       [](const std::string& bom) { return TrocaLinha(bom, 21, "+1-1-1+"); },
                       [](const std::string& n) { LeArquivoPadroes(n); }},
        CasoMalFormado{"PadroesMenosQueOCabecalho", "MnuCarregarPadrao", "faltam.Padrao",
                       [](const std::string& bom) {
                           return TrocaLinha(bom, 2,
                                             "N\xfamero de padr\xf5"
                                             "es: 4");
                       },
                       [](const std::string& n) { LeArquivoPadroes(n); }}),
    [](const auto& info) { return std::string(info.param.Nome); });

// Files above this size cannot be written while it lives, as on a full disk.
class LimiteDeTamanho {
  public:
    explicit LimiteDeTamanho(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Anterior);
        SinalAnterior = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = Anterior;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteDeTamanho() {
        setrlimit(RLIMIT_FSIZE, &Anterior);
        std::signal(SIGXFSZ, SinalAnterior);
    }

  private:
    rlimit Anterior{};
    void (*SinalAnterior)(int) = nullptr;
};

TEST_F(Arquivos, GravacaoQueFalhaInformaOArquivoEDeixaOQueHavia) {
    CriaRede("R1", {4});
    DefineParametros(1, "0,5", "0,5", "1", "9");
    AssociaDigitos(1);

    // A folder that is a regular file.
    GravaBytes(Pasta / "arquivo.txt", "x");
    Responde("arquivo.txt/R1");
    Aciona("MnuSalvar");
    ASSERT_EQ(Dialogos.Textos(Tipo::Erro).size(), 1u);
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro)[0].contains("arquivo.txt/R1.Rede"))
        << Dialogos.Textos(Tipo::Erro)[0].toStdString();
    EXPECT_EQ(LeBytes(Pasta / "arquivo.txt"), "x");

    // A target that is a folder: replacing it is asked, and refused by the system.
    std::filesystem::create_directory(Pasta / "R1.Treino");
    GravaBytes(Pasta / "R1.Treino/dentro", "y");
    Responde("R1");
    Dialogos.Respostas.push_back(true);
    Aciona("MnuSalvarTrei");
    ASSERT_EQ(Dialogos.Textos(Tipo::Erro).size(), 2u);
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro)[1].contains("R1.Treino"));
    EXPECT_EQ(LeBytes(Pasta / "R1.Treino/dentro"), "y");

    // A write that fails halfway over an existing file leaves that file whole.
    GravaBytes(Pasta / "R1.Padrao", "antigo");
    {
        const LimiteDeTamanho limite(40);
        Responde("R1.Padrao");
        Dialogos.Respostas.push_back(true);
        Aciona("MnuSalvarPadrao");
    }
    ASSERT_EQ(Dialogos.Textos(Tipo::Erro).size(), 3u);
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro)[2].contains("R1.Padrao"));
    EXPECT_EQ(LeBytes(Pasta / "R1.Padrao"), "antigo");
    EXPECT_EQ(Pasta.ContaArquivos(), 3) << "no partial file is left beside it";

    // The window goes on: the same save with room succeeds.
    Responde("R1.Padrao");
    Dialogos.Respostas.push_back(true);
    Aciona("MnuSalvarPadrao");
    EXPECT_EQ(Dialogos.Textos(Tipo::Erro).size(), 3u);
    EXPECT_EQ(LeArquivoPadroes(Pasta / "R1.Padrao").Entradas[0], Digito(0));
}

TEST_F(Arquivos, DepoisDeCarregarUmaRedeOsComandosAgemNoTreinamentoDela) {
    GravaRede(Pasta / "arquivada.Rede", {6});
    CriaRede("R1", {4});
    DefineParametros(2, "0,5", "0,5", "1", "9");
    AssociaDigitos(2);
    Responde("R1");
    Aciona("MnuSalvarPadrao");

    Responde("arquivada.Rede");
    Aciona("MnuCarregar");
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    Responde("arquivada");
    Aciona("MnuSalvarTrei");
    const DescricaoTreino treino = LeArquivoTreino(Pasta / "arquivada.Treino");
    EXPECT_EQ(treino.Identificacao, "Arquivada_Treinamento");
    EXPECT_EQ(treino.NumPadroes, 2);
    EXPECT_EQ(treino.NumRodadas, 9);
    Aciona("MnuSalvarPadrao");
    EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem).back(),
              QString::fromUtf8(MensagemPadroesNaoAssociados));

    Responde("R1.Padrao");
    Aciona("MnuCarregarPadrao");
    EXPECT_EQ(Guardado(1), Digito(1));
    ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());
    Clica("BtnTreinar");
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
    EXPECT_FALSE(Caixa("TxtErroMed")->text().isEmpty());
}

// The file dialogs on screen: in Portuguese, in the folder last used, proposing a bare name,
// and leaving the question about replacing a file to the command.
TEST(DialogosNaTela, DialogosDeArquivoNaUltimaPastaComONomeProposto) {
    PastaTemporaria pasta;
    const QString nova = QString::fromStdString(pasta / "nova.Rede");
    const QString existente = QString::fromStdString(pasta / "R1.Rede");
    GravaBytes(existente.toStdString(), "antigo");
    struct Visto {
        QString Titulo, Pasta, Nome, Rotulos;
        bool PerguntaAoSubstituir;
    };
    std::vector<Visto> vistos;
    int perguntasDoDialogo = 0;
    std::deque<QString> respostas = {nova, QString(), existente};
    QTimer responde;
    responde.setInterval(10);
    QObject::connect(&responde, &QTimer::timeout, [&] {
        // A question of the dialog's own is counted and answered, so the test cannot hang.
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++perguntasDoDialogo;
            caixa->button(QMessageBox::Yes)->click();
            return;
        }
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogo || respostas.empty()) return;
        const auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        vistos.push_back({dialogo->windowTitle(), dialogo->directory().absolutePath(),
                          nome ? nome->text() : QStringLiteral("?"),
                          QStringList{dialogo->labelText(QFileDialog::LookIn),
                                      dialogo->labelText(QFileDialog::FileName),
                                      dialogo->labelText(QFileDialog::FileType),
                                      dialogo->labelText(QFileDialog::Accept),
                                      dialogo->labelText(QFileDialog::Reject)}
                              .join('|'),
                          !dialogo->testOption(QFileDialog::DontConfirmOverwrite)});
        const QString resposta = respostas.front();
        respostas.pop_front();
        if (resposta.isEmpty()) {
            dialogo->reject();
        } else {
            dialogo->selectFile(resposta);
            // selectFile leaves the name box alone while it has the focus.
            dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QFileInfo(resposta).fileName());
            // Queued, so a question the dialog asks meets this timer again.
            QMetaObject::invokeMethod(dialogo, "accept", Qt::QueuedConnection);
        }
    });
    responde.start();

    DialogosQt dialogos;
    // The chosen file need not exist.
    EXPECT_EQ(dialogos.EscolheArquivoAbrir(nullptr, "Arquivo de Rede (*.Rede)"), nova);
    EXPECT_EQ(dialogos.EscolheArquivoSalvar(nullptr, "Arquivo de Rede (*.Rede)", ".Rede", "R1"),
              QString());
    EXPECT_EQ(dialogos.EscolheArquivoSalvar(nullptr, "Arquivo de Rede (*.Rede)", ".Rede", "R1"),
              existente);
    ASSERT_EQ(vistos.size(), 3u);
    EXPECT_EQ(vistos[0].Titulo, "Abrir");
    EXPECT_EQ(vistos[0].Nome, "");
    EXPECT_EQ(vistos[0].Rotulos, "Examinar:|&Nome do arquivo:|Arquivos do tipo:|&Abrir|Cancelar");
    const QString pastaUsada = QString::fromStdString(pasta.Caminho.string());
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(vistos[i].Titulo, "Salvar como") << i;
        EXPECT_EQ(vistos[i].Pasta, pastaUsada) << i;
        EXPECT_EQ(vistos[i].Nome, "R1") << i;
        EXPECT_EQ(vistos[i].Rotulos,
                  "Salvar em:|&Nome do arquivo:|Salvar como tipo:|&Salvar|Cancelar")
            << i;
        EXPECT_FALSE(vistos[i].PerguntaAoSubstituir) << i;
    }
    EXPECT_EQ(perguntasDoDialogo, 0);
    EXPECT_EQ(LeBytes(existente.toStdString()), "antigo");
}

// The texts of the "Recentes" submenu, in order.
QStringList TextosRecentes(TFormPrincipal& janela) {
    QStringList textos;
    for (QAction* acao : janela.findChild<QMenu*>("MnuRecentes")->actions()) textos << acao->text();
    return textos;
}

TEST_F(Arquivos, CadaTipoDeArquivoAbreNaUltimaPastaDoSeuTipoMesmoEmOutroInicio) {
    const QString redes = Em("redes"), treinos = Em("treinos");
    ASSERT_TRUE(QDir().mkpath(redes) && QDir().mkpath(treinos));
    CriaSessaoCompleta();
    Responde("redes/R1.Rede");
    Aciona("MnuSalvar");
    Responde("treinos/R1.Treino");
    Aciona("MnuSalvarTrei");
    EXPECT_EQ(Dialogos.Chamadas.back().Pasta, "");  // the first of its kind: Qt's last folder

    CriaJanela(',');  // the program starts again; every dialog below is cancelled
    const auto pastaDoDialogo = [this](const char* menu) {
        Aciona(menu);
        return Dialogos.Chamadas.empty() ? QStringLiteral("?") : Dialogos.Chamadas.back().Pasta;
    };
    EXPECT_EQ(pastaDoDialogo("MnuCarregar"), redes);
    CriaRede("R2", {2});
    EXPECT_EQ(pastaDoDialogo("MnuSalvar"), redes);
    EXPECT_EQ(pastaDoDialogo("MnuCarregarTrei"), treinos);
    DefineParametros(1, "0,5", "0,5", "1", "10");
    EXPECT_EQ(pastaDoDialogo("MnuSalvarTrei"), treinos);
    EXPECT_EQ(pastaDoDialogo("MnuCarregarPadrao"), "");  // never chosen
    // A folder that is gone is not proposed.
    ASSERT_TRUE(QDir(treinos).removeRecursively());
    EXPECT_EQ(pastaDoDialogo("MnuCarregarTrei"), "");
}

TEST_F(Arquivos, RecentesNoFimDoMenuRedeComAsCincoUltimasRedes) {
    const QList<QAction*> itens = Janela->findChild<QMenu*>("MnuRede")->actions();
    ASSERT_EQ(itens.size(), 4);
    EXPECT_EQ(itens[0], Menu("MnuSalvar"));
    EXPECT_EQ(itens[1], Menu("MnuCarregar"));
    EXPECT_TRUE(itens[2]->isSeparator());
    ASSERT_EQ(itens[3]->menu(), Janela->findChild<QMenu*>("MnuRecentes"));
    EXPECT_EQ(itens[3]->text(), "Recen&tes");
    EXPECT_FALSE(itens[3]->isEnabled());  // nothing opened yet

    for (int n = 1; n <= 6; ++n) {
        const std::string nome = "R" + std::to_string(n) + ".Rede";
        GravaRede(Pasta / nome, {n});
        Responde(nome);
        Aciona("MnuCarregar");
    }
    EXPECT_TRUE(itens[3]->isEnabled());
    EXPECT_EQ(TextosRecentes(*Janela),
              QStringList({"&1 R6.Rede", "&2 R5.Rede", "&3 R4.Rede", "&4 R3.Rede", "&5 R2.Rede"}));
    // Opened again, a network moves to the top without a second entry; saved, it counts too.
    Responde("R3.Rede");
    Aciona("MnuCarregar");
    Responde("Nova.Rede");
    Aciona("MnuSalvar");
    EXPECT_EQ(TextosRecentes(*Janela), QStringList({"&1 Nova.Rede", "&2 R3.Rede", "&3 R6.Rede",
                                                    "&4 R5.Rede", "&5 R4.Rede"}));

    CriaJanela(',');  // the list outlives the program
    EXPECT_EQ(TextosRecentes(*Janela).size(), 5);
    Janela->findChild<QAction*>("MnuRecente5")->trigger();  // R4, with its 4 hidden nodes
    EXPECT_TRUE(Dialogos.Chamadas.empty()) << "nenhum diálogo para uma rede recente";
    EXPECT_EQ(RedeAtual().ObtemIdentificacao(), "Arquivada");
    EXPECT_EQ(Lista("Nos1")->currentIndex(), 3);
    EXPECT_EQ(TextosRecentes(*Janela).front(), "&1 R4.Rede");
}

TEST_F(Arquivos, RedeRecenteQueSumiuSaiDaListaComMensagemENadaMuda) {
    GravaRede(Pasta / "R1.Rede", {3});
    GravaRede(Pasta / "R2.Rede", {2});
    for (const char* nome : {"R1.Rede", "R2.Rede"}) {
        Responde(nome);
        Aciona("MnuCarregar");
    }
    ASSERT_TRUE(std::filesystem::remove(Pasta / "R1.Rede"));
    // Everything but the list itself stays as it was.
    const auto semRecentes = [this] {
        Retrato retrato = Tira();
        QStringList linhas = QString::fromStdString(retrato.Controles).split('\n');
        linhas.removeIf([](const QString& linha) { return linha.startsWith("MnuRecente"); });
        retrato.Controles = linhas.join('\n').toStdString();
        return retrato;
    };
    const Retrato antes = semRecentes();
    Dialogos.Chamadas.clear();
    Janela->findChild<QAction*>("MnuRecente2")->trigger();
    EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem),
              std::vector<QString>{"O arquivo " + Em("R1.Rede") +
                                   " não existe mais e foi retirado das redes recentes."});
    EXPECT_EQ(TextosRecentes(*Janela), QStringList({"&1 R2.Rede"}));
    EsperaIgual(antes, semRecentes());
}

}  // namespace
