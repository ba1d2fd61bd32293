/*
 * Draws a network's weights and hosts the drawing in a scrolled window. DesenhoPesos keeps a map,
 * the width asked for and a layout made from both; a change of map, scale or width ends in
 * DefineLargura, which lays everything out again, resizes the widget and asks for a repaint.
 * Painting, hints and cell rectangles read that one stored layout, so the pointer finds a weight
 * where it was painted. JanelaPesos takes the map from the session's network or from the samples
 * of a run, and passes on the width of the scroll area's viewport.
 */
#include "ui/JanelaPesos.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "comandos/Sessao.h"
#include "plataforma/Erros.h"
#include "plataforma/TextoNumero.h"
#include "ui/Dialogos.h"
#include "ui/ObservadorPesos.h"

namespace {

constexpr int Margem = 12;
constexpr int AlturaTitulo = 20;
// The grids of the first hidden layer, ten to a row at most.
constexpr int LadoCelula = 16;
constexpr int LarguraGrade = ColunasGrade * LadoCelula;
constexpr int AlturaGrade = LinhasGrade * LadoCelula;
constexpr int EspacoGrades = 16;
// From one grid's left edge to the next. A row of n grids is n * PassoGrade - EspacoGrades wide,
// as no gap follows the last one.
constexpr int PassoGrade = LarguraGrade + EspacoGrades;
constexpr int MaximoGradesPorLinha = 10;
constexpr int AlturaNomeGrade = 14;
// A row of grids is the line of names, the grids and 10 pixels before the next row's names.
constexpr int PassoLinhaGrades = AlturaNomeGrade + AlturaGrade + 10;
// The Hinton diagrams: a row per target node, labelled on the left, a column per source node.
constexpr int LadoHinton = 20;
constexpr int LarguraNomes = 84;
constexpr int AlturaNumeros = 14;
constexpr int AlturaLegenda = 30;
constexpr int LarguraBarra = 160;
// The note beside the colour bar goes under it when less room than this is left beside it.
constexpr int LarguraNotaAoLado = 200;

const QColor Positivo{30, 90, 200};
const QColor Negativo{200, 45, 30};
const QColor FundoHinton{232, 232, 232};

QString Texto(const std::string& texto) { return QString::fromStdString(texto); }

const QString TituloGrades =
    QStringLiteral("Camada oculta 1 (C1): o peso de cada célula da grade de entrada para cada nó");
const QString NotaCamada = QStringLiteral(
    "azul: positivo; vermelho: negativo; mais forte: maior |peso| (uma escala para a camada)");
const QString NotaPorNo = QStringLiteral(
    "azul: positivo; vermelho: negativo; mais forte: maior |peso| (uma escala por nó: cheia no "
    "maior |peso| do nó, escrito sobre a sua grade)");

// The number comes in already formatted, so that LarguraNatural can measure the sentence with a
// sample number and no map.
QString LegendaHinton(const QString& escala) {
    return QStringLiteral(
               "Quadrado cheio: |peso| = %1; azul: positivo; vermelho: negativo; a "
               "área cresce com |peso|.")
        .arg(escala);
}
const QString LegendaHintonPorNo = QStringLiteral(
    "Quadrado cheio: o maior |peso| da linha (uma escala por nó); azul: positivo; vermelho: "
    "negativo; a área cresce com |peso|.");

// Matrix t joins layer t to layer t + 1, and the last one, t == H, ends in the output. With H = 2,
// t = 1 reads "De C1 ... para C2" and t = 2 "De C2 ... para a saída".
QString TituloHinton(int32_t t, int32_t H) {
    const QString de = QStringLiteral("C%1").arg(t);
    const QString para = t == H ? QStringLiteral("a saída") : QStringLiteral("C%1").arg(t + 1);
    return QStringLiteral("De %1 (colunas) para %2 (linhas)").arg(de, para);
}

QColor Mistura(const QColor& de, const QColor& para, double parte) {
    return QColor::fromRgbF(de.redF() + (para.redF() - de.redF()) * parte,
                            de.greenF() + (para.greenF() - de.greenF()) * parte,
                            de.blueF() + (para.blueF() - de.blueF()) * parte);
}

// The height of `texto` wrapped into `largura` pixels.
int AlturaDoTexto(const QFontMetrics& metricas, const QString& texto, int largura) {
    // The box is made far taller than any text here, so that only its width decides where the
    // lines break.
    return metricas.boundingRect(QRect(0, 0, largura, 1 << 20), Qt::TextWordWrap, texto).height();
}

}  // namespace

