#include "ui/JanelaPesos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "comandos/Sessao.h"
#include "ui/Dialogos.h"

namespace {

constexpr int Margem = 12;
constexpr int AlturaTitulo = 20;
// The grids of the first hidden layer, ten to a row.
constexpr int LadoCelula = 16;
constexpr int LarguraGrade = ColunasGrade * LadoCelula;
constexpr int AlturaGrade = LinhasGrade * LadoCelula;
constexpr int PassoGrade = LarguraGrade + 16;
constexpr int GradesPorLinha = 10;
constexpr int AlturaNomeGrade = 14;
constexpr int PassoLinhaGrades = AlturaNomeGrade + AlturaGrade + 10;
// The Hinton diagrams: a row per target node, labelled on the left, a column per source node.
constexpr int LadoHinton = 20;
constexpr int LarguraNomes = 84;
constexpr int AlturaNumeros = 14;
constexpr int AlturaLegenda = 30;
constexpr int LarguraBarra = 160;

const QColor Positivo{30, 90, 200};
const QColor Negativo{200, 45, 30};
const QColor FundoHinton{232, 232, 232};

QString Texto(const std::string& texto) { return QString::fromStdString(texto); }

const QString TituloGrades =
    QStringLiteral("Camada oculta 1 (C1): o peso de cada célula da grade de entrada para cada nó");
const QString NotaGrades = QStringLiteral(
    "azul: positivo; vermelho: negativo; mais forte: maior |peso| (uma escala para a camada)");

QString LegendaHinton(const QString& escala) {
    return QStringLiteral(
               "Quadrado cheio: |peso| = %1; azul: positivo; vermelho: negativo; a "
               "área cresce com |peso|.")
        .arg(escala);
}

QColor Mistura(const QColor& de, const QColor& para, double parte) {
    return QColor::fromRgbF(de.redF() + (para.redF() - de.redF()) * parte,
                            de.greenF() + (para.greenF() - de.greenF()) * parte,
                            de.blueF() + (para.blueF() - de.blueF()) * parte);
}

}  // namespace

DesenhoPesos::DesenhoPesos(char separador, QWidget* pai)
    : DesenhoComDicas(pai), Separador(separador) {
    setObjectName(QStringLiteral("DesenhoPesos"));
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    Dispoe();
}

void DesenhoPesos::MostraMapa(std::optional<MapaPesos> mapa) {
    Mapa = std::move(mapa);
    Dispoe();
    update();
}

QColor DesenhoPesos::CorDaGrade(long double valor, long double escala) {
    return Mistura(Qt::white, CorDoSinal(valor), static_cast<double>(Intensidade(valor, escala)));
}

QColor DesenhoPesos::CorDoSinal(long double valor) { return valor < 0 ? Negativo : Positivo; }

void DesenhoPesos::Dispoe() {
    Origens.clear();
    Titulos.clear();
    Legendas.clear();
    if (!Mapa) {
        Tamanho = QSize(420, 80);
        resize(Tamanho);
        return;
    }
    const TNosPorCamada& n = Mapa->NosPorCamada;
    int y = Margem;
    // Wide enough for the longest line of text, whatever the font.
    const QFontMetrics metricas(font());
    int largura = 2 * Margem + std::max({metricas.horizontalAdvance(TituloGrades),
                                         LarguraBarra + 12 + metricas.horizontalAdvance(NotaGrades),
                                         metricas.horizontalAdvance(LegendaHinton("0,000000"))});
    // Matrix 0: the grids.
    Titulos.push_back(y);
    y += AlturaTitulo;
    Origens.emplace_back(Margem, y + AlturaNomeGrade);
    const int linhasDeGrades = (n[1] + GradesPorLinha - 1) / GradesPorLinha;
    y += linhasDeGrades * PassoLinhaGrades;
    largura = std::max(largura, 2 * Margem + std::min(n[1], GradesPorLinha) * PassoGrade);
    Legendas.push_back(y);
    y += AlturaLegenda + 8;
    // Matrices 1 to H: the diagrams.
    for (std::size_t t = 1; t + 1 < n.size(); ++t) {
        Titulos.push_back(y);
        y += AlturaTitulo + AlturaNumeros;
        Origens.emplace_back(Margem + LarguraNomes, y);
        y += n[t + 1] * LadoHinton + 6;
        largura = std::max(largura, 2 * Margem + LarguraNomes + n[t] * LadoHinton);
        Legendas.push_back(y);
        y += AlturaLegenda;
    }
    Tamanho = QSize(largura, y + Margem);
    resize(Tamanho);
}

