/*
 * Builds a small dialog once, in its constructor, placing the children at fixed pixel positions
 * instead of through a layout. OK only hides the dialog, so its widgets live on and Mostra shows
 * the same object again. Each child gets a parent on creation, which deletes it in its own
 * destruction.
 */
#include "ui/UnitAboutBox.h"

#include <qdrawutil.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "ui/Aparencia.h"
#include "ui/Logotipo.h"

namespace {

// The frame of the box's items: a lowered outer and a raised inner bevel.
class PainelSobre : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // Two nested one-pixel bevels: on the 281 by 193 panel the sunken one follows the full edge
    // and the raised one a 279 by 191 rectangle just inside it.
    void paintEvent(QPaintEvent*) override {
        QPainter pintor(this);
        qDrawShadePanel(&pintor, rect(), palette(), true, 1);
        qDrawShadePanel(&pintor, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

QLabel* CriaRotulo(QWidget* pai, const char* nome, const QString& texto, int x, int y) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(QString::fromLatin1(nome));
    // No layout sizes the label, so it has to take the size of its text here.
    rotulo->adjustSize();
    rotulo->move(x, y);
    return rotulo;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Sobre"));
    setModal(false);
    setFixedSize(298, 237);
    setFont(FonteJanela());
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::Button));
    setPalette(paleta);
    setAutoFillBackground(true);

    auto* painel = new PainelSobre(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setGeometry(8, 8, 281, 193);

    auto* imagem = new QLabel(painel);
    imagem->setObjectName(QStringLiteral("ProgramIcon"));
    imagem->setGeometry(8, 8, 65, 57);
    imagem->setScaledContents(true);
    // Drawn at twice the label's 65 by 57 size; the scaled contents shrink it to fit.
    imagem->setPixmap(DesenhaLogotipo(QSize(130, 114)));

    CriaRotulo(painel, "ProductName", QStringLiteral("Dolvaran"), 80, 16);
    CriaRotulo(painel, "Version", QStringLiteral("Versão 1.0"), 80, 40);

    auto* creditos = new QLabel(
        QStringLiteral("Ferramenta de ensino para experimentar redes neurais perceptron de várias "
                       "camadas, treinadas por retropropagação do erro com momento, no "
                       "reconhecimento dos dígitos hexadecimais desenhados numa grade de 4 x 5 "
                       "células. Desenvolvida pela equipe do Lumivarta."),
        painel);
    creditos->setObjectName(QStringLiteral("Comments"));
    creditos->setWordWrap(true);
    creditos->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    creditos->setGeometry(16, 72, 248, 78);

    QLabel* contato = CriaRotulo(painel, "Copyright",
                                 QStringLiteral("Contato: equipe@lumivarta.example"), 64, 168);
    QPalette azul = contato->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    contato->setPalette(azul);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 204, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::hide);
}

void TAboutBox::Mostra() {
    // Centred only while hidden, so a visible box stays where the user moved it. On a 1920 by 1080
    // screen at the origin the centres are (959, 539) and (148, 118), which puts the corner at
    // (811, 421).
    if (!isVisible()) {
        const QRect tela = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
        move(tela.center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}