DesenhoPesos::DesenhoPesos(char separador, QWidget* pai)
    : DesenhoComDicas(pai), Separador(separador) {
    setObjectName(QStringLiteral("DesenhoPesos"));
    setAccessibleName(QStringLiteral("Desenho dos pesos"));
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    // With no map yet, Dispoe returns a default layout, so the widget starts at that layout's 420
    // x 80.
    DefineLargura(0);
}

void DesenhoPesos::MostraMapa(std::optional<MapaPesos> mapa) {
    // Stored before the layout is made, since Dispoe reads the node counts from it. The width last
    // asked for stays in force for the new map.
    Mapa = std::move(mapa);
    DefineLargura(Largura);
}

void DesenhoPesos::DefineEscalaPorNo(bool porNo) {
    // Changing the scale changes the legends' text and so perhaps their wrapped height; a repaint
    // alone would leave the parts below them in the wrong place.
    EscalaPorNo = porNo;
    DefineLargura(Largura);
}

void DesenhoPesos::DefineLargura(int largura) {
    // Keeps the width asked for, not the one that results: a 0 goes on meaning the natural width
    // of whatever map comes later, and a width too small for one map is tried afresh with the
    // next.
    Largura = largura;
    Atual = Dispoe(largura);
    // The scroll area is not set to resize its widget, so the drawing has to take its new size
    // itself; the scroll bars follow from it.
    resize(Atual.Tamanho);
    update();
}

QColor DesenhoPesos::CorDaGrade(long double valor, long double escala) {
    return Mistura(Qt::white, CorDoSinal(valor), static_cast<double>(Intensidade(valor, escala)));
}

QColor DesenhoPesos::CorDoSinal(long double valor) { return valor < 0 ? Negativo : Positivo; }

// Needs a map and indices within it, as neither is checked here. EscalasNos is indexed by matrix
// and then target node, Escalas by matrix alone.
long double DesenhoPesos::EscalaDoNo(int32_t t, int32_t j) const {
    return EscalaPorNo ? Mapa->EscalasNos[t][j] : Mapa->Escalas[t];
}

QString DesenhoPesos::LegendaDasGrades() const { return EscalaPorNo ? NotaPorNo : NotaCamada; }

// Needs a map, at least when the scale is one per matrix, because the legend then quotes that
// matrix's scale.
QString DesenhoPesos::LegendaDoDiagrama(int32_t t) const {
    return EscalaPorNo ? LegendaHintonPorNo
                       : LegendaHinton(Texto(TextoEscala(Mapa->Escalas[t], Separador)));
}

int DesenhoPesos::LarguraNatural() const {
    // The same 420 as the default layout's width, so an empty drawing asks for the width it
    // already has.
    if (!Mapa) return 420;
    const TNosPorCamada& n = Mapa->NosPorCamada;
    // Wide enough for the longest line of text, whatever the font.
    const QFontMetrics metricas(font());
    // The diagrams' legend is measured with a sample number, which keeps the natural width from
    // shifting with the values of the weights.
    int largura =
        2 * Margem + std::max({metricas.horizontalAdvance(TituloGrades),
                               LarguraBarra + 12 + metricas.horizontalAdvance(LegendaDasGrades()),
                               metricas.horizontalAdvance(LegendaHinton("0,000000"))});
    largura = std::max(
        largura, 2 * Margem + std::min(n[1], MaximoGradesPorLinha) * PassoGrade - EspacoGrades);
    return std::max(largura, LarguraMinima());
}

int DesenhoPesos::LarguraMinima() const {
    if (!Mapa) return 420;
    const TNosPorCamada& n = Mapa->NosPorCamada;
    // Titles and legends do not count towards the minimum, since they wrap; a grid, and the colour
    // bar with the numbers under it, cannot.
    int largura = 2 * Margem + std::max(LarguraGrade, LarguraBarra + 40);
    // Covers the source layers of matrices 1 to H and stops before the output layer, which has no
    // columns in any diagram. A layer of 30 nodes needs 2 * 12 + 84 + 30 * 20 = 708 pixels.
    for (std::size_t t = 1; t + 1 < n.size(); ++t)
        largura = std::max(largura, 2 * Margem + LarguraNomes + n[t] * LadoHinton);
    return largura;
}