QRect DesenhoPesos::RetanguloDoPeso(int32_t t, int32_t k, int32_t j) const {
    if (!Mapa || t < 0 || t + 1 >= static_cast<int32_t>(Mapa->NosPorCamada.size())) return {};
    const TNosPorCamada& n = Mapa->NosPorCamada;
    if (k < 0 || k >= n[t] || j < 0 || j >= n[t + 1]) return {};
    const QPoint origem = Origens[t];
    if (t == 0) {
        const int x = origem.x() + (j % GradesPorLinha) * PassoGrade;
        const int y = origem.y() + (j / GradesPorLinha) * PassoLinhaGrades;
        return {x + (k % ColunasGrade) * LadoCelula, y + (k / ColunasGrade) * LadoCelula,
                LadoCelula, LadoCelula};
    }
    return {origem.x() + k * LadoHinton, origem.y() + j * LadoHinton, LadoHinton, LadoHinton};
}

QString DesenhoPesos::DicaEm(QPoint ponto) const {
    if (!Mapa) return {};
    const TNosPorCamada& n = Mapa->NosPorCamada;
    for (int32_t t = 0; t + 1 < static_cast<int32_t>(n.size()); ++t)
        for (int32_t k = 0; k < n[t]; ++k)
            for (int32_t j = 0; j < n[t + 1]; ++j)
                if (RetanguloDoPeso(t, k, j).contains(ponto))
                    return Texto(DicaDoPeso(*Mapa, t, k, j, Separador));
    return {};
}

void DesenhoPesos::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    if (!Mapa) return;
    const MapaPesos& mapa = *Mapa;
    const TNosPorCamada& n = mapa.NosPorCamada;
    const auto H = static_cast<int32_t>(n.size()) - 2;
    const QFontMetrics metricas(font());
    const auto legenda = [&](int t, const QString& texto) {
        pintor.setPen(Qt::black);
        pintor.drawText(Margem, Legendas[t] + metricas.ascent(), texto);
    };

    // The grids: a name over each, a fill per cell, a thin line between the cells.
    pintor.setPen(Qt::black);
    pintor.drawText(Margem, Titulos[0] + metricas.ascent(), TituloGrades);
    for (int32_t j = 0; j < n[1]; ++j) {
        const QRect primeira = RetanguloDoPeso(0, 0, j);
        pintor.setPen(Qt::black);
        pintor.drawText(primeira.x(), primeira.y() - 3, QStringLiteral("N%1").arg(j + 1));
        for (int32_t k = 0; k < NosEntrada; ++k) {
            const QRect celula = RetanguloDoPeso(0, k, j);
            pintor.fillRect(celula, CorDaGrade(mapa.Pesos.Pesos[0][k][j], mapa.Escalas[0]));
            pintor.setPen(QColor(190, 190, 190));
            pintor.drawRect(celula.adjusted(0, 0, -1, -1));
        }
        pintor.setPen(Qt::black);
        pintor.drawRect(QRect(primeira.topLeft(), QSize(LarguraGrade, AlturaGrade)));
    }
    // The layer's one scale: a bar from full red through white to full blue.
    const int barra = Legendas[0];
    const QString escala = Texto(TextoEscala(mapa.Escalas[0], Separador));
    QLinearGradient gradiente(Margem, 0, Margem + LarguraBarra, 0);
    gradiente.setColorAt(0, Negativo);
    gradiente.setColorAt(0.5, Qt::white);
    gradiente.setColorAt(1, Positivo);
    pintor.fillRect(Margem, barra, LarguraBarra, 10, gradiente);
    pintor.setPen(Qt::black);
    pintor.drawRect(Margem, barra, LarguraBarra, 10);
    const int linhaTexto = barra + 12 + metricas.ascent();
    pintor.drawText(Margem, linhaTexto, Texto(TextoEscala(-mapa.Escalas[0], Separador)));
    pintor.drawText(Margem + LarguraBarra / 2 - metricas.horizontalAdvance(u'0') / 2, linhaTexto,
                    QStringLiteral("0"));
    pintor.drawText(Margem + LarguraBarra - metricas.horizontalAdvance(escala), linhaTexto, escala);
    pintor.drawText(Margem + LarguraBarra + 12, barra + metricas.ascent(), NotaGrades);

    // The diagrams: target nodes down the left, source nodes across the top.
    for (int32_t t = 1; t <= H; ++t) {
        const QString de = QStringLiteral("C%1").arg(t);
        const QString para = t == H ? QStringLiteral("a saída") : QStringLiteral("C%1").arg(t + 1);
        pintor.setPen(Qt::black);
        pintor.drawText(Margem, Titulos[t] + metricas.ascent(),
                        QStringLiteral("De %1 (colunas) para %2 (linhas)").arg(de, para));
        for (int32_t k = 0; k < n[t]; ++k) {
            const QRect celula = RetanguloDoPeso(t, k, 0);
            pintor.drawText(
                QRect(celula.x(), celula.y() - AlturaNumeros, LadoHinton, AlturaNumeros),
                Qt::AlignCenter, QString::number(k + 1));
        }
        for (int32_t j = 0; j < n[t + 1]; ++j) {
            const QRect linha = RetanguloDoPeso(t, 0, j);
            pintor.setPen(Qt::black);
            pintor.drawText(
                QRect(Margem, linha.y(), LarguraNomes - 6, LadoHinton),
                Qt::AlignRight | Qt::AlignVCenter,
                t == H ? Texto(NomeDoNo(mapa, t + 1, j)) : QStringLiteral("N%1").arg(j + 1));
            for (int32_t k = 0; k < n[t]; ++k) {
                const QRect celula = RetanguloDoPeso(t, k, j);
                pintor.fillRect(celula.adjusted(1, 1, -1, -1), FundoHinton);
                const long double peso = mapa.Pesos.Pesos[t][k][j];
                // The square's area, not its side, grows with the magnitude.
                const int lado = static_cast<int>(
                    std::lround(std::sqrt(static_cast<double>(Intensidade(peso, mapa.Escalas[t]))) *
                                (LadoHinton - 2)));
                if (lado > 0) {
                    QRect quadrado(0, 0, lado, lado);
                    quadrado.moveCenter(celula.center());
                    pintor.fillRect(quadrado, CorDoSinal(peso));
                }
            }
        }
        legenda(t, LegendaHinton(Texto(TextoEscala(mapa.Escalas[t], Separador))));
    }
}

