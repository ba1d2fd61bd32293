#include "ui/Ajuda.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/Dialogos.h"

namespace {

const QString PaginaConteudo = QStringLiteral("indice.html");

QString ArquivoTopico(int contexto) {
    return QDir(PastaAjuda()).filePath(QStringLiteral("topico%1.html").arg(contexto));
}

}  // namespace

QString PastaAjuda() {
    const QString instalada = QStringLiteral(LUMIVARTA_AJUDA_INSTALADA);
    if (QFile::exists(QDir(instalada).filePath(PaginaConteudo))) return instalada;
    return QStringLiteral(LUMIVARTA_AJUDA_FONTE);
}

PopupAjuda::PopupAjuda(int contexto, const QString& html, QWidget* pai)
    : QFrame(pai, Qt::Popup | Qt::FramelessWindowHint), Contexto(contexto) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PopupAjuda"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::ToolTipBase));
    paleta.setColor(QPalette::WindowText, paleta.color(QPalette::ToolTipText));
    setPalette(paleta);
    auto* texto = new QLabel(html, this);
    texto->setTextFormat(Qt::RichText);
    texto->setWordWrap(true);
    texto->setFixedWidth(340);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->setContentsMargins(8, 6, 8, 8);
    disposicao->addWidget(texto);
    adjustSize();
}

void PopupAjuda::keyPressEvent(QKeyEvent* evento) {
    evento->accept();
    close();
}

void PopupAjuda::mousePressEvent(QMouseEvent*) { close(); }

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
    if (!Conteudo) {
        Conteudo = new QTextBrowser(Janela);
        Conteudo->setWindowFlag(Qt::Window);
        Conteudo->setObjectName(QStringLiteral("JanelaAjuda"));
        Conteudo->setWindowTitle(TituloAplicacao + QStringLiteral(" - Manual da Ferramenta"));
        Conteudo->setAttribute(Qt::WA_DeleteOnClose);
        Conteudo->setOpenLinks(true);
        Conteudo->resize(560, 480);
        const QString pagina = QDir(PastaAjuda()).filePath(PaginaConteudo);
        if (QFile::exists(pagina))
            Conteudo->setSource(QUrl::fromLocalFile(pagina));
        else
            Conteudo->setHtml(
                QStringLiteral("Manual não encontrado em %1.").arg(pagina.toHtmlEscaped()));
    }
    Conteudo->show();
    Conteudo->raise();
    Conteudo->activateWindow();
}