// Goes down the drawing once with `y` as the cursor: each part records its place and moves `y`
// below itself. Matrix 0 is recorded first and then 1 to H, so index t in Titulos, Origens and
// Legendas means matrix t, which paintEvent and RetanguloDoPeso rely on. It changes no member, so
// AlturaPara can try other widths without disturbing what is shown.
DesenhoPesos::Disposicao DesenhoPesos::Dispoe(int larguraPedida) const {
    Disposicao d;
    if (!Mapa) return d;
    const TNosPorCamada& n = Mapa->NosPorCamada;
    // A width below the minimum is raised to it, and the area then scrolls sideways instead of the
    // drawing being cut.
    const int largura =
        larguraPedida > 0 ? std::max(larguraPedida, LarguraMinima()) : LarguraNatural();
    const int util = largura - 2 * Margem;
    const QFontMetrics metricas(font());
    int y = Margem;
    const auto titulo = [&](const QString& texto) {
        d.Titulos.emplace_back(Margem, y, util, AlturaDoTexto(metricas, texto, util));
        y += std::max(AlturaTitulo, d.Titulos.back().height() + 6);
    };
    // Matrix 0: the grids in as few rows as the width holds, shared out evenly among them, so
    // that no grid is left alone on a row of its own.
    titulo(TituloGrades);
    // One gap is added to the room before dividing, because the last grid of a row needs none
    // after it. The upper bound must not fall below 1, so the first hidden layer needs at least
    // one node.
    const int cabem =
        std::clamp((util + EspacoGrades) / PassoGrade, 1, std::min(n[1], MaximoGradesPorLinha));
    // Both divisions round up. With 12 nodes and room for 10, linhas = 21 / 10 = 2 and
    // GradesPorLinha = 13 / 2 = 6: two rows of 6 rather than 10 and 2.
    const int linhas = (n[1] + cabem - 1) / cabem;
    d.GradesPorLinha = (n[1] + linhas - 1) / linhas;
    // The origin is the first cell, below the line kept for the names, which are painted upwards
    // from it.
    d.Origens.emplace_back(Margem, y + AlturaNomeGrade);
    y += (n[1] + d.GradesPorLinha - 1) / d.GradesPorLinha * PassoLinhaGrades;
    // The colour bar, its note beside it or, when narrow, under it.
    d.Barra = QPoint(Margem, y);
    // What is left beside the bar and a gap of 12. The note stays there from a usable width of 372
    // pixels, where 372 - 160 - 12 is exactly 200.
    const int aoLado = util - LarguraBarra - 12;
    if (aoLado >= LarguraNotaAoLado) {
        d.Legendas.emplace_back(Margem + LarguraBarra + 12, y, aoLado,
                                AlturaDoTexto(metricas, LegendaDasGrades(), aoLado));
        y += std::max(AlturaLegenda, d.Legendas.back().height()) + 8;
    } else {
        // Starts below the bar and the numbers under it, which share the AlturaLegenda pixels
        // skipped here.
        d.Legendas.emplace_back(Margem, y + AlturaLegenda, util,
                                AlturaDoTexto(metricas, LegendaDasGrades(), util));
        y += AlturaLegenda + d.Legendas.back().height() + 8;
    }
    // Matrices 1 to H: the diagrams.
    const auto H = static_cast<int32_t>(n.size()) - 2;
    for (int32_t t = 1; t <= H; ++t) {
        titulo(TituloHinton(t, H));
        // Room for the column numbers, which paintEvent writes just above the first row of cells.
        y += AlturaNumeros;
        d.Origens.emplace_back(Margem + LarguraNomes, y);
        y += n[t + 1] * LadoHinton + 6;
        const QString legenda = LegendaDoDiagrama(t);
        d.Legendas.emplace_back(Margem, y, util, AlturaDoTexto(metricas, legenda, util));
        y += std::max(AlturaLegenda, d.Legendas.back().height() + 8);
    }
    d.Tamanho = QSize(largura, y + Margem);
    return d;
}

