/*
 * Assembles the main window and the plumbing its panels share: menus, tab order, shortcuts, error
 * handling and the switches that enable groups of controls. A menu choice travels from the
 * action's signal through Liga to Executa, which hands the handler to ExecutaTratador together
 * with the dialogs and this window. The set-up functions depend on one another's widgets, so the
 * constructor fixes their order. Key presses in the edit boxes take a detour through eventFilter,
 * which gives some menu shortcuts precedence.
 */
#include "ui/UnitFormPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "plataforma/FonteAleatoria.h"
#include "plataforma/TextoNumero.h"
#include "ui/Ajuda.h"
#include "ui/Aparencia.h"
#include "ui/CelulaGrade.h"
#include "ui/ConstrucaoJanela.h"
#include "ui/Dialogos.h"
#include "ui/GradeCelulas.h"
#include "ui/JanelaCurva.h"
#include "ui/JanelasAnalise.h"
#include "ui/TituloAplicacao.h"
#include "ui/UnitAboutBox.h"

char SeparadorDecimalDoSistema() {
    // Qt gives the separator as a string, while the rest of the program takes one char. A ","
    // passes through; a separator outside ASCII, such as U+066B, or one of several characters
    // falls back to SeparadorDoAmbiente.
    const QString ponto = QLocale::system().decimalPoint();
    if (ponto.size() == 1 && ponto[0].unicode() < 0x80)
        return static_cast<char>(ponto[0].unicode());
    return SeparadorDoAmbiente();
}

TFormPrincipal::TFormPrincipal(Dialogos& dialogos, char separador,
                               std::shared_ptr<FonteAleatoria> fonte, QWidget* pai)
    : QMainWindow(pai),
      Dialogo(dialogos),
      Separador(separador),
      SessaoAtual(fonte ? std::move(fonte) : std::make_shared<FonteAleatoria>(),
                  FonteSemeada::Semeadura::ACadaSorteio),
      AjudaJanela(std::make_unique<Ajuda>(this)) {
    // The order matters: CriaMenu comes before whatever adds items to its menus, and CriaItemRuido
    // follows the views so that its item ends up below theirs. Tab order and shortcuts come after
    // all six panels, because they use the finished controls.
    DefineJanela();
    CriaMenu();
    CriaItensExecucao();
    Analises = std::make_unique<JanelasAnalise>(
        ArgumentosJanela{this, Dialogo, *AjudaJanela, Separador, SessaoAtual});
    CriaItemRuido();
    CriaPainelTopologia();
    CriaPainelParametros();
    CriaPainelPadrao();
    CriaPainelTreinamento();
    CriaPainelEntrada();
    CriaPainelResultado();
    DefineOrdemTabulacao();
    DefineAtalhos();
    AboutBox = new TAboutBox(this);
}

// Defaulted here rather than in the header, where Ajuda and JanelasAnalise are only declared and a
// unique_ptr could not delete them. Analises is declared after AjudaJanela and so is destroyed
// first, while the help it was given still exists.
TFormPrincipal::~TFormPrincipal() = default;

JanelaCurva* TFormPrincipal::ObtemJanelaCurva() const { return Analises->Obtem<JanelaCurva>(); }

void TFormPrincipal::DefineJanela() {
    setObjectName(QStringLiteral("FormPrincipal"));
    setWindowTitle(TituloAplicacao);
    // A single border: no maximise button, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(FonteJanela());
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, CorTituloInativo);
    // The style's own disabled grey is barely readable on the window's grey-blue.
    for (const QPalette::ColorRole papel :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        paleta.setColor(QPalette::Disabled, papel, CorTextoDesabilitado);
    setPalette(paleta);
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("AreaCliente"));
    area->setFixedSize(577, 434);
    setCentralWidget(area);
    // Keeps the window at the size its layout asks for, so the menu bar's height is added to the
    // fixed client area without being computed here.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(221, 158);
}

