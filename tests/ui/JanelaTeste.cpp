/*
 * Drives the main window through real input events and answers its dialogs from queues. A test
 * fills the queues of DialogosRoteiro, acts through the helpers, then reads Chamadas to see what
 * the window asked. The helpers build on each other: Escolhe, Clica and Digita act on single
 * controls, CriaRede, DefineParametros and AssociaDigitos combine them, and PreparaDigitos runs
 * those three in the order the window needs. RedeDeReferencia builds the matching network without
 * the window, for comparison.
 */
#include "tests/ui/JanelaTeste.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include "apoio/Digitos.h"
#include "apoio/Observadores.h"
#include "apoio/RedeDeTeste.h"
#include "plataforma/FonteAleatoria.h"
#include "ui/Preferencias.h"

void DialogosRoteiro::MostraMensagem(QWidget*, const QString& texto) {
    Chamadas.push_back({Tipo::Mensagem, texto, {}, {}, {}});
}

void DialogosRoteiro::MostraErro(QWidget*, const QString& texto) {
    Chamadas.push_back({Tipo::Erro, texto, {}, {}, {}});
}

bool DialogosRoteiro::Pergunta(QWidget*, const QString& texto) {
    // Recorded before the queue is looked at, so a question answered by the default "no" still
    // shows in Chamadas. The file, noise and variant dialogs below do the same.
    Chamadas.push_back({Tipo::Pergunta, texto, {}, {}, {}});
    if (Respostas.empty()) return false;
    const bool resposta = Respostas.front();
    Respostas.pop_front();
    return resposta;
}

QString DialogosRoteiro::EscolheArquivoSalvar(QWidget*, const QString& filtro,
                                              const QString& extensao, const QString& nomeProposto,
                                              const QString& pasta) {
    Chamadas.push_back({Tipo::Salvar, filtro, extensao, nomeProposto, pasta});
    // An empty name is how a cancelled file dialog is reported. Saving and opening take their
    // names from the same queue, so a test must queue them in the order the dialogs appear.
    if (Arquivos.empty()) return {};
    QString nome = Arquivos.front();
    Arquivos.pop_front();
    return nome;
}

QString DialogosRoteiro::EscolheArquivoAbrir(QWidget*, const QString& filtro,
                                             const QString& pasta) {
    Chamadas.push_back({Tipo::Abrir, filtro, {}, {}, pasta});
    if (Arquivos.empty()) return {};
    QString nome = Arquivos.front();
    Arquivos.pop_front();
    return nome;
}

std::optional<int32_t> DialogosRoteiro::EscolheRuido(QWidget*, int32_t celulas) {
    Chamadas.push_back({Tipo::Ruido, QString::number(celulas), {}, {}, {}});
    if (Ruidos.empty()) return std::nullopt;
    const int32_t resposta = Ruidos.front();
    Ruidos.pop_front();
    return resposta;
}

std::optional<PedidoVariantes> DialogosRoteiro::EscolheVariantes(QWidget*, const PedidoVariantes&) {
    // The proposed request is neither recorded nor used; the answer comes from the queue alone.
    Chamadas.push_back({Tipo::Variantes, {}, {}, {}, {}});
    if (Variantes.empty()) return std::nullopt;
    const PedidoVariantes resposta = Variantes.front();
    Variantes.pop_front();
    return resposta;
}

std::vector<QString> DialogosRoteiro::Textos(Tipo qual) const {
    std::vector<QString> textos;
    for (const Chamada& chamada : Chamadas)
        if (chamada.Qual == qual) textos.push_back(chamada.Texto);
    return textos;
}

void AceitaArquivo(QFileDialog* dialogo, const QString& arquivo) {
    dialogo->selectFile(arquivo);
    // selectFile leaves the name box alone while it has the focus.
    dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QFileInfo(arquivo).fileName());
    QMetaObject::invokeMethod(dialogo, "accept", Qt::QueuedConnection);
}

void JanelaTeste::SetUp() {
    // Each test starts as a first start: no folders nor networks remembered.
    QSettings(NomeOrganizacao, TituloAplicacao).clear();
    CriaJanela(',');
}