// The one place that turns a weight's indices into pixels, for painting and hints alike. The
// ranges are checked before Origens is indexed; that index is then valid because MostraMapa lays
// out again whenever it stores a map.
QRect DesenhoPesos::RetanguloDoPeso(int32_t t, int32_t k, int32_t j) const {
    if (!Mapa || t < 0 || t + 1 >= static_cast<int32_t>(Mapa->NosPorCamada.size())) return {};
    const TNosPorCamada& n = Mapa->NosPorCamada;
    if (k < 0 || k >= n[t] || j < 0 || j >= n[t + 1]) return {};
    const QPoint origem = Atual.Origens[t];
    if (t == 0) {
        // Grids fill row by row: with 6 in a row, node j = 7 falls in column 7 % 6 = 1 and row 7 /
        // 6 = 1, the second grid of the second row. The cells inside a grid are placed from k in
        // the same way.
        const int x = origem.x() + (j % Atual.GradesPorLinha) * PassoGrade;
        const int y = origem.y() + (j / Atual.GradesPorLinha) * PassoLinhaGrades;
        return {x + (k % ColunasGrade) * LadoCelula, y + (k / ColunasGrade) * LadoCelula,
                LadoCelula, LadoCelula};
    }
    return {origem.x() + k * LadoHinton, origem.y() + j * LadoHinton, LadoHinton, LadoHinton};
}

