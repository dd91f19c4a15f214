/*
 * Shows the turns of the three slice views in boxes, lets buttons step them, and on confirmation
 * applies their opposite to the study's volume. The study is asked for through a callback on each
 * use and not stored, so the window follows whichever study is open. The boxes are the working
 * state: the views fill them, the buttons change them and the final step reads them.
 */
#include "panels/frmAngulacao.h"

#include "app/Traducao.h"
#include "stores/CListaCortes.h"
#include "ui_frmAngulacao.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

frmAngulacao::frmAngulacao(QWidget* parent) : QMainWindow(parent), ui(new Ui::frmAngulacao) {
    ui->setupUi(this);
    setWindowTitle(textoIdioma(QString::fromUtf8("Angulações"), QStringLiteral("Angulations")));
    ui->btnFinalizar->setText(
        textoIdioma(QString::fromUtf8("Definir como posição natural"), QStringLiteral("Set as natural position")));
    // Pressed, not clicked: the step happens as the button goes down.
    for (QPushButton* b :
         {ui->btnMaisCoro, ui->btnMaisSagi, ui->btnMaisAxi, ui->btnMenosCoro, ui->btnMenosSagi, ui->btnMenosAxi})
        connect(b, &QPushButton::pressed, this, &frmAngulacao::btnMaisClick);
    connect(ui->btnFinalizar, &QPushButton::pressed, this, &frmAngulacao::btnFinalizarClick);
}

frmAngulacao::~frmAngulacao() {
    delete ui;
}

// Null both when no callback has been set and when the callback finds no study.
CVolumeCTR* frmAngulacao::estudo() const {
    return callbackVolume ? callbackVolume() : nullptr;
}

void frmAngulacao::atualizar() {
    CVolumeCTR* e = estudo();
    CCortesMPR* cortes = e ? e->cortes : nullptr;
    if (!cortes) return;
    const struct {
        CCorte2d* vista;
        QDoubleSpinBox* caixa;
    } pares[] = {{cortes->coronal, ui->txtCoronal}, {cortes->sagital, ui->txtSagital}, {cortes->axial, ui->txtAxial}};
    // A view that is missing leaves its box at the value it had.
    for (const auto& p : pares)
        if (p.vista) p.caixa->setValue(p.vista->anguloRotacao());
}

void frmAngulacao::btnMaisClick() {
    // Called directly rather than by a signal, there is no sender; the name is then empty and no
    // box changes.
    const QString nome = sender() ? sender()->objectName() : QString();
    const struct {
        const char* botao;
        QDoubleSpinBox* caixa;
        double sinal;
    } botoes[] = {
        {"btnMaisCoro", ui->txtCoronal, 1},   {"btnMaisSagi", ui->txtSagital, 1},   {"btnMaisAxi", ui->txtAxial, 1},
        {"btnMenosCoro", ui->txtCoronal, -1}, {"btnMenosSagi", ui->txtSagital, -1}, {"btnMenosAxi", ui->txtAxial, -1},
    };
    // With a box at 10 and a step of 2, the plus button gives 12 and the minus button 8; a step of
    // -2 swaps them.
    for (const auto& b : botoes)
        if (nome == QLatin1String(b.botao)) b.caixa->setValue(b.caixa->value() + b.sinal * ui->txtValor->value());
}

void frmAngulacao::btnFinalizarClick() {
    CVolumeCTR* e = estudo();
    CCortesMPR* cortes = e ? e->cortes : nullptr;
    if (!cortes) return;
    // The rolls go back to their defaults first: the turn shown by the
    // views becomes the volume's own.
    cortes->resetarCortes(false, false, true);
    // Read from the boxes and not from the views, whose rolls have just been reset.
    const double c = ui->txtCoronal->value(), s = ui->txtSagital->value(), a = ui->txtAxial->value();
    e->disposicao = 0;
    e->angulacaoMPR = false;
    // Boxes at 5, 2 and -3 turn the volume by -5, -2 and 3.
    if (e->volume3d) e->volume3d->setAngulacao(-c, -s, -a, true, true);
    if (!e->posicoes.isEmpty() && e->posicoes.first()) {
        // The first position gets the same negated angles as the volume, so the two agree; it is
        // written even when there is no 3D volume to turn.
        CListaCortes* natural = e->posicoes.first();
        natural->angx = -c;
        natural->angy = -s;
        natural->angz = -a;
    }
    e->setProgresso(100);
    e->renderizar3d();
    // The slice views now read the turned volume: drawn at once, not at the
    // next touch.
    cortes->renderizarCortes();
    hide();
}