// The window owns the action whichever menu shows it. An empty `atalho`, passed as {}, leaves the
// item without a shortcut.
QAction* TFormPrincipal::CriaItem(QMenu* menu, const char* nome, const QString& texto,
                                  const QKeySequence& atalho, void (TFormPrincipal::*tratador)()) {
    auto* acao = new QAction(texto, this);
    acao->setObjectName(QString::fromLatin1(nome));
    acao->setShortcut(atalho);
    if (menu)
        menu->addAction(acao);
    else
        menuBar()->addAction(acao);  // acts straight from the menu bar
    addAction(acao);
    Liga(acao, &QAction::triggered, tratador);
    return acao;
}

void TFormPrincipal::CriaMenu() {
    const auto menu = [this](const char* nome, const QString& texto) {
        QMenu* m = menuBar()->addMenu(texto);
        // CriaMenuAnalise looks up "MnuRede" and "MnuPadrao" by object name, so a name changed
        // here has to change there too.
        m->setObjectName(QString::fromLatin1(nome));
        return m;
    };
    QMenu* rede = menu("MnuRede", QStringLiteral("&Rede"));
    MnuSalvar = CriaItem(rede, "MnuSalvar", QStringLiteral("&Salvar..."), Qt::CTRL | Qt::Key_S,
                         &TFormPrincipal::MnuSalvarClick);
    MnuCarregar = CriaItem(rede, "MnuCarregar", QStringLiteral("&Carregar..."),
                           Qt::CTRL | Qt::Key_C, &TFormPrincipal::MnuCarregarClick);
    rede->addSeparator();
    MnuRecentes = rede->addMenu(QStringLiteral("Recen&tes"));
    MnuRecentes->setObjectName(QStringLiteral("MnuRecentes"));
    // A QMenu does not show its items' tooltips unless this is switched on.
    MnuRecentes->setToolTipsVisible(true);
    QMenu* treinamento = menu("MnuTreinamento", QStringLiteral("&Treinamento"));
    MnuSalvarTrei = CriaItem(treinamento, "MnuSalvarTrei", QStringLiteral("Salvar..."), {},
                             &TFormPrincipal::MnuSalvarTreiClick);
    MnuCarregarTrei = CriaItem(treinamento, "MnuCarregarTrei", QStringLiteral("Carregar..."), {},
                               &TFormPrincipal::MnuCarregarTreiClick);
    QMenu* padrao = menu("MnuPadrao", QStringLiteral("&Padrão"));
    MnuSalvarPadrao = CriaItem(padrao, "MnuSalvarPadrao", QStringLiteral("Salvar..."), {},
                               &TFormPrincipal::MnuSalvarPadraoClick);
    MnuCarregarPadrao = CriaItem(padrao, "MnuCarregarPadrao", QStringLiteral("Carregar..."), {},
                                 &TFormPrincipal::MnuCarregarPadraoClick);
    mnuSobre = CriaItem(nullptr, "mnuSobre", QStringLiteral("Sobr&e"), Qt::CTRL | Qt::Key_E,
                        &TFormPrincipal::mnuSobreClick);
    QMenu* ajuda = menu("MnuAjuda", QStringLiteral("&Ajuda"));
    MnuDocAjuda = CriaItem(ajuda, "MnuDocAjuda", QStringLiteral("Manual da Ferramenta"), {},
                           &TFormPrincipal::MnuDocAjudaClick);
    MnuSair = CriaItem(nullptr, "MnuSair", QStringLiteral("Sa&ir"), Qt::CTRL | Qt::Key_I,
                       &TFormPrincipal::MnuSairClick);
    // At start there is neither a network nor a full set of training parameters to save.
    MnuSalvar->setEnabled(false);
    MnuSalvarTrei->setEnabled(false);
    // Needs MnuRecentes, so it cannot run before the submenu is created above.
    AtualizaRecentes();
}

void TFormPrincipal::DefineOrdemTabulacao() {
    // Each grid takes the place of its cells, which take no focus themselves.
    QWidget* const ordem[] = {
        TxtId_Rede, BtnId_Rede,     Nos[0],         Nos[1],         Nos[2],
        Nos[3],     CamadaRadio[0], CamadaRadio[1], CamadaRadio[2], CamadaRadio[3],
        CBMomento,  CBAprendizado,  CBTx_Erro,      TxtNum_Rod,     CBNum_Padrao,
        Grades[0],  CBPadrao,       BtnAssociar,    BtnTreinar,     TxtErroMed,
        BtnClass,   Grades[1],      TxtDec,         TxtBin,         TxtHexa};
    // Each call puts one control right after its predecessor, so the 25 entries need 24 calls,
    // made from first to last for the chain to hold.
    for (std::size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);
}