// Tries the weights one after another against the rectangles used for painting. Neighbouring cells
// share no pixel, so the first hit is the only one; the cost grows with the number of weights.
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
    // Without a map only the white background remains, filled by Qt before this handler runs.
    if (!Mapa) return;
    const MapaPesos& mapa = *Mapa;
    const TNosPorCamada& n = mapa.NosPorCamada;
    const auto H = static_cast<int32_t>(n.size()) - 2;
    const QFontMetrics metricas(font());
    // Wraps as AlturaDoTexto does, with the same font, so that the text fits the box measured for
    // it in Dispoe.
    const auto escreve = [&](const QRect& caixa, const QString& texto) {
        pintor.setPen(Qt::black);
        pintor.drawText(caixa, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texto);
    };

    // The grids: a name over each (with its scale when each node has one), a fill per cell, a
    // thin line between the cells.
    escreve(Atual.Titulos[0], TituloGrades);
    for (int32_t j = 0; j < n[1]; ++j) {
        const QRect primeira = RetanguloDoPeso(0, 0, j);
        pintor.setPen(Qt::black);
        QString nome = QStringLiteral("N%1").arg(j + 1);
        if (EscalaPorNo)
            nome += QStringLiteral(": ") + Texto(TextoEscala(EscalaDoNo(0, j), Separador));
        // drawText at a point takes the baseline, so the name stands 3 pixels above the grid's
        // first cell.
        pintor.drawText(primeira.x(), primeira.y() - 3, nome);
        for (int32_t k = 0; k < NosEntrada; ++k) {
            const QRect celula = RetanguloDoPeso(0, k, j);
            pintor.fillRect(celula, CorDaGrade(mapa.Pesos.Pesos[0][k][j], EscalaDoNo(0, j)));
            pintor.setPen(QColor(190, 190, 190));
            // With a one-pixel pen drawRect reaches one pixel beyond the rectangle's width and
            // height; the shrink keeps each line inside its own cell.
            pintor.drawRect(celula.adjusted(0, 0, -1, -1));
        }
        pintor.setPen(Qt::black);
        pintor.drawRect(QRect(primeira.topLeft(), QSize(LarguraGrade, AlturaGrade)));
    }
    // The scale: a bar from full red through white to full blue, its ends the layer's largest
    // magnitude or each node's.
    const QPoint barra = Atual.Barra;
    // With a scale per node no single number fits the bar's ends, so they read "máx"; the numbers
    // stand over the grids instead.
    const QString escala =
        EscalaPorNo ? QStringLiteral("máx") : Texto(TextoEscala(mapa.Escalas[0], Separador));
    const QString menos =
        EscalaPorNo ? QStringLiteral("-máx") : Texto(TextoEscala(-mapa.Escalas[0], Separador));
    QLinearGradient gradiente(barra.x(), 0, barra.x() + LarguraBarra, 0);
    gradiente.setColorAt(0, Negativo);
    gradiente.setColorAt(0.5, Qt::white);
    gradiente.setColorAt(1, Positivo);
    pintor.fillRect(barra.x(), barra.y(), LarguraBarra, 10, gradiente);
    pintor.setPen(Qt::black);
    pintor.drawRect(barra.x(), barra.y(), LarguraBarra, 10);
    // Two pixels under the 10-pixel bar, plus the ascent, because the text is placed by its
    // baseline.
    const int linhaTexto = barra.y() + 12 + metricas.ascent();
    pintor.drawText(barra.x(), linhaTexto, menos);
    pintor.drawText(barra.x() + LarguraBarra / 2 - metricas.horizontalAdvance(u'0') / 2, linhaTexto,
                    QStringLiteral("0"));
    pintor.drawText(barra.x() + LarguraBarra - metricas.horizontalAdvance(escala), linhaTexto,
                    escala);
    escreve(Atual.Legendas[0], LegendaDasGrades());

    // The diagrams: target nodes down the left, source nodes across the top.
    for (int32_t t = 1; t <= H; ++t) {
        escreve(Atual.Titulos[t], TituloHinton(t, H));
        pintor.setPen(Qt::black);
        for (int32_t k = 0; k < n[t]; ++k) {
            // Row 0 of the diagram gives each column's position; the number goes in the strip
            // right above it, counted from 1.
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
                // The inset of one pixel leaves white lines between the cells, and a background of
                // LadoHinton - 2 = 18 pixels, the side of a full square.
                pintor.fillRect(celula.adjusted(1, 1, -1, -1), FundoHinton);
                const long double peso = mapa.Pesos.Pesos[t][k][j];
                // The square's area, not its side, grows with the magnitude.
                const int lado = static_cast<int>(std::lround(
                    std::sqrt(static_cast<double>(Intensidade(peso, EscalaDoNo(t, j)))) *
                    (LadoHinton - 2)));
                // A side under half a pixel rounds to 0, which happens below an intensity of about
                // 0.0008; such a weight shows only the grey background.
                if (lado > 0) {
                    QRect quadrado(0, 0, lado, lado);
                    quadrado.moveCenter(celula.center());
                    pintor.fillRect(quadrado, CorDoSinal(peso));
                }
            }
        }
        escreve(Atual.Legendas[t], LegendaDoDiagrama(t));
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
    // The area takes the drawing over as its child, so it is destroyed with the area.
    Area->setWidget(Desenho);
    Area->setBackgroundRole(QPalette::Base);
    // The drawing is laid out again for every width the area is given.
    Area->viewport()->installEventFilter(this);
    EscalaPorNo = new QCheckBox(QStringLiteral("Uma escala por &nó"), this);
    EscalaPorNo->setObjectName(QStringLiteral("EscalaPorNo"));
    BtnExportar = new QPushButton(QStringLiteral("&Exportar..."), this);
    BtnExportar->setObjectName(QStringLiteral("BtnExportarPesos"));
    BtnFechar = CriaBotaoFechar("BtnFecharPesos");
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(EscalaPorNo);
    botoes->addStretch();
    botoes->addWidget(BtnExportar);
    botoes->addWidget(BtnFechar);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->addWidget(LblRede);
    disposicao->addWidget(Area, 1);
    // The row of buttons must stay the third item of this layout: TamanhoEmVolta and Necessidade
    // fetch it as itemAt(2).
    disposicao->addLayout(botoes);
    Liga(BtnExportar, &JanelaPesos::BtnExportarClick);
    // toggled: the user's choice; the program never sets the box.
    connect(EscalaPorNo, &QCheckBox::toggled, Desenho, &DesenhoPesos::DefineEscalaPorNo);
    // Comes last because it writes to the label, the drawing and the export button.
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
    // Set before the comparison below, which may return early: after a run the label still holds
    // the "em treinamento" text from MostraExecucao.
    LblRede->setText(QStringLiteral("Rede \"%1\": %2")
                         .arg(Texto(rede->ObtemIdentificacao()),
                              Texto(TextoNosPorCamada(rede->MontaPesos().NosPorCamada))));
    BtnExportar->setEnabled(true);
    // At the end of a run the drawing holds the run's last weights already.
    const std::optional<MapaPesos>& desenhado = Desenho->ObtemMapa();
    // The identification is compared as well as the weights, since a renamed network with equal
    // weights still needs its new name in the map; BtnExportarClick suggests that name for the
    // file.
    if (desenhado && desenhado->Identificacao == rede->ObtemIdentificacao() &&
        desenhado->Pesos.Pesos == rede->MontaPesos().Pesos)
        return;
    Desenho->MostraMapa(MapeiaPesos(*rede));
}