JanelaPesos::JanelaPesos(const ArgumentosJanela& argumentos)
    : JanelaDaRede(argumentos, {"FormPesos", QStringLiteral("Pesos da Rede"), ContextoPesos}) {
    LblRede = new QLabel(this);
    LblRede->setObjectName(QStringLiteral("LblRede"));
    LblRede->setTextFormat(Qt::PlainText);  // the identification is the user's text
    Desenho = new DesenhoPesos(Separador, this);
    Area = new QScrollArea(this);
    Area->setObjectName(QStringLiteral("AreaPesos"));
    Area->setWidget(Desenho);
    Area->setBackgroundRole(QPalette::Base);
    BtnExportar = new QPushButton(QStringLiteral("Exportar..."), this);
    BtnExportar->setObjectName(QStringLiteral("BtnExportarPesos"));
    BtnFechar = CriaBotaoFechar("BtnFecharPesos");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnExportar);
    botoes->addWidget(BtnFechar);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->addWidget(LblRede);
    disposicao->addWidget(Area, 1);
    disposicao->addLayout(botoes);
    Liga(BtnExportar, &JanelaPesos::BtnExportarClick);
    MostraRedeAtual();
}

void JanelaPesos::MostraRedeAtual() {
    const Rede* rede = SessaoAtual.ObtemRede();
    if (!rede || !rede->EstaConectada()) {
        Desenho->MostraMapa(std::nullopt);
        LblRede->setText(
            QStringLiteral("Nenhuma rede conectada: escolha a topologia da rede (Topologia)."));
        BtnExportar->setEnabled(false);
        return;
    }
    MapaPesos mapa = MapeiaPesos(*rede);
    LblRede->setText(
        QStringLiteral("Rede \"%1\": %2")
            .arg(Texto(mapa.Identificacao), Texto(TextoNosPorCamada(mapa.NosPorCamada))));
    Desenho->MostraMapa(std::move(mapa));
    BtnExportar->setEnabled(true);
}

void JanelaPesos::Mostra() {
    MostraRedeAtual();
    if (!isVisible()) {
        // Large enough for 20 grids and a 20-node diagram, within a small screen.
        const QSize desenho = Desenho->sizeHint();
        resize(std::min(desenho.width() + 40, 900), std::min(desenho.height() + 90, 700));
    }
    MostraAoLado();
}

void JanelaPesos::BtnExportarClick() {
    if (!Desenho->ObtemMapa()) return;
    const QString nome =
        EscolheArquivoParaGravar(Dialogo, this, QStringLiteral("Imagem PNG (*.png)"),
                                 QStringLiteral(".png"), Desenho->ObtemMapa()->Identificacao);
    if (nome.isEmpty()) return;
    GravaPng(*Desenho, nome);
}