void JanelaTeste::CriaJanela(char separador) {
    // The old window goes before the script it was given is replaced. The new script starts with
    // no answers and no recorded calls, so a test must queue its answers after this call.
    Janela.reset();
    Dialogos = DialogosRoteiro();
    Janela = std::make_unique<TFormPrincipal>(Dialogos, separador,
                                              std::make_shared<FonteAleatoria>(Semente));
    Janela->show();
}

// Runs before any fixture member is destroyed, so the window is gone before, for example, the
// temporary folder of a derived fixture.
void JanelaTeste::TearDown() { Janela.reset(); }

QComboBox* JanelaTeste::Lista(const char* nome) const { return Controle<QComboBox>(nome); }
QPushButton* JanelaTeste::Botao(const char* nome) const { return Controle<QPushButton>(nome); }
QLineEdit* JanelaTeste::Caixa(const char* nome) const { return Controle<QLineEdit>(nome); }
QAction* JanelaTeste::Menu(const char* nome) const { return Controle<QAction>(nome); }

QRadioButton* JanelaTeste::Radio(int camadas) const {
    // Two layers give "Camada2Radio". The name is kept in a variable because constData points into
    // it.
    const QByteArray nome = "Camada" + QByteArray::number(camadas) + "Radio";
    return Controle<QRadioButton>(nome.constData());
}

CelulaGrade* JanelaTeste::Celula(int numero) const {
    const QByteArray nome = "Panel" + QByteArray::number(numero);
    return Controle<CelulaGrade>(nome.constData());
}

void JanelaTeste::Escolhe(const char* nome, int posicao) {
    QComboBox* lista = Lista(nome);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line unless
    // it checks for the failure.
    ASSERT_TRUE(lista->isEnabled()) << nome << " está desabilitada";
    ASSERT_LT(posicao, lista->count()) << nome;
    lista->showPopup();
    QAbstractItemView* vista = lista->view();
    vista->setCurrentIndex(lista->model()->index(posicao, 0));
    QTest::keyClick(vista, Qt::Key_Return);
    // A list still open means that Enter did not take the choice.
    ASSERT_FALSE(vista->isVisible()) << nome;
}

void JanelaTeste::EscolheTexto(const char* nome, const QString& texto) {
    // findText gives -1 when no item has exactly this text, which the next line turns into a
    // failure.
    const int posicao = Lista(nome)->findText(texto);
    ASSERT_GE(posicao, 0) << nome << ": " << texto.toStdString();
    Escolhe(nome, posicao);
}

void JanelaTeste::Clica(QWidget* controle) {
    // A disabled widget ignores clicks, so without this check the step would do nothing and the
    // test would fail later, far from the cause.
    ASSERT_TRUE(controle->isEnabled())
        << controle->objectName().toStdString() << " está desabilitado";
    QTest::mouseClick(controle, Qt::LeftButton);
}

void JanelaTeste::Clica(const char* botao) { Clica(Botao(botao)); }

