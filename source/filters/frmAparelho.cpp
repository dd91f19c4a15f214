/*
 * Lets the user choose the density shift with which a scanner's 3D filters open. Moving the slider
 * passes the value to the 3D filter panel at once, so the effect can be judged before anything is
 * stored. Confirming asks a question and, on Yes, writes the shift to the settings file of the
 * current study's scanner. The study and the panel are looked up at each use, and either may be
 * absent.
 */
#include "filters/frmAparelho.h"

#include "app/ArquivoAparelho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "panels/CFiltros3dWidget.h"
#include "stores/RegistroCaso.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>

namespace {

constexpr int kMinimo = -1500;
constexpr int kMaximo = 3000;
// Half the width of the fine-tuning range, in slider steps.
constexpr int kAjuste = 150;

// W needs setText as well as a parent constructor, as labels, check boxes and push buttons have.
// The parent owns the widget returned.
template <class W>
W* posto(QWidget* pai, const char* nome, const QString& texto, const QRect& g) {
    auto* w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    w->setText(texto);
    w->setGeometry(g);
    return w;
}

}  // namespace

frmAparelho::frmAparelho(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmAparelho"));
    // Closing hides the window and keeps the object, so it can be shown again with its widgets as
    // they were.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(400, 458);
    setWindowTitle(QString::fromUtf8("Configuração do aparelho||Scanner setting"));
    auto* c = new QWidget(this);
    c->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(c);
    ui.lblInformacao = posto<QLabel>(
        c, "lblInformacao",
        QString::fromUtf8("<html><head/><body><p>Ajuste o 3d até que o 3d mostre apenas a parte óssea, com o mínimo de "
                          "artefatos possível e sem perder estruturas, como na imagem de exemplo||Adjust 3d until it "
                          "shows bones and teeth, with minimum artifacts and without losing structures, as in the "
                          "example image</p></body></html>"),
        QRect(10, 10, 381, 41));
    ui.lblInformacao->setWordWrap(true);
    // The language split keeps the closing tags with the second text: the
    // label reads its text as rich text whichever half it shows.
    ui.lblInformacao->setTextFormat(Qt::RichText);
    ui.lblMsgShift = posto<QLabel>(c, "lblMsgShift", QStringLiteral("Densidade||Density"), QRect(20, 60, 146, 16));
    ui.lblDensidade = posto<QLabel>(c, "lblDensidade", QStringLiteral("Valor = 0||Value = 0"), QRect(300, 60, 71, 16));
    ui.sldShift = new QSlider(Qt::Horizontal, c);
    ui.sldShift->setObjectName(QStringLiteral("sldShift"));
    ui.sldShift->setGeometry(20, 80, 346, 22);
    ui.sldShift->setRange(kMinimo, kMaximo);
    ui.chkAjusteFino =
        posto<QCheckBox>(c, "chkAjusteFino", QStringLiteral("Ajuste fino||Fine tuning"), QRect(25, 115, 151, 17));
    ui.label = posto<QLabel>(c, "label", QString::fromUtf8("Aceitável||Acceptable"), QRect(40, 140, 101, 16));
    ui.label_2 = posto<QLabel>(c, "label_2", QStringLiteral("Errado||Wrong"), QRect(220, 140, 101, 16));
    ui.lblImg1 = posto<QLabel>(c, "lblImg1", QString(), QRect(30, 160, 151, 101));
    ui.lblImg2 = posto<QLabel>(c, "lblImg2", QString(), QRect(220, 160, 151, 101));
    ui.chkFlipH = posto<QCheckBox>(c, "chkFlipH", QStringLiteral("Flip H"), QRect(40, 290, 70, 17));
    ui.chkFlipV = posto<QCheckBox>(c, "chkFlipV", QStringLiteral("Flip V"), QRect(120, 290, 70, 17));
    auto* linha = new QFrame(c);
    linha->setObjectName(QStringLiteral("line"));
    linha->setGeometry(10, 310, 381, 20);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    ui.chkComEspessura = posto<QCheckBox>(
        c, "chkComEspessura",
        QString::fromUtf8("Usar 1mm como espessura padrão para 2d||Use 1mm as default thickness for 2d slices"),
        QRect(20, 340, 261, 17));
    ui.btnOk = posto<QPushButton>(c, "btnOk", QStringLiteral("Ok"), QRect(230, 420, 75, 23));
    ui.btnCancelar = posto<QPushButton>(c, "btnCancelar", QStringLiteral("Cancelar||Cancel"), QRect(310, 420, 75, 23));

    // Runs after the widgets have their texts, which hold both languages separated by "||".
    configuracaoGlobal()->traduzirTela(this);

    // The start value is set before the slider is connected: the label
    // keeps its text until the slider moves.
    auto* estudo = static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual);
    // The slider limits the value to its range, so a shift of 4000 would start at 3000.
    if (estudo && estudo->volume3d) ui.sldShift->setValue(estudo->volume3d->deslocamentoLimiar);
    ui.lblImg1->setPixmap(QPixmap(QStringLiteral(":img/img/certo.png")));
    ui.lblImg2->setPixmap(QPixmap(QStringLiteral(":img/img/errado.png")));
    ui.lblImg1->setScaledContents(true);
    ui.lblImg2->setScaledContents(true);

    connect(ui.btnCancelar, &QPushButton::clicked, this, &QWidget::close);
    // pressed fires when the mouse button goes down, before the release that clicked waits for.
    connect(ui.btnOk, &QPushButton::pressed, this, &frmAparelho::Salvar);
    connect(ui.sldShift, &QSlider::valueChanged, this, &frmAparelho::setShiftFiltroAp);
    connect(ui.chkAjusteFino, &QCheckBox::clicked, this, &frmAparelho::ajusteFino);
}

