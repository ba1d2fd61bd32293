#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "comandos/Sessao.h"
#include "model/UnitClasseRede.h"
#include "tipos/TiposRede.h"

class Ajuda;
class CelulaGrade;
class Dialogos;
class FonteAleatoria;
class GradeCelulas;
class JanelaCurva;
class JanelasAnalise;
class ObservadorJanela;
class QAction;
class QComboBox;
class QGroupBox;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TAboutBox;
struct DescricaoRede;
struct DescricaoTreino;

// The decimal separator of the user's regional settings as Qt reads them (LANG, LC_NUMERIC).
char SeparadorDecimalDoSistema();

// The main window: six panels (topology, training parameters, pattern, training run,
// classification input and result) over the current network, with the menu of file commands,
// the About box, the help and the view windows (JanelasAnalise). Every handler reads the controls,
// calls one operation of the network and writes the controls back; the state of the work lives in
// the controls and in the session (the network, the seed of its weights, the curves of its runs).
class TFormPrincipal : public QMainWindow {
    Q_OBJECT

  public:
    // `dialogos` answers every message box and file dialog; `separador` is the decimal separator
    // of the numbers shown; `fonte` gives each new network its random weights (a clock-seeded
    // source when absent).
    TFormPrincipal(Dialogos& dialogos, char separador,
                   std::shared_ptr<FonteAleatoria> fonte = nullptr, QWidget* pai = nullptr);
    ~TFormPrincipal() override;

    // Enables or disables the five training-parameter controls, in the order of the panel.
    void HabilitaTreinamento(bool habilita);
    // Enables or disables the pattern list and the pattern grid together.
    void HabilitaPadrao(bool habilita);
    // Enables or disables "Classificar" and the input grid together.
    void HabilitaClassificacao(bool habilita);

    // Whether every enabled node-count list has a selection.
    bool ValidaLigacao() const;
    // Whether the four parameter lists have a selection and the rounds box is not empty.
    bool ValidaTreinamento() const;
    // Whether a number of patterns is chosen and every slot below it holds a pattern.
    bool ValidaListaPadrao() const;
    // The text with every character other than the digits 1 to 9 replaced by "0".
    static QString SomenteInteiro(const QString& texto);
    // Refills the pattern list with the items of slots 0 to `num` - 1, none selected, and
    // disables "Associar".
    void MontaListaPadrao(int32_t num);

    // Toggles one cell between blank and marked, deciding by its bevel.
    void InverteBit(CelulaGrade* celula);
    // Marks the cell for a value of exactly 1 and blanks it for any other.
    void PintaBit(CelulaGrade* celula, int32_t valor);

    // Runs `tratador` as the handler of a user event: an exception ends it and is reported in a
    // message box titled "Lumivarta", and the program goes on.
    void Executa(void (TFormPrincipal::*tratador)());
    // The same for a handler that takes what its control holds, as a recent network's name.
    void Executa(const std::function<void()>& acao);

    // The current network, or nullptr before the first accepted identification.
    Rede* ObtemRedeAtual() { return SessaoAtual.ObtemRede(); }
    TAboutBox* ObtemAboutBox() const { return AboutBox; }
    Ajuda& ObtemAjuda() const { return *AjudaJanela; }
    // The curves of the current network's runs since it was created or loaded.
    const HistoricoCurvas& ObtemHistoricoCurvas() const { return SessaoAtual.ObtemCurvas(); }
    const Sessao& ObtemSessao() const { return SessaoAtual; }
    // The curve window, or nullptr before "Curva de Erro" opens it.
    JanelaCurva* ObtemJanelaCurva() const;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // Set-up, one function per panel.
    void DefineJanela();
    void CriaMenu();
    // An item `nome` of `menu` (of the menu bar itself when absent), its shortcut also the
    // window's, that runs `tratador` through Executa.
    QAction* CriaItem(QMenu* menu, const char* nome, const QString& texto,
                      const QKeySequence& atalho, void (TFormPrincipal::*tratador)());
    void CriaPainelTopologia();
    void CriaPainelParametros();
    void CriaPainelPadrao();
    void CriaPainelTreinamento();
    void CriaPainelEntrada();
    void CriaPainelResultado();
    void DefineOrdemTabulacao();
    // The menu shortcuts over the edit boxes, and F1.
    void DefineAtalhos();
    // Connects `sinal` of `emissor` to `tratador`, run through Executa.
    template <typename Emissor, typename Sinal>
    void Liga(Emissor* emissor, Sinal sinal, void (TFormPrincipal::*tratador)()) {
        connect(emissor, sinal, this, [this, tratador] { Executa(tratador); });
    }
    // The 20 cells of a grid from `primeira` (0 for the pattern grid, 20 for the input grid),
    // with their top-left cell at (`esquerda`, 32), and the grid's keyboard control over them.
    void CriaGrade(int primeira, int esquerda, int contexto);