void JanelaTeste::Digita(const char* nome, const QString& texto) {
    QLineEdit* caixa = Caixa(nome);
    ASSERT_TRUE(caixa->isEnabled()) << nome;
    // Selecting all and pressing Backspace empties the box first, so an empty texto leaves it
    // empty.
    caixa->selectAll();
    QTest::keyClick(caixa, Qt::Key_Backspace);
    for (const QChar c : texto) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(caixa, c.toLatin1());
        } else {
            // A key of its own for a letter no key name covers, as a keyboard layout sends it.
            QTest::sendKeyEvent(QTest::Press, caixa, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, caixa, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void JanelaTeste::Cola(const char* nome, const QString& texto) {
    QLineEdit* caixa = Caixa(nome);
    ASSERT_TRUE(caixa->isEnabled()) << nome;
    QApplication::clipboard()->setText(texto);
    // With everything selected, the paste replaces the old text instead of adding to it.
    caixa->selectAll();
    caixa->paste();
}

void JanelaTeste::Desenha(int primeira, const TEntrada& desenho) {
    const TEntrada atual = Grade(primeira);
    // Comparing with 1 on both sides treats 0 and -1 alike as unpainted. Cells are numbered from
    // 1: with primeira 20, i = 4 clicks Panel25.
    for (int i = 0; i < NosEntrada; ++i)
        if ((desenho[i] == 1) != (atual[i] == 1)) Clica(Celula(primeira + i + 1));
}

TEntrada JanelaTeste::Grade(int primeira) const {
    TEntrada grade{};
    // Each cell reads as 1 or -1, never 0, so a blank grid is all -1.
    for (int i = 0; i < NosEntrada; ++i)
        grade[i] = Celula(primeira + i + 1)->ObtemCor() == CorPadrao ? 1 : -1;
    return grade;
}

void JanelaTeste::CriaRede(const QString& nome, const std::vector<int>& nos) {
    // The name must be in the box first, because NovaRede begins by confirming it.
    Digita("TxtId_Rede", nome);
    NovaRede(nos);
}

void JanelaTeste::NovaRede(const std::vector<int>& nos) {
    Clica("BtnId_Rede");
    Clica(Radio(static_cast<int>(nos.size())));
    static const char* const listas[4] = {"Nos1", "Nos2", "Nos3", "Nos4"};
    // The lists start at one node, hence the - 1: {5, 3} picks Camada2Radio, then position 4 in
    // Nos1 and position 2 in Nos2.
    for (std::size_t k = 0; k < nos.size(); ++k) Escolhe(listas[k], nos[k] - 1);
}

void JanelaTeste::DefineParametros(int numPadroes, const QString& momento,
                                   const QString& aprendizado, const QString& taxaErro,
                                   const QString& rodadas) {
    // Position 0 means one pattern, so 3 patterns is position 2. The rounds are typed, while the
    // other four values come from lists.
    Escolhe("CBNum_Padrao", numPadroes - 1);
    EscolheTexto("CBMomento", momento);
    EscolheTexto("CBAprendizado", aprendizado);
    EscolheTexto("CBTx_Erro", taxaErro);
    Digita("TxtNum_Rod", rodadas);
}

void JanelaTeste::AssociaDigitos(int num) {
    for (int d = 0; d < num; ++d) {
        // The pattern is chosen before drawing because Desenha clicks only the cells that differ
        // from what the grid shows at that moment. CBPadrao must already offer position d, so the
        // number of patterns is set beforehand.
        Escolhe("CBPadrao", d);
        Desenha(0, Digito(d));
        Clica("BtnAssociar");
    }
}

void JanelaTeste::Ativa() {
    Janela->show();
    Janela->activateWindow();
    QApplication::setActiveWindow(Janela.get());
    // Activation may arrive later through the event loop, so the helper waits for it before any
    // shortcut is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get()));
}

void JanelaTeste::PreparaDigitos(const QString& rodadas) {
    CriaRede("Digitos", {10});
    // These values mirror RedeDeReferencia; change both together or the comparison loses its
    // meaning.
    DefineParametros(16, "0,9", "0,1", "Desativado", rodadas);
    AssociaDigitos(16);
}

void JanelaTeste::TreinaEDuranteFaz(const std::function<void()>& durante) {
    bool feito = false;
    // Set before the click because Clica returns only when the button's handler does. The timer
    // fires when events are processed during the run, and feito, checked right after the click,
    // proves that durante ran inside it.
    QTimer::singleShot(0, Janela.get(), [&] {
        EXPECT_TRUE(Menu("MnuInterromperTreino")->isEnabled()) << "não está treinando";
        durante();
        feito = true;
    });
    Clica("BtnTreinar");
    EXPECT_TRUE(feito);
}

Rede& JanelaTeste::RedeAtual() const {
    Rede* rede = Janela->ObtemRedeAtual();
    // Throws because an ASSERT cannot be used in a function that returns a value, and there is no
    // network to refer to.
    if (!rede) throw std::logic_error("nenhuma rede na janela");
    return *rede;
}

Rede JanelaTeste::RedeDeReferencia(int32_t rodadas, ObservadorTreinamento* observador) {
    // Uses the same seed as the window's own random source.
    Rede rede = CriaRedeDeTeste({10}, Semente, "Digitos");
    // The final 0 is the counterpart of "Desativado" in PreparaDigitos.
    rede.DefineTreinamento(16, rodadas, 0.9, 0.1, 0);
    for (int32_t d = 0; d < 16; ++d) rede.AssociaPadrao(d, Digito(d));
    // Stands in when the caller gives no observer, since Treina takes one by reference.
    SemProgresso nenhum;
    rede.Treina(observador ? *observador : nenhum);
    return rede;
}