// The name sits in a fixed char array that may be filled to its end without a terminator, so the
// length is bounded by the array's size. Padding blanks are trimmed. The result is empty without a
// study or case.
QString frmAparelho::aparelhoAtual() {
    auto* estudo = static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual);
    if (!estudo || !estudo->caso) return QString();
    const char* t = estudo->caso->aparelho;
    return QString::fromLatin1(t, static_cast<int>(qstrnlen(t, sizeof(estudo->caso->aparelho)))).trimmed();
}

CFiltros3dWidget* frmAparelho::painelFiltros() {
    QMainWindow* janela = janelaPrincipal();
    return janela ? janela->findChild<CFiltros3dWidget*>() : nullptr;
}

// arg fills the lowest marker first: the number goes to %0 and the word to %1, so 250 reads "Value
// = 250". Without a panel just the label changes.
void frmAparelho::setShiftFiltroAp(int valor) {
    ui.lblDensidade->setText(
        QStringLiteral("%1 = %0").arg(valor).arg(textoIdioma(QStringLiteral("Valor"), QStringLiteral("Value"))));
    if (CFiltros3dWidget* painel = painelFiltros()) painel->setShiftFiltro(valor);
}

// Fine tuning narrows the range around the current value, so the same slider length covers fewer
// steps: at 1000 it runs from 850 to 1150. Unchecking restores the full range.
void frmAparelho::ajusteFino() {
    QSlider* s = ui.sldShift;
    if (ui.chkAjusteFino->isChecked())
        s->setRange(s->value() - kAjuste, s->value() + kAjuste);
    else
        s->setRange(kMinimo, kMaximo);
}

void frmAparelho::Salvar() {
    const QString aparelho = aparelhoAtual();
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = QCoreApplication::applicationName();
    m.texto = textoIdioma(QStringLiteral("Definir todos os filtors do aparelho "),
                          QStringLiteral("Set all filter of apliance")) +
              aparelho +
              textoIdioma(QStringLiteral("  abrir na faixa selecionada?\n"),
                          QStringLiteral(" to be opened with the selected threshold?\n"));
    m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar;
    m.padrao = CInteracaoUsuario::Sim;
    // No and Cancel write nothing, yet the window closes after any answer.
    if (mostrarMensagem(m) == CInteracaoUsuario::Sim) {
        const QString arquivo = ozra::aparelho::arquivoIniAparelho(aparelho);
        // The settings file's folder may not exist yet and is made before the file is written.
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QSettings ini(arquivo, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Config/shift"), ui.sldShift->value());
        ini.sync();
    }
    close();
}
