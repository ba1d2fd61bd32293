/*
 * Draws, for each stored pattern, a small grid whose cells are shaded by how far flipping that one
 * cell lowers the reading. The constructor builds the grids, cells and titles once; MostraTeste
 * then only refills them and shows or hides them. A cell keeps the state given to Mostra and
 * derives from it both its accessible name and its painting. Cells and legend both take their
 * shades from CorDaQueda, so the legend stays true to the grids.
 */
#include "ui/MapaDecisivas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "plataforma/TextoNumero.h"

namespace {

// Used twice: cells per row within a grid, and grids per row on the map. Changing it rearranges
// both.
constexpr int Colunas = 4;
constexpr int Lado = 14;  // a cell's side in pixels
constexpr int LarguraLegenda = 120;

// The light end is not white, so a decisive cell with a fall of 0 still differs from a cell that
// decides nothing.
const QColor QuedaLeve{255, 215, 190};
const QColor QuedaForte{150, 0, 0};

QString Texto(const std::string& texto) { return QString::fromStdString(texto); }

// The legend: the shading from a fall of 0 to 1, and the mark of a marked cell.
class LegendaQueda : public QWidget {
  public:
    explicit LegendaQueda(QWidget* pai) : QWidget(pai) {
        setAccessibleName(
            QStringLiteral("Legenda: quanto mais escura a célula, mais cai a leitura do dígito "
                           "quando só ela é trocada, de 0 a 1; o quadrado preto marca as células "
                           "preenchidas do padrão"));
        setMinimumSize(LarguraLegenda + 170, 44);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter pintor(this);
        const QFontMetrics metricas(font());
        // Two stops are enough, since CorDaQueda also blends linearly between the same end
        // colours.
        QLinearGradient gradiente(0, 0, LarguraLegenda, 0);
        gradiente.setColorAt(0, MapaDecisivas::CorDaQueda(0));
        gradiente.setColorAt(1, MapaDecisivas::CorDaQueda(1));
        pintor.fillRect(0, 2, LarguraLegenda, 10, gradiente);
        pintor.setPen(palette().color(QPalette::WindowText));
        pintor.drawRect(0, 2, LarguraLegenda, 10);
        // drawText takes the baseline, so the ascent is added to the top of the text, placed just
        // under the bar that ends at 12.
        const int base = 14 + metricas.ascent();
        pintor.drawText(0, base, QStringLiteral("0"));
        pintor.drawText(LarguraLegenda - metricas.horizontalAdvance(QStringLiteral("1")), base,
                        QStringLiteral("1"));
        pintor.drawText(LarguraLegenda + 8, 2 + metricas.ascent(),
                        QStringLiteral("queda da leitura"));
        // The 6-pixel square ends one pixel above the baseline of its text, at marca + 7.
        const int marca = 16 + metricas.height();
        pintor.fillRect(LarguraLegenda + 8, marca, 6, 6, Qt::black);
        pintor.drawText(LarguraLegenda + 20, marca + 7, QStringLiteral("célula preenchida"));
    }
};

}  // namespace

CelulaDecisiva::CelulaDecisiva(int32_t indice, char separador, QWidget* pai)
    : QWidget(pai), Indice(indice), Separador(separador) {
    setFixedSize(Lado, Lado);
    // Gives the cell a name and tooltip even before a test is shown.
    Mostra(false, std::nullopt);
}

// Indices count row by row from 0 and the name counts from 1: index 6 gives 6 / 4 + 1 = 2 and 6 %
// 4 + 1 = 3, so "linha 2, coluna 3".
void CelulaDecisiva::Mostra(bool marcada, std::optional<CelulaVirada> virada) {
    Preenchida = marcada;
    Virada = virada;
    QString nome = QStringLiteral("linha %1, coluna %2, %3")
                       .arg(Indice / Colunas + 1)
                       .arg(Indice % Colunas + 1)
                       .arg(marcada ? QStringLiteral("preenchida") : QStringLiteral("vazia"));
    if (Virada)
        nome += QStringLiteral(", decisiva: trocada, lê %1, a leitura cai %2")
                    .arg(Texto(FormataHexa(Virada->Lido, 1)),
                         Texto(FormataFixo(Virada->Queda, 2, Separador)));
    setAccessibleName(nome);
    setToolTip(nome);
    update();
}

QColor CelulaDecisiva::CorDoFundo() const {
    return Virada ? MapaDecisivas::CorDaQueda(Virada->Queda) : QColor(Qt::white);
}

void CelulaDecisiva::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    pintor.fillRect(rect(), CorDoFundo());
    pintor.setPen(QColor(170, 170, 170));
    // A one-pixel outline reaches one pixel past the rectangle's right and bottom, so it is shrunk
    // to stay inside the widget.
    pintor.drawRect(rect().adjusted(0, 0, -1, -1));
    // Leaves 14 - 8 = 6 pixels, the size of the legend's mark, with the shade still visible around
    // it.
    if (Preenchida) pintor.fillRect(rect().adjusted(4, 4, -4, -4), Qt::black);
}

