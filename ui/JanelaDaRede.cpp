/*
 * Gives the view windows their common behaviour: where they open, how their place is kept, F1 and
 * Esc, guarded handlers, PNG writing and background threads. MostraAoLado places the window once
 * through Posiciona; after that, moves and resizes reach NotaLugar, which starts AdiaGuarda, and
 * its timeout has GuardaLugar write the place. Clicks connected with LigaClique and the ends of
 * threads both go through Executa.
 */
#include "ui/JanelaDaRede.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>

#include "plataforma/Erros.h"
#include "plataforma/GravacaoAtomica.h"
#include "ui/Acessibilidade.h"
#include "ui/Ajuda.h"
#include "ui/Aparencia.h"
#include "ui/ConstrucaoJanela.h"
#include "ui/Dialogos.h"
#include "ui/Preferencias.h"

JanelaDaRede::JanelaDaRede(const ArgumentosJanela& argumentos, const FeicaoJanela& feicao)
    : QWidget(argumentos.Principal, Qt::Window),
      Dialogo(argumentos.Dialogo),
      AjudaJanela(argumentos.AjudaJanela),
      Separador(argumentos.Separador),
      SessaoAtual(argumentos.SessaoAtual),
      Feitio(feicao.Feitio) {
    InstalaAcessibilidade();
    setObjectName(QString::fromLatin1(feicao.Nome));
    setWindowTitle(feicao.Titulo);
    if (Feitio == FeicaoJanela::Aspecto::Painel) setFont(FonteJanela());
    DefineContexto(this, feicao.Contexto);
    auto* f1 = new QAction(this);
    f1->setObjectName(QStringLiteral("AjudaContexto"));
    f1->setShortcut(Qt::Key_F1);
    // The shortcut answers only once the action belongs to a widget.
    addAction(f1);
    connect(f1, &QAction::triggered, this, &JanelaDaRede::MostraAjuda);
    // A drag moves the window many times a second: its place is kept once it rests.
    AdiaGuarda.setSingleShot(true);
    AdiaGuarda.setInterval(300);
    connect(&AdiaGuarda, &QTimer::timeout, this, &JanelaDaRede::GuardaLugar);
}

JanelaDaRede::~JanelaDaRede() {
    // A running timer means a place not yet written, and it would die with the window.
    if (AdiaGuarda.isActive()) GuardaLugar();
}

NecessidadeJanela JanelaDaRede::Necessidade() {
    // Brings the layout up to date first, as the window may not have been shown yet and the hints
    // below depend on it.
    if (layout()) layout()->activate();
    const QSize dado = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
    return {dado, minimumSizeHint().expandedTo(minimumSize()), {}};
}

QPushButton* JanelaDaRede::CriaBotaoFechar(const char* nome) {
    auto* botao = new QPushButton(QStringLiteral("&Fechar"), this);
    botao->setObjectName(QString::fromLatin1(nome));
    connect(botao, &QPushButton::clicked, this, &QWidget::hide);
    return botao;
}

void JanelaDaRede::MostraAoLado() {
    // Posicionada turns true only after Posiciona, so the move and resize events of the placing
    // itself are not taken for the user's. A window hidden and shown again is not placed anew.
    if (!Posicionada) Posiciona();
    Posicionada = true;
    show();
    raise();
    activateWindow();
}

void JanelaDaRede::Executa(const std::function<void()>& tratador) {
    ExecutaTratador(Dialogo, this, tratador);
}

void JanelaDaRede::LigaClique(QPushButton* botao, std::function<void()> tratador) {
    connect(botao, &QPushButton::clicked, this,
            [this, tratador = std::move(tratador)] { Executa(tratador); });
}

void JanelaDaRede::MostraAjuda() {
    QWidget* controle = QApplication::focusWidget();
    if (!controle || controle->window() != this) controle = this;
    const QWidget* canto = Feitio == FeicaoJanela::Aspecto::Grafico ? this : controle;
    AjudaJanela.MostraTopico(ContextoAjudaDe(controle), canto->mapToGlobal(QPoint(0, 0)));
}

void JanelaDaRede::Posiciona() {
    if (const std::optional<QRect> guardado = LugarDaJanela(objectName()))
        PoeEm(this, parentWidget(), *guardado);  // where the user left it
    else
        PoeNoLugar(this, parentWidget(), Necessidade());
    // Later events that report this same rectangle do not start the timer.
    LugarDado = LugarAtual();
}

// The corner includes the frame and the size does not, the same pair that QWidget's move() and
// resize() take.
QRect JanelaDaRede::LugarAtual() const { return {frameGeometry().topLeft(), size()}; }

void JanelaDaRede::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void JanelaDaRede::moveEvent(QMoveEvent* evento) {
    QWidget::moveEvent(evento);
    NotaLugar();
}

void JanelaDaRede::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    NotaLugar();
}

void JanelaDaRede::NotaLugar() {
    // start() restarts a running timer: moves at 0, 100 and 200 ms lead to one write, at about 500
    // ms.
    if (Posicionada && isVisible() && LugarAtual() != LugarDado) AdiaGuarda.start();
}

void JanelaDaRede::GuardaLugar() {
    LugarDado = LugarAtual();
    GuardaLugarDaJanela(objectName(), LugarDado);
}

void JanelaDaRede::GravaPng(QWidget& desenho, const QString& nome) {
    GravaPng(desenho.grab().toImage(), nome);
}

void JanelaDaRede::GravaPng(const QImage& imagem, const QString& nome) {
    QByteArray bytes;
    QBuffer memoria(&bytes);
    // The picture is encoded in memory first, so a failed encoding throws before GravaArquivo is
    // called.
    if (!memoria.open(QIODevice::WriteOnly) || !imagem.save(&memoria, "PNG"))
        throw ErroLumivarta("Não foi possível gravar a imagem \"" + nome.toStdString() + "\".");
    GravaArquivo(nome.toStdString(), std::string_view(bytes.constData(), bytes.size()));
}

void JanelaDaRede::ComecaFio(std::function<void()> trabalho, std::function<void()> termina) {
    // Only `termina` runs under Executa; `trabalho` must let no exception out of its thread.
    QThread* fio = QThread::create(std::move(trabalho));
    fio->setParent(this);
    // Queued onto this window's thread, as the signal comes from the thread's.
    connect(fio, &QThread::finished, this, [this, fio, termina = std::move(termina)] {
        // finished() is emitted just before the thread really ends, and a QThread must not be
        // deleted while running.
        fio->wait();
        // Taken out before `termina` runs, so FiosEmCurso no longer counts this thread there.
        std::erase_if(Fios, [fio](const QPointer<QThread>& f) { return !f || f == fio; });
        fio->deleteLater();
        Executa(termina);
    });
    Fios.emplace_back(fio);
    fio->start();
}

void JanelaDaRede::EsperaFios() {
    // Blocks without handling events, so no `termina` runs here and Fios stays unchanged during
    // the loop.
    for (const QPointer<QThread>& fio : Fios)
        if (fio) fio->wait();
}
