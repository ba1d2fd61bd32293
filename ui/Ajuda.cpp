/*
 * Finds the folder of the help pages, shows single topics as pop-ups and opens the manual in a
 * window of its own. Topic and manual paths both come from PastaAjuda, and a page that is missing
 * is reported in the place where its text would stand. Pop-up and manual delete themselves on
 * closing, which clears the QPointers in Ajuda, so a null pointer there means that a new one must
 * be made.
 */
#include "ui/Ajuda.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/LugarJanela.h"
#include "ui/Preferencias.h"
#include "ui/TituloAplicacao.h"

namespace {

const QString PaginaConteudo = QStringLiteral("indice.html");

// The least manual worth putting beside the main window rather than over it.
constexpr QSize TamanhoLegivel{360, 240};

// Builds the page's path from the context number alone: 5 gives "topico5.html". Whether the page
// exists is left to MostraTopico.
QString ArquivoTopico(int contexto) {
    return QDir(PastaAjuda()).filePath(QStringLiteral("topico%1.html").arg(contexto));
}

}  // namespace

QString PastaAjuda() {
    const QString candidatas[] = {
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral(LUMIVARTA_AJUDA_RELATIVA)),
        QStringLiteral(LUMIVARTA_AJUDA_INSTALADA),
    };
    // The contents page is looked for, not just the folder, so a folder without it is passed over.
    for (const QString& pasta : candidatas)
        if (QFile::exists(QDir(pasta).filePath(PaginaConteudo))) return QDir::cleanPath(pasta);
    // The last resort is returned untested, so callers must cope with pages that are not there.
    return QStringLiteral(LUMIVARTA_AJUDA_FONTE);
}

QString PaginaManual() { return QDir(PastaAjuda()).filePath(PaginaConteudo); }

PopupAjuda::PopupAjuda(int contexto, const QString& html, QWidget* pai)
    : QFrame(pai, Qt::Popup | Qt::FramelessWindowHint), Contexto(contexto) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PopupAjuda"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    // The tooltip colours go into the window roles, which the label made below inherits from this
    // frame.
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::ToolTipBase));
    paleta.setColor(QPalette::WindowText, paleta.color(QPalette::ToolTipText));
    setPalette(paleta);
    auto* texto = new QLabel(html, this);
    texto->setTextFormat(Qt::RichText);
    texto->setWordWrap(true);
    // The width is fixed before adjustSize, because the height of wrapped text depends on it.
    texto->setFixedWidth(340);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->setContentsMargins(8, 6, 8, 8);
    disposicao->addWidget(texto);
    adjustSize();
}

// With WA_DeleteOnClose, close() defers the deletion to the event loop, so the handler can still
// return.
void PopupAjuda::keyPressEvent(QKeyEvent* evento) {
    evento->accept();
    close();
}

void PopupAjuda::mousePressEvent(QMouseEvent*) { close(); }

JanelaManual::JanelaManual(const QString& pagina, QWidget* pai)
    : QWidget(pai, Qt::Window), Texto(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("JanelaAjuda"));
    setWindowTitle(TituloAplicacao + QStringLiteral(" - Manual da Ferramenta"));
    setAttribute(Qt::WA_DeleteOnClose);
    Texto->setObjectName(QStringLiteral("TextoAjuda"));
    Texto->setOpenLinks(true);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraAjuda"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Captures by reference are enough, since the lambda is called only inside this constructor.
    const auto acao = [&](const char* nome, QStyle::StandardPixmap icone, const QString& texto,
                          const QKeySequence& atalho, const QString& dica) {
        QAction* a = barra->addAction(style()->standardIcon(icone), texto);
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(atalho);
        a->setToolTip(dica);
        return a;
    };
    Voltar = acao("AcaoVoltar", QStyle::SP_ArrowBack, QStringLiteral("&Voltar"), QKeySequence::Back,
                  QStringLiteral("Página anterior (Alt+Esquerda)"));
    Avancar = acao("AcaoAvancar", QStyle::SP_ArrowForward, QStringLiteral("A&vançar"),
                   QKeySequence::Forward, QStringLiteral("Página seguinte (Alt+Direita)"));
    Conteudo = acao("AcaoConteudo", QStyle::SP_DirHomeIcon, QStringLiteral("&Conteúdo"), {},
                    QStringLiteral("Índice do manual"));
    // Both start disabled because the history is empty; the browser's signals, connected before
    // the first page loads, switch them from then on.
    Voltar->setEnabled(false);
    Avancar->setEnabled(false);
    connect(Voltar, &QAction::triggered, Texto, &QTextBrowser::backward);
    connect(Avancar, &QAction::triggered, Texto, &QTextBrowser::forward);
    connect(Conteudo, &QAction::triggered, Texto, &QTextBrowser::home);
    connect(Texto, &QTextBrowser::backwardAvailable, Voltar, &QAction::setEnabled);
    connect(Texto, &QTextBrowser::forwardAvailable, Avancar, &QAction::setEnabled);

    auto* disposicao = new QVBoxLayout(this);
    disposicao->setContentsMargins(0, 0, 0, 0);
    disposicao->setSpacing(0);
    disposicao->addWidget(barra);
    disposicao->addWidget(Texto);
    resize(TamanhoManual(TamanhoInicial));

    // The first source set is also the one home() returns to. Without a page there is none, so the
    // contents button is disabled and a message takes its place, with the path escaped because it
    // goes into HTML.
    if (QFile::exists(pagina)) {
        Texto->setSource(QUrl::fromLocalFile(pagina));
    } else {
        Texto->setHtml(QStringLiteral("Manual não encontrado em %1.").arg(pagina.toHtmlEscaped()));
        Conteudo->setEnabled(false);
    }
}

// Saving here covers both closing by the user and destruction along with the parent.
JanelaManual::~JanelaManual() { GuardaTamanhoManual(size()); }

Ajuda::Ajuda(QWidget* janela) : Janela(janela) {}

void Ajuda::MostraTopico(int contexto, QPoint canto) {
    if (Popup) Popup->close();
    QFile arquivo(ArquivoTopico(contexto));
    QString html;
    if (arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        html = QString::fromUtf8(arquivo.readAll());
    else
        html = QStringLiteral("Tópico de ajuda %1 não encontrado em %2.")
                   .arg(contexto)
                   .arg(arquivo.fileName().toHtmlEscaped());
    Popup = new PopupAjuda(contexto, html, Janela);
    Popup->move(canto);
    Popup->show();
}

void Ajuda::MostraConteudo() {
    // A manual still open keeps its page, history and position; only a new one is placed.
    if (!Manual) {
        Manual = new JanelaManual(PaginaManual(), Janela);
        PoeNoLugar(Manual, Janela, {Manual->size(), TamanhoLegivel, {}});
    }
    Manual->show();
    Manual->raise();
    Manual->activateWindow();
}