MapaDecisivas::MapaDecisivas(char separador, QWidget* pai) : QWidget(pai), Separador(separador) {
    setObjectName(QStringLiteral("MapaDecisivas"));
    setAccessibleName(QStringLiteral("Células que decidem a leitura"));
    auto* grades = new QGridLayout;
    grades->setHorizontalSpacing(10);
    grades->setVerticalSpacing(4);
    for (int32_t p = 0; p < NumDigitos; ++p) {
        Grade& grade = Grades[p];
        grade.Quadro = new GradeDecisiva(this);
        // The cells are placed by hand, without a layout that would give the grid a size, so it is
        // fixed here: 20 cells make 56 by 70 pixels.
        grade.Quadro->setFixedSize(Colunas * Lado, NosEntrada / Colunas * Lado);
        for (int32_t c = 0; c < NosEntrada; ++c) {
            grade.Celulas[c] = new CelulaDecisiva(c, Separador, grade.Quadro);
            // Cell 6 goes to x = 2 * 14 = 28, y = 1 * 14 = 14.
            grade.Celulas[c]->move(c % Colunas * Lado, c / Colunas * Lado);
        }
        grade.Titulo = new QLabel(this);
        grade.Titulo->setAlignment(Qt::AlignCenter);
        auto* celula = new QVBoxLayout;
        celula->setSpacing(1);
        celula->addWidget(grade.Titulo);
        celula->addWidget(grade.Quadro, 0, Qt::AlignHCenter);
        grades->addLayout(celula, p / Colunas, p % Colunas);
    }
    auto* titulo = new QLabel(QStringLiteral("Células que decidem (1 célula trocada)"), this);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->setContentsMargins(0, 0, 0, 0);
    disposicao->addWidget(titulo);
    disposicao->addLayout(grades);
    disposicao->addWidget(new LegendaQueda(this));
    disposicao->addStretch();
    // Starts with the grids hidden; it must come after the loop, as it uses the widgets created
    // there.
    MostraTeste(nullptr, {});
}

QColor MapaDecisivas::CorDaQueda(long double queda) {
    const double q = std::clamp(static_cast<double>(queda), 0.0, 1.0);
    const auto mistura = [q](double leve, double forte) { return leve + (forte - leve) * q; };
    return QColor::fromRgbF(mistura(QuedaLeve.redF(), QuedaForte.redF()),
                            mistura(QuedaLeve.greenF(), QuedaForte.greenF()),
                            mistura(QuedaLeve.blueF(), QuedaForte.blueF()));
}

void MapaDecisivas::MostraTeste(const ResultadoTeste* teste, std::span<const TEntrada> padroes) {
    // The shorter list sets the limit, so neither is read past its end; without a test it is 0 and
    // `teste` is not dereferenced.
    const auto mostrados = teste ? std::min(teste->Padroes.size(), padroes.size()) : std::size_t{0};
    for (std::size_t p = 0; p < Grades.size(); ++p) {
        Grade& grade = Grades[p];
        const bool mostrado = p < mostrados;
        // Fresh for each slot, so cells without a flip in this test lose the shade of an earlier
        // one. Celula indexes it unchecked and must lie in 0..NosEntrada - 1.
        std::array<std::optional<CelulaVirada>, NosEntrada> viradas;
        QString titulo = Texto(FormataHexa(static_cast<int64_t>(p), 1));
        if (mostrado) {
            const ResultadoPadrao& padrao = teste->Padroes[p];
            for (const CelulaVirada& celula : padrao.Decisivas) viradas[celula.Celula] = celula;
            if (!padrao.Certo) titulo += QStringLiteral(" (lido %1)").arg(Texto(padrao.Hexa));
            grade.Quadro->setAccessibleName(QStringLiteral("Dígito %1: %2 células decisivas")
                                                .arg(titulo)
                                                .arg(padrao.Decisivas.size()));
        }
        // Hidden grids are cleared too; testing `mostrado` first keeps padroes[p] from being read
        // beyond the patterns.
        for (int32_t c = 0; c < NosEntrada; ++c)
            grade.Celulas[c]->Mostra(mostrado && padroes[p][c] > 0, viradas[c]);
        grade.Titulo->setText(titulo);
        grade.Titulo->setVisible(mostrado);
        grade.Quadro->setVisible(mostrado);
    }
}

// Either index out of range, negative included, throws std::out_of_range. The map keeps ownership
// of the cell.
const CelulaDecisiva* MapaDecisivas::ObtemCelula(int32_t padrao, int32_t celula) const {
    return Grades.at(padrao).Celulas.at(celula);
}