    // Topology panel.
    void BtnId_RedeClick();
    void Camada1RadioClick();
    void Camada2RadioClick();
    void Camada3RadioClick();
    void Camada4RadioClick();
    void Nos1Select();
    void Nos2Select();
    void Nos3Select();
    void Nos4Select();
    void CamadaRadioClick(int32_t numCamadas);
    void NosSelect(int32_t camada);
    // A refused identification: the box turns red, the layers stay closed, nothing else changes.
    void RecusaIdentificacao();
    void PintaIdentificacao(bool recusada);
    // A new network is in the created state: no layer chosen, nothing that needs a connected
    // network enabled.
    void LimpaTopologia();

    // Training-parameters panel.
    void CBNum_PadraoSelect();
    void CBMomentoSelect();
    void CBAprendizadoSelect();
    void CBTx_ErroSelect();
    void TxtNum_RodChange();
    // Enables saving the parameters and the pattern editor once all five are given.
    void PassoHabilitacao();
    // Hands every value the panel shows to the current network and rebuilds the pattern list,
    // so a new network holds what the panel shows.
    void AlinhaTreinamentoComPainel();
    double MomentoMostrado() const;
    double AprendizadoMostrado() const;
    double TaxaErroMostrada() const;
    // The rounds the box shows, or -1 when it is empty or beyond a count's range.
    int32_t RodadasMostradas() const;

    // Cell grids and pattern panel.
    void Panel1Click();
    void Panel2Click();
    void Panel3Click();
    void Panel4Click();
    void Panel5Click();
    void Panel6Click();
    void Panel7Click();
    void Panel8Click();
    void Panel9Click();
    void Panel10Click();
    void Panel11Click();
    void Panel12Click();
    void Panel13Click();
    void Panel14Click();
    void Panel15Click();
    void Panel16Click();
    void Panel17Click();
    void Panel18Click();
    void Panel19Click();
    void Panel20Click();
    void Panel21Click();
    void Panel22Click();
    void Panel23Click();
    void Panel24Click();
    void Panel25Click();
    void Panel26Click();
    void Panel27Click();
    void Panel28Click();
    void Panel29Click();
    void Panel30Click();
    void Panel31Click();
    void Panel32Click();
    void Panel33Click();
    void Panel34Click();
    void Panel35Click();
    void Panel36Click();
    void Panel37Click();
    void Panel38Click();
    void Panel39Click();
    void Panel40Click();
    void CBPadraoSelect();
    void BtnAssociarClick();
    // "Treinar" is usable while the network is connected and every pattern is stored.
    void AvaliaTreinar();
    // The input vector of the grid from cell `primeira`: +1 for the default colour, else -1.
    TEntrada LeGrade(int primeira) const;
    void PintaGrade(int primeira, const TEntrada& entrada);

    // Training run and classification.
    void BtnTreinarClick();
    void BtnClassClick();

    // Menu.
    void MnuSalvarClick();
    void MnuCarregarClick();
    void MnuSalvarTreiClick();
    void MnuCarregarTreiClick();
    void MnuSalvarPadraoClick();
    void MnuCarregarPadraoClick();
    void mnuSobreClick();
    void MnuDocAjudaClick();
    void MnuSairClick();
    // One of the networks of "Recentes": loads it, or takes it out of the list with a message
    // when the file is gone; then offers to load the training parameters and the patterns saved
    // beside it under the same name (R1.Treino and R1.Padrao beside R1.Rede) in the same step.
    void MnuRecenteClick(const QString& nome);
    // The file of the kind `extensao` (".Treino") beside the network file `rede`, of the same
    // name; empty when there is none.
    static QString ArquivoAoLado(const QString& rede, const QString& extensao);
    // Loads the files beside a network as their menu commands do, either of them empty for none:
    // the patterns only once the parameters are loaded, so a refused part changes nothing, and
    // the message says why.
    void CarregaAoLado(const QString& treino, const QString& padroes);
    // Rebuilds "Recentes" from the remembered list; the submenu is disabled while it is empty.
    void AtualizaRecentes();
    // Loads the network file `nome`: read and checked whole, then replayed through the panels.
    // False when its identification is refused, with the message shown and nothing changed.
    bool CarregaRede(const QString& nome);
    // Loads the training-parameter file `nome` into the network and the panel; false when the
    // rules refuse it, with their message shown and nothing changed.
    bool CarregaTreino(const QString& nome);
    // Loads the pattern file `nome` into the network, all of its patterns or none, with the
    // rules' warning or refusal shown.
    void CarregaPadroes(const QString& nome);
    // The open dialog for a file of the kind `extensao`, in the folder last used for that kind;
    // the folder of the chosen name is remembered. Empty when cancelled.
    QString EscolheArquivoParaLer(const QString& filtro, const QString& extensao);
    // The name a save command writes: the save dialog's choice with `extensao` (".Rede") forced
    // on it, once the user has agreed to replace a file of that name; empty when cancelled.
    QString EscolheArquivoParaGravar(const QString& filtro, const QString& extensao);
    // First pass of loading a network: the file's identification, layer count and node counts
    // through the topology panel's own actions, which release the current network.
    void ReproduzTopologia(const DescricaoRede& descricao);
    // Puts the values of a parameter file into the panel's lists and rounds box.
    void MostraTreino(const DescricaoTreino& treino);
    // F1: the help topic of the focused control or of its nearest enclosing one.
    void MostraAjudaContexto();

