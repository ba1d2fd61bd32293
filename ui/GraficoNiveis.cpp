/*
 * Charts how well several networks read as more cells are flipped. Mostra copies the results it is
 * given and rebuilds all series from them, together with the text for screen readers. A series
 * knows its network only by its index, which its hover signal hands to MostraDica to find the
 * exact counts in Redes, so Series and Redes are always replaced together. The two axes are made
 * once and serve every set of lines.
 */
#include "ui/GraficoNiveis.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QToolTip>
#include <cmath>

#include "plataforma/TextoNumero.h"

namespace {

// The lines' colours in turn, distinct on white and for the common colour blindnesses.
const QColor Cores[] = {{0, 90, 181},   {220, 50, 32},  {0, 150, 100},   {230, 159, 0},
                        {120, 60, 160}, {86, 180, 233}, {110, 110, 110}, {204, 121, 167}};

QString Texto(const std::string& texto) { return QString::fromStdString(texto); }

QCategoryAxis* CriaEixo(const QString& titulo, int32_t minimo, int32_t maximo, int32_t passo,
                        const QString& sufixo) {
    auto* eixo = new QCategoryAxis;
    eixo->setTitleText(titulo);
    eixo->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Each label stands at the end of its category, so the first one needs a start below `minimo`:
    // for 0 to 100 by 20 the categories end at 0, 20, 40, 60, 80 and 100, the first running from
    // -1. setRange then hides what lies below `minimo`.
    eixo->setStartValue(minimo - 1);
    for (int32_t valor = minimo; valor <= maximo; valor += passo)
        eixo->append(Texto(FormataInteiro(valor)) + sufixo, valor);
    eixo->setRange(minimo, maximo);
    return eixo;
}

}  // namespace

GraficoNiveis::GraficoNiveis(char separador, QWidget* pai)
    : QChartView(new QChart, pai), Separador(separador) {
    setObjectName(QStringLiteral("GraficoNiveis"));
    setAccessibleName(QStringLiteral("Acerto por número de células trocadas"));
    chart()->setAnimationOptions(QChart::NoAnimation);
    chart()->setBackgroundRoundness(0);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    EixoK = CriaEixo(QStringLiteral("Células trocadas"), 0, MaiorKNiveis, 1, QString());
    EixoAcerto = CriaEixo(QStringLiteral("Lidos certo"), 0, 100, 20, QStringLiteral("%"));
    chart()->addAxis(EixoK, Qt::AlignBottom);
    chart()->addAxis(EixoAcerto, Qt::AlignLeft);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(380, 240);
}

QSize GraficoNiveis::sizeHint() const { return {400, 280}; }

void GraficoNiveis::Mostra(std::span<const NiveisRede> redes, std::optional<std::size_t> atual) {
    // removeSeries gives the ownership back to the caller, so the series has to be deleted here.
    for (QLineSeries* serie : Series) chart()->removeSeries(serie), delete serie;
    Series.clear();
    // A copy, as the hints are looked up long after the caller's span may be gone.
    Redes.assign(redes.begin(), redes.end());
    QStringList descricao;
    for (std::size_t i = 0; i < Redes.size(); ++i) {
        auto* serie = new QLineSeries;
        QStringList partes;
        for (const ResultadoTeste& teste : Redes[i].Niveis) {
            serie->append(teste.K, static_cast<double>(100 * teste.TaxaAcerto()));
            partes << QStringLiteral("%1: %2").arg(teste.K).arg(
                Texto(TextoPercentual(teste.TaxaAcerto(), Separador)));
        }
        serie->setName(Texto(Redes[i].Rotulo));
        // With eight colours, the ninth network (i = 8) takes the first one again.
        QPen caneta(Cores[i % std::size(Cores)]);
        // An empty `atual` equals no index, so then every line is thin.
        caneta.setWidthF(atual == i ? 3 : 1.5);
        serie->setPen(caneta);
        serie->setPointsVisible(true);
        chart()->addSeries(serie);
        // An axis can be attached only once the series is in the chart.
        serie->attachAxis(EixoK);
        serie->attachAxis(EixoAcerto);
        connect(serie, &QLineSeries::hovered, this,
                [this, i](QPointF ponto, bool sobre) { MostraDica(i, ponto, sobre); });
        Series.append(serie);
        descricao << Texto(Redes[i].Rotulo) + QStringLiteral(" (") +
                         partes.join(QStringLiteral("; ")) + QStringLiteral(")");
    }
    setAccessibleDescription(descricao.isEmpty() ? QStringLiteral("Nenhuma rede testada.")
                                                 : descricao.join(QStringLiteral(". ")));
}

void GraficoNiveis::MostraDica(std::size_t indice, QPointF ponto, bool sobre) {
    if (!sobre || indice >= Redes.size()) return QToolTip::hideText();
    // The hover point may lie between two levels: x = 2.4 shows level 2 and 2.6 level 3. A level
    // the network has no result for shows no new hint.
    const auto k = static_cast<int32_t>(std::lround(ponto.x()));
    for (const ResultadoTeste& teste : Redes[indice].Niveis)
        if (teste.K == k)
            QToolTip::showText(QCursor::pos(),
                               QStringLiteral("%1\n%2 células trocadas: %3 (%4 de %5%6)")
                                   .arg(Texto(Redes[indice].Rotulo))
                                   .arg(k)
                                   .arg(Texto(TextoPercentual(teste.TaxaAcerto(), Separador)),
                                        Texto(FormataInteiro(teste.DesenhosCertos())),
                                        Texto(FormataInteiro(teste.DesenhosLidos())),
                                        teste.Amostrado ? QStringLiteral(", amostra") : QString()),
                               this);
}