void TFormPrincipal::DefineAtalhos() {
    // Ctrl+C and the other menu shortcuts win over an edit box's own copy.
    for (QLineEdit* caixa : findChildren<QLineEdit*>()) caixa->installEventFilter(this);
    auto* contexto = new QAction(this);
    contexto->setObjectName(QStringLiteral("AjudaContexto"));
    contexto->setShortcut(Qt::Key_F1);
    addAction(contexto);
    Liga(contexto, &QAction::triggered, &TFormPrincipal::MostraAjudaContexto);
}

bool TFormPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    // Qt offers a key to the focused widget as a ShortcutOverride before trying shortcuts, and a
    // widget that accepts it receives an ordinary key press instead. With Ctrl+C, the shortcut of
    // MnuCarregar, returning true keeps the event from the edit box and ignore() leaves it
    // unclaimed, so the menu item runs. Ctrl+V matches none of the four actions and stays with the
    // box.
    if (evento->type() == QEvent::ShortcutOverride) {
        const QKeySequence tecla(static_cast<QKeyEvent*>(evento)->keyCombination());
        for (const QAction* acao : {MnuSalvar, MnuCarregar, mnuSobre, MnuSair}) {
            if (acao->shortcut() == tecla) {
                evento->ignore();  // not the edit box's: the menu's shortcut runs
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void TFormPrincipal::Executa(void (TFormPrincipal::*tratador)()) {
    // Wrapped in a lambda so that both overloads share one path and one way of reporting
    // exceptions.
    Executa([this, tratador] { (this->*tratador)(); });
}

void TFormPrincipal::Executa(const std::function<void()>& acao) {
    ExecutaTratador(Dialogo, this, acao);
}

void TFormPrincipal::HabilitaTreinamento(bool habilita) {
    CBNum_Padrao->setEnabled(habilita);
    CBMomento->setEnabled(habilita);
    CBAprendizado->setEnabled(habilita);
    CBTx_Erro->setEnabled(habilita);
    TxtNum_Rod->setEnabled(habilita);
}

void TFormPrincipal::HabilitaPadrao(bool habilita) {
    CBPadrao->setEnabled(habilita);
    // Indexes 0 to 19 are the pattern grid and 20 to 39 the input grid, the same split as
    // CriaGrade's `primeira`; this loop and the one in HabilitaClassificacao must follow it.
    for (int i = 0; i < 20; ++i) Celulas[i]->setEnabled(habilita);
}

void TFormPrincipal::HabilitaClassificacao(bool habilita) {
    BtnClass->setEnabled(habilita);
    for (int i = 20; i < 40; ++i) Celulas[i]->setEnabled(habilita);
}

void TFormPrincipal::MostraMensagem(const std::string& texto) {
    // fromStdString reads the bytes as UTF-8, so accented messages must arrive in that encoding.
    Dialogo.MostraMensagem(this, QString::fromStdString(texto));
}

void TFormPrincipal::mnuSobreClick() { AboutBox->Mostra(); }

void TFormPrincipal::MnuDocAjudaClick() { AjudaJanela->MostraConteudo(); }

// Goes through close(), so the window gets the same close event as from its title bar.
void TFormPrincipal::MnuSairClick() { close(); }

void TFormPrincipal::MostraAjudaContexto() {
    QWidget* controle = QApplication::focusWidget();
    // The focus may be nowhere or in another window of the program, such as the About box; F1 then
    // does nothing here.
    if (!controle || controle->window() != this) return;
    const int contexto = ContextoAjudaDe(controle);
    // Context 0 stands for no topic. The topic is placed from the control's top left corner in
    // screen coordinates.
    if (contexto != 0) AjudaJanela->MostraTopico(contexto, controle->mapToGlobal(QPoint(0, 0)));
}