    // The training run's own commands (UnitFormPrincipalExecucao.cpp): the seed of new weights,
    // "Semente dos Pesos..." at the end of "Rede", and "Interromper Treinamento" at the end of
    // "Treinamento".
    void CriaItensExecucao();
    void MnuSementePesosClick();
    void MnuInterromperTreinoClick();
    // "Ruído no Treinamento..." at the very end of "Treinamento", after its views: the cells the
    // coming runs flip in every presentation.
    void CriaItemRuido();
    void MnuRuidoClick();
    // Runs `treino` on a thread of its own, the window painted and its input discarded except
    // what stops the run; `observador` is delivered to meanwhile. Closes the window afterwards
    // when it was asked to close during the run.
    void TreinaSemEntrada(const std::function<void(const PedidoInterrupcao&)>& treino,
                          ObservadorJanela& observador);

    // The current network; throws when none exists yet.
    Rede& RedeCorrente() { return SessaoAtual.RedeCorrente(); }
    void MostraMensagem(const std::string& texto);

    Dialogos& Dialogo;                         // answers every modal dialog
    const char Separador;                      // decimal separator of the numbers shown
    Sessao SessaoAtual;                        // the current network, its weights' seed, its curves
    QString IdRede;                            // the identification the network was created with
    TAboutBox* AboutBox = nullptr;             // hidden until "Sobre"
    std::unique_ptr<Ajuda> AjudaJanela;        // context pop-ups and the help window
    std::unique_ptr<JanelasAnalise> Analises;  // the view windows, told what changes

    // Menu.
    QAction* MnuSalvar = nullptr;
    QAction* MnuCarregar = nullptr;
    QMenu* MnuRecentes = nullptr;  // the last networks opened or saved, after a separator
    QAction* MnuSalvarTrei = nullptr;
    QAction* MnuCarregarTrei = nullptr;
    QAction* MnuSalvarPadrao = nullptr;
    QAction* MnuCarregarPadrao = nullptr;
    QAction* mnuSobre = nullptr;
    QAction* MnuDocAjuda = nullptr;
    QAction* MnuSair = nullptr;
    QAction* MnuSementePesos = nullptr;
    QAction* MnuInterromperTreino = nullptr;  // enabled only during a run
    QAction* MnuRuido = nullptr;              // "Ruído no Treinamento..."

    // Training run.
    PedidoInterrupcao Pedido;  // asked by Esc and "Interromper Treinamento"

    // Topology panel.
    QLineEdit* TxtId_Rede = nullptr;
    QPushButton* BtnId_Rede = nullptr;
    QGroupBox* CamadasNos = nullptr;
    std::array<QRadioButton*, 4> CamadaRadio{};  // Camada1Radio to Camada4Radio
    std::array<QComboBox*, 4> Nos{};             // Nos1 to Nos4

    // Training-parameters panel.
    QComboBox* CBNum_Padrao = nullptr;
    QComboBox* CBMomento = nullptr;
    QComboBox* CBAprendizado = nullptr;
    QComboBox* CBTx_Erro = nullptr;
    QLineEdit* TxtNum_Rod = nullptr;

    // Pattern panel and the two grids.
    std::array<CelulaGrade*, 40> Celulas{};  // Panel1 to Panel40: pattern grid, then input grid
    std::array<GradeCelulas*, 2> Grades{};   // the keyboard's way into each grid, in that order
    QComboBox* CBPadrao = nullptr;
    QPushButton* BtnAssociar = nullptr;

    // Training-run panel.
    QProgressBar* ProgressBar = nullptr;
    QLineEdit* TxtErroMed = nullptr;
    QPushButton* BtnTreinar = nullptr;

    // Classification panels.
    QPushButton* BtnClass = nullptr;
    std::array<QLabel*, 4> LblNo{};  // LblNo1 to LblNo4
    QLineEdit* TxtDec = nullptr;
    QLineEdit* TxtBin = nullptr;
    QLineEdit* TxtHexa = nullptr;
};
