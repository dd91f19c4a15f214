/*
 * Builds either a pair of step sliders or a pad of six buttons, depending on tipo, and passes user
 * input on to the study through estudoRotinas(). Both slots tell their controls apart by the
 * sender's object name alone, so the names given in the constructor have to match what girarE and
 * sldChange expect. A slider sets the step, a pad button asks for a move of ator.
 */
#include "mainwindow/ui/CMovimentar.h"

#include "app/Traducao.h"
#include "mainwindow/ui/VistaCranio.h"
#include "portas/IEstudoRotinas.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {
// The value comes in hundredths; 'g' drops trailing zeros, so 50 gives 0.5 and 100 gives 1 before
// comSeparadorDecimal.
QString textoGraus(int v) {
    return QStringLiteral("%1 %2").arg(comSeparadorDecimal(QString::number(v / 100.0, 'g', 6))).arg(QChar(0x00B0));
}

QString textoMM(int v) {
    return QStringLiteral("%1 mm").arg(comSeparadorDecimal(QString::number(v / 100.0, 'g', 6)));
}
}  // namespace

CMovimentar::CMovimentar(const QString& titulo, QWidget* pai, int tipo_) : CGUIGrid(titulo, pai), tipo(tipo_) {
    setMinimumWidth(50);
    IEstudoRotinas* e = estudoRotinas();
    const QSize vistas = e ? e->tamanhoVistas() : QSize();
    const int w = vistas.width(), h = vistas.height();
    // The offsets grow with the slice view size: with 400 x 300 views, kind 1 uses (480, 420).
    const struct {
        const char* titulo;
        int dx, dy;
    } kinds[4] = {{"Prop", w - 70, h - 70},
                  {"Coronal", w + 80, h + 120},
                  {"Sagital", w - 70, h + 120},
                  {"Axial", w + 80, h - 70}};
    const int k = (tipo >= 0 && tipo < 4) ? tipo : 0;
    setWindowTitle(QString::fromLatin1(kinds[k].titulo));
    setGeometry(QRect(posicaoSobreJanelaPrincipal(QPoint(kinds[k].dx, kinds[k].dy)), QSize(100, 100)));

    if (tipo == 0) {
        auto* sldGraus = new QSlider(this);
        auto* sldMM = new QSlider(this);
        sldGraus->setObjectName(QStringLiteral("sldGraus"));
        sldMM->setObjectName(QStringLiteral("sldMM"));
        for (QSlider* s : {sldGraus, sldMM}) {
            s->setRange(1, 200);
            // Set before connecting, so the starting 50 does not call sldChange; the labels below
            // are created with the same 50.
            s->setValue(50);
            connect(s, &QSlider::valueChanged, this, &CGUIGrid::sldChange);
        }
        lblGraus = new QLabel(textoGraus(50), this);
        lblMM = new QLabel(textoMM(50), this);
        adicionarLinha(sldGraus, nullptr, sldMM);
        adicionarLinha(lblGraus, nullptr, lblMM);
        return;
    }
    const struct {
        const char* nome;
        const char* icone;
        int linha, coluna;
    } pad[6] = {{"btnGirarE_", ":/img/img/giroesq.png", 0, 0},  {"btnGirarD_", ":/img/img/girodir.png", 0, 2},
                {"btnSobe_", ":/img/img/setasobe.png", 1, 1},   {"btnEsquerda_", ":/img/img/setaesq.png", 2, 0},
                {"btnDireita_", ":/img/img/setadir.png", 2, 2}, {"btnDesce_", ":/img/img/setadesce.png", 3, 1}};
    for (const auto& b : pad) {
        auto* botao = new QPushButton(this);
        // The name carries the command: "btnSobe_" with tipo 2 gives "btnSobe_2", which girarE
        // cuts into "btnSobe" and 2. A second underscore would make three parts and the press
        // would be dropped.
        botao->setObjectName(QString::fromLatin1(b.nome) + QString::number(tipo));
        botao->setIcon(QIcon(QString::fromLatin1(b.icone)));
        botao->setIconSize(QSize(20, 20));
        botao->setMaximumWidth(30);
        connect(botao, &QPushButton::pressed, this, &CGUIGrid::girarE);
        grade()->addWidget(botao, b.linha, b.coluna);
    }
}

CMovimentar::~CMovimentar() = default;

void CMovimentar::ligarEstudo(QObject* contextoEstudo) {
    if (!contextoEstudo) return;
    // With `this` as context, the connection ends if the dialog goes first. ator is cleared before
    // close(), so nothing run by closing finds the old pointer, and deleteLater leaves the
    // deletion to the event loop.
    connect(contextoEstudo, &QObject::destroyed, this, [this] {
        ator = nullptr;
        close();
        deleteLater();
    });
}

void CMovimentar::girarE() {
    // A direct call has no sender; the empty list then fails the size check.
    const QStringList partes = sender() ? sender()->objectName().split(QLatin1Char('_')) : QStringList();
    if (partes.size() != 2) return;
    bool ok = false;
    const int kind = partes.at(1).toInt(&ok);
    if (!ok) return;
    if (!ator) return;
    if (IEstudoRotinas* e = estudoRotinas()) e->moverElemento(ator, partes.at(0), kind);
}

void CMovimentar::sldChange(int v) {
    const QString nome = sender() ? sender()->objectName() : QString();
    IEstudoRotinas* e = estudoRotinas();
    if (nome == QLatin1String("sldGraus")) {
        if (e) e->definirPassoGraus(v);
        if (lblGraus) lblGraus->setText(textoGraus(v));
    } else if (nome == QLatin1String("sldMM")) {
        if (e) e->definirPassoMM(v);
        if (lblMM) lblMM->setText(textoMM(v));
    }
}