void JanelaPesos::MostraExecucao(const AmostraExecucao& amostra) {
    const Rede* rede = SessaoAtual.ObtemRede();
    if (!rede) return;
    // The weights come from the sample handed over by the run, while the session's network
    // supplies only the name.
    MapaPesos mapa = MapeiaPesos(rede->ObtemIdentificacao(), amostra.Pesos);
    LblRede->setText(
        QStringLiteral("Rede \"%1\": %2, em treinamento: rodada %3 de %4")
            .arg(Texto(mapa.Identificacao), Texto(TextoNosPorCamada(mapa.NosPorCamada)),
                 Texto(FormataInteiro(amostra.Rodada)), Texto(FormataInteiro(amostra.NumRodadas))));
    // Moved only now, after the label has read the name and the topology from it.
    Desenho->MostraMapa(std::move(mapa));
}

void JanelaPesos::Mostra() {
    // RedeMudou ignores changes while the window is hidden, so the drawing may be out of date and
    // is refreshed before it appears.
    MostraRedeAtual();
    MostraAoLado();
}

QSize JanelaPesos::TamanhoEmVolta() const {
    const QLayout* disposicao = layout();
    const QMargins margens = disposicao->contentsMargins();
    const int moldura = 2 * Area->frameWidth();
    // Counted twice below, for the two gaps between the label, the area and the row of buttons.
    const int espaco = disposicao->spacing();
    const int botoes = disposicao->itemAt(2)->sizeHint().height();
    return {margens.left() + margens.right() + moldura, margens.top() + margens.bottom() +
                                                            LblRede->sizeHint().height() + botoes +
                                                            2 * espaco + moldura};
}

NecessidadeJanela JanelaPesos::Necessidade() {
    // Brings the layout up to date, so that the size hints read next match the current texts.
    layout()->activate();
    const QSize volta = TamanhoEmVolta();
    const int natural = Desenho->LarguraNatural();
    const int botoes = layout()->itemAt(2)->sizeHint().width() + volta.width();
    NecessidadeJanela necessidade;
    // The height is the one the drawing has at its natural width, where the grids take the fewest
    // rows.
    necessidade.Desejado = QSize(std::max(natural + volta.width(), botoes),
                                 Desenho->AlturaPara(natural) + volta.height());
    // Short, the area scrolls; narrower than the widest diagram, it would cut it.
    necessidade.Minimo = QSize(std::max(Desenho->LarguraMinima() + volta.width(), botoes),
                               std::min(necessidade.Desejado.height(), 240));
    // Takes the surrounding size by value but the window by pointer, so it must not be called once
    // the window is gone.
    necessidade.AlturaPara = [this, volta](int largura) {
        return Desenho->AlturaPara(largura - volta.width()) + volta.height();
    };
    return necessidade;
}

// Reads the new width from the event, and watches the viewport rather than the area so that frame
// and scroll bar are already left out. The event still goes on to the base class.
bool JanelaPesos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Area->viewport() && evento->type() == QEvent::Resize)
        Desenho->DefineLargura(static_cast<QResizeEvent*>(evento)->size().width());
    return JanelaDaRede::eventFilter(objeto, evento);
}

void JanelaPesos::BtnExportarClick() {
    if (!Desenho->ObtemMapa()) return;
    const QString nome =
        EscolheArquivoParaGravar(Dialogo, this, QStringLiteral("Imagem PNG (*.png)"),
                                 QStringLiteral(".png"), Desenho->ObtemMapa()->Identificacao);
    if (nome.isEmpty()) return;
    // The drawing itself is handed over, not the scroll area, which may show only part of it.
    GravaPng(*Desenho, nome);
}
