// The main window's tool selection for the slice views and the arrangement
// of its view panes in the splitters.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/Traducao.h"
#include "app/ui/CDicaFerramentaCursor.h"
#include "app/ui/FuncoesBotoes.h"
#include "app/ui/Janelas.h"
#include "drawings/CEditorDesenhos.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/CfrmMedida.h"
#include "mainwindow/ui/CfrmTextoCarimbo.h"
#include "mainwindow/ui/LinhaEstado.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// Qt's addWidget moves a widget that already sits in a splitter to its end and takes one from
// another parent over. List order is therefore pane order, and calling this again rearranges panes
// instead of duplicating them.
void acrescentar(QSplitter* s, std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) s->addWidget(w);
}

}  // namespace

// When no signal is being delivered sender() is null and the name is empty. An empty name matches
// no tool, but the call still ends the canal's editing and refreshes the controls.
void QUZ3dView::setFerramenta() {
    setFerramenta(sender() ? sender()->objectName() : QString());
}

// Menu actions and buttons reach the same tool under different object names, so most tests accept
// two. Text and arrow are handled first because they ask the user before a tool is set. A
// cancelled arrow or measure dialog leaves through voltarParaNavegar, which calls this method
// again with "btnNavegar", so the controls are refreshed there.
void QUZ3dView::setFerramenta(QString ch) {
    // Another tool: the canal's brush and eraser are let go.
    if (m_canal) m_canal->desligarEdicao();
    CVolumeCTR* estudo = this->estudo();
    // Without an open study only the canal's editing has been changed; everything below may use
    // estudo and cortes unchecked.
    if (!estudo || !estudo->cortes) return;
    CCortesMPR* cortes = estudo->cortes;
    esconderDicaFerramentaCursor();

    if (ch == QLatin1String("actionTexto") || ch == QLatin1String("btnTexto")) {
        // The result is ignored here: a cancelled text dialog keeps the tool that was in use,
        // whereas a cancelled arrow dialog goes back to navigation.
        ferramentaTexto(false);
    } else if (ch == QLatin1String("actionSetas") || ch == QLatin1String("btnSeta")) {
        if (!ferramentaTexto(true)) {
            voltarParaNavegar();
            return;
        }
    } else if (cortes->editorDesenhos) {
        // Any choice other than text or arrow drops the text ferramentaTexto left with the editor.
        cortes->editorDesenhos->textoPendente.clear();
    }

    if (ch == QLatin1String("actionLinhas") || ch == QLatin1String("btnLinha")) cortes->setFerramenta(kFerramentaLinha);
    if (ch == QLatin1String("actionFerramentaQuadro")) cortes->setFerramenta(kFerramentaQuadro);
    if (ch == QLatin1String("btnDesenhar")) cortes->setFerramenta(kFerramentaCurva);

    if (ch == QLatin1String("actionMedidas") || ch == QLatin1String("btnMedida")) {
        // A picker that is already a child of the window is refilled and used again; one is
        // created only when none is found.
        auto* seletor = findChild<CfrmSelMedida*>(QStringLiteral("frmSelMedida"));
        if (seletor)
            seletor->popular();
        else
            seletor = new CfrmSelMedida(this);
        // Only a click on a tool button brings the picker to the mouse. From a menu action or a
        // direct call the cast gives null and its position is left alone.
        if (qobject_cast<QToolButton*>(sender())) seletor->move(QCursor::pos());
        // The picker sets the tool itself when a profile is chosen.
        if (executarDialogo(seletor) != QDialog::Accepted) {
            voltarParaNavegar();
            return;
        }
    }
    if (ch == QLatin1String("actionCor") || ch == QLatin1String("btnBrilhoContraste")) {
        // The command is a toggle: chosen while window/level is already the tool, it returns to
        // navigation. The tip is shown only on the way in, and only if "Dicas" is "S".
        if (cortes->ferramentaAtual() != kFerramentaJanelaNivel) {
            cortes->setFerramenta(kFerramentaJanelaNivel);
            if (configuracaoGlobal()->valor(QStringLiteral("Dicas")) == QLatin1String("S"))
                mensagemTrayIcon(QStringLiteral("OzraDX"),
                                 QStringLiteral("Dica:\nExperimente apertar espaço durante a navegação para mudar "
                                                "window level sem sair da ferramenta"),
                                 QStringLiteral("ltr.DicaWL"));
        } else {
            cortes->setFerramenta(kFerramentaNavegar);
        }
    } else if (ch == QLatin1String("btnNavegar") || ch == QLatin1String("actionNavegarMPR")) {
        // Leaving the 3D view's crop mode gives its camera style back.
        if (CVolume3d* v3d = estudo->volume3d; v3d && (v3d->modoRecorte || v3d->recorteMalha)) {
            // Either flag is enough to get here, and both are lowered before criarInteracao, so it
            // cannot still see a crop mode when it sets the interaction up.
            v3d->modoRecorte = false;
            v3d->recorteMalha = false;
            v3d->criarInteracao();
            setCursorCorte(0, nullptr);
        }
        if (estudo->angulacaoMPR) {
            // Still in the angulated navigation: its guides come back.
            if (estudo->perfilDisplay) estudo->perfilDisplay->guias = true;
            // Navigate pressed again while navigating: the main views go back
            // to their axes.
            if (cortes->ferramentaAtual() == kFerramentaNavegar)
                cortes->resetarCortes(true, true, true);
            else
                cortes->setFerramenta(kFerramentaNavegar);
        } else {
            angularPelaMPR(QStringLiteral("btnMpr"));
        }
    } else if (ch == QLatin1String("actionMarcar_Pontos") || ch == QLatin1String("btnPontos")) {
        // With this flag down, the next Navigate command goes through angularPelaMPR instead of
        // just switching the tool.
        estudo->angulacaoMPR = false;
        cortes->setFerramenta(kFerramentaPontos);
        ui->tabWidget->setCurrentWidget(ui->tabFiltros3d);
        ui->widFiltros3d->abrirAcordeon(false, false, true);
    }
    atualizarControles();
}

// Needs an open study with cortes, which setFerramenta has checked; it is not checked again here.
// Returns false only when the dialog is not accepted. True does not prove that the tool changed,
// because an accepted but empty text sets none.
bool QUZ3dView::ferramentaTexto(bool seta) {
    CCortesMPR* cortes = this->estudo()->cortes;
    // The arrow style is read from the configuration at the first use only; after that
    // m_opcoesSeta is the working copy, and it is written back on each acceptance. The text style
    // lives only in m_opcoesTexto here.
    if (seta && !m_opcoesSetaLidas) {
        m_opcoesSeta = configuracaoGlobal()->lerEstiloSeta();
        m_opcoesSetaLidas = true;
    }
    CfrmTextoCarimbo d(this);
    d.configurarModo(seta);
    d.setWindowTitle(seta ? textoIdioma(QStringLiteral("Ferramenta de seta"), QStringLiteral("Arrow tool"))
                          : textoIdioma(QStringLiteral("Ferramenta de texto"), QStringLiteral("Text tool")));
    d.setTexto(QString());
    if (seta) {
        d.setEspessuraSeta(m_opcoesSeta.espessura);
        // The stored size is a float but the dialog gets a whole number: 10.5 goes in as 11, and
        // accepting stores what the dialog holds.
        d.setTamanhoFonte(qRound(m_opcoesSeta.tamanhoFonte));
        d.setNegrito(m_opcoesSeta.negrito);
        d.setItalico(m_opcoesSeta.italico);
        d.setSombra(m_opcoesSeta.sombra);
        d.setFonte(m_opcoesSeta.fonte);
        // The stored colour carries no alpha. fromRgb ignores that byte and gives an opaque
        // colour, so 0x00FF0000 comes back as solid red.
        d.setCor(QColor::fromRgb(static_cast<QRgb>(m_opcoesSeta.cor)));
    } else {
        d.setTamanhoFonte(m_opcoesTexto.tamanhoFonte);
        d.setNegrito(m_opcoesTexto.negrito);
        d.setItalico(m_opcoesTexto.italico);
        d.setSombra(m_opcoesTexto.sombra);
        d.setFonte(m_opcoesTexto.fonte);
        d.setCor(QColor::fromRgb(static_cast<QRgb>(m_opcoesTexto.cor)));
    }
    // Cancelling returns before any stored option, the configuration or the current tool is
    // touched.
    if (executarDialogo(&d) != QDialog::Accepted) return false;
    // rgb() has alpha in its top byte. The mask drops it, so opaque red 0xFFFF0000 is kept as
    // 0x00FF0000, which fits a non-negative int.
    const int cor = static_cast<int>(d.cor().rgb() & 0xFFFFFFu);
    if (seta) {
        m_opcoesSeta.espessura = d.espessuraSeta();
        m_opcoesSeta.cor = cor;
        m_opcoesSeta.tamanhoFonte = static_cast<float>(d.tamanhoFonte());
        m_opcoesSeta.negrito = d.negrito();
        m_opcoesSeta.italico = d.italico();
        m_opcoesSeta.sombra = d.sombra();
        m_opcoesSeta.fonte = d.fonte();
        configuracaoGlobal()->gravarEstiloSeta(m_opcoesSeta);
        // New arrows of the slice views take the chosen style.
        if (cortes->editorDesenhos)
            cortes->editorDesenhos->setEstiloSeta(m_opcoesSeta.espessura, cor, m_opcoesSeta.tamanhoFonte,
                                                  m_opcoesSeta.negrito, m_opcoesSeta.italico, m_opcoesSeta.sombra,
                                                  m_opcoesSeta.fonte);
        cortes->setFerramenta(kFerramentaSeta);
        // The label is handed over after the tool is set, so nothing done during the switch can
        // clear it. It is trimmed and may be empty: an arrow needs no text.
        if (cortes->editorDesenhos) cortes->editorDesenhos->textoPendente = d.texto().trimmed();
        return true;
    }
    // The values are matched by position. Swapping two of the three flags would still compile and
    // quietly mix up the styles.
    m_opcoesTexto = {d.tamanhoFonte(), d.negrito(), d.italico(), d.sombra(), cor, d.fonte()};
    if (cortes->editorDesenhos)
        cortes->editorDesenhos->setEstiloTexto(static_cast<float>(m_opcoesTexto.tamanhoFonte), m_opcoesTexto.negrito,
                                               m_opcoesTexto.italico, m_opcoesTexto.sombra, cor, m_opcoesTexto.fonte);
    // An empty text keeps the new style but leaves the tool as it was. The text is not trimmed, so
    // one made only of spaces does select the tool.
    if (!d.texto().isEmpty()) {
        cortes->setFerramenta(kFerramentaTexto);
        if (cortes->editorDesenhos) cortes->editorDesenhos->textoPendente = d.texto();
    }
    return true;
}

// Works only as the slot of the two pin controls: a direct call has no sender, hence an empty
// name, and returns at once.
void QUZ3dView::setPino() {
    CVolumeCTR* estudo = this->estudo();
    const QString nome = sender() ? sender()->objectName() : QString();
    if (nome != QLatin1String("actionPino8x2") && nome != QLatin1String("btnPino8x2")) return;
    // The command alone changes nothing on the panes: the user is told what
    // places the pin, or why nothing can.
    if (!estudo || !estudo->cortes) {
        mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                     textoIdioma(QStringLiteral("Abra um estudo para colocar um pino."),
                                 QStringLiteral("Open a study to place a pin.")));
        return;
    }
    // The tool is set on cortes directly, not through the window's setFerramenta, so the canal's
    // editing has to be ended here too.
    if (m_canal) m_canal->desligarEdicao();
    estudo->cortes->setFerramenta(kFerramentaPino);
    mostrarNaLinhaEstado(this, textoIdioma(QStringLiteral("Pino 8x2: arraste numa vista de corte para colocá-lo."),
                                           QStringLiteral("Pin 8x2: drag on a slice view to place it.")));
}

// Common way back to navigation, used when a tool's dialog is cancelled. Modes that run beside the
// tool, dragging and cropping, are ended first, and the navigation command comes last.
void QUZ3dView::voltarParaNavegar() {
    if (QWidget* medida = encontrarJanelaPorNome(QStringLiteral("frmSelMedida")); medida && medida->isVisible())
        medida->close();
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) {
        // Without a study the tool bar still shows navigation as the tool.
        marcarBotaoExclusivoSemSinal(ui->btnNavegar, true);
        return;
    }
    // click() is used rather than setChecked so that the button's clicked handlers run as they do
    // for the user.
    if (ui->btnArrastar->isChecked()) ui->btnArrastar->click();
    if (estudo->recorteLigado)
        menuController(estudo->recorteAngulado ? QStringLiteral("btnCortarAngulado") : QStringLiteral("btnCortar"),
                       QString());
    // If angulated navigation is already the tool, this counts as a second press and resets the
    // cuts to their axes.
    setFerramenta(QStringLiteral("btnNavegar"));
}

// Rearranges the panes for a pattern: 1 and 2 use two plain rows, 3 to 5 turn the splitters and
// nest two extra ones, 6 to 8 add the spacer frame, and any other number, such as the guide flow's
// 0, takes the default. The study remembers the number; without a study the panes are still
// arranged.
void QUZ3dView::setDisposicao(int padraoJanela) {
    if (CVolumeCTR* estudo = this->estudo()) estudo->disposicao = padraoJanela;
    QSplitter* vistas = m_splitterVertical;
    QSplitter* sup = m_splitterSuperior;
    QSplitter* inf = m_splitterInferior;
    QSplitter* a = m_splitterExtra1;
    QSplitter* b = m_splitterExtra2;
    a->hide();
    b->hide();
    // The groups and the spacer leave the rows of the pattern before:
    // each pattern's rows then hold its own containers only.
    if (QLayout* janelas = ui->widJanelasVtk->layout(); janelas && m_splitterPrincipal->parentWidget())
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(m_frameVertical)})
            janelas->addWidget(w);
    // Patterns 3 to 5 swap these orientations, so they are put back first; otherwise pattern 1
    // chosen after 3 would keep the turned splitters.
    vistas->setOrientation(Qt::Vertical);
    inf->setOrientation(Qt::Horizontal);
    // Every pattern places the same eight containers once each. One left out of a new pattern
    // would stay wherever the previous pattern had put it.
    switch (padraoJanela) {
        case 1:
            acrescentar(sup, {ui->widPan, ui->widAxi, ui->wid3d, ui->widAxi2});
            acrescentar(inf, {ui->widCortes, ui->widCoro, ui->widSagi, ui->widCoro2});
            break;
        case 2:
            acrescentar(sup, {ui->widCortes, ui->widCoro, ui->widSagi, ui->widAxi2});
            acrescentar(inf, {ui->widPan, ui->widAxi, ui->wid3d, ui->widCoro2});
            break;
        case 3:
        case 4:
        case 5:
            vistas->setOrientation(Qt::Horizontal);
            inf->setOrientation(Qt::Vertical);
            if (padraoJanela == 5)
                acrescentar(sup, {ui->widSagi, ui->widCoro});
            else
                acrescentar(sup, {ui->widSagi});
            // With inf now vertical, a stands above b; in patterns 6 to 8 inf stays horizontal and
            // they stand side by side.
            acrescentar(inf, {a, b});
            if (padraoJanela == 3) {
                acrescentar(a, {ui->wid3d, ui->widPan, ui->widAxi2});
                acrescentar(b, {ui->widAxi, ui->widCortes, ui->widCoro, ui->widCoro2});
            } else {
                acrescentar(a, {ui->widAxi, ui->widPan, ui->widAxi2, ui->widCortes, ui->widCoro2});
                if (padraoJanela == 4)
                    acrescentar(b, {ui->widCoro, ui->wid3d});
                else
                    acrescentar(b, {ui->wid3d});
            }
            break;
        case 6:
        case 7:
        case 8: {
            // The chosen main view joins the 3D pane in sup and the other two go to b. Pattern 7,
            // for example, puts the coronal view in sup and the axial and sagittal ones in b.
            QWidget* terceiro = padraoJanela == 6 ? ui->widSagi : padraoJanela == 7 ? ui->widCoro : ui->widAxi;
            acrescentar(sup, {ui->wid3d, ui->widCoro2, terceiro});
            acrescentar(inf, {a, b});
            acrescentar(a, {ui->widPan, ui->widAxi2});
            if (padraoJanela == 6) acrescentar(b, {m_frameVertical, ui->widAxi, ui->widCoro, ui->widCortes});
            if (padraoJanela == 7) acrescentar(b, {m_frameVertical, ui->widAxi, ui->widSagi, ui->widCortes});
            if (padraoJanela == 8) acrescentar(b, {m_frameVertical, ui->widCoro, ui->widSagi, ui->widCortes});
            break;
        }
        default:
            acrescentar(sup, {ui->widPan, ui->wid3d, ui->widCoro2, ui->widAxi, ui->widAxi2});
            acrescentar(inf, {ui->widCortes, ui->widSagi, ui->widCoro});
            break;
    }
    if (padraoJanela >= 3 && padraoJanela <= 8) {
        a->show();
        b->show();
    }
    if (padraoJanela >= 6 && padraoJanela <= 8) {
        // Splitter sizes act as proportions: with about 900 pixels to share, a gets 600 and b 300.
        // The four values for b match its spacer, two views and widCortes.
        inf->setSizes({200, 100});
        sup->setSizes({100, 100, 100});
        b->setSizes({100, 100, 100, 100});
        for (QWidget* w : {ui->wid3d, ui->widCoro, ui->widSagi}) w->show();
        // Only these patterns change pane visibility here; the others leave hidden panes hidden.
        ui->widPan->hide();
        ui->widCortes->hide();
        m_frameVertical->show();
    } else {
        m_frameVertical->hide();
        // Patterns 1 to 5 keep the current sizes. The default evens them out with five values,
        // enough for the five panes in sup; splitters with fewer panes ignore the rest.
        if (padraoJanela < 1 || padraoJanela > 5) {
            const QList<int> cinco{100, 100, 100, 100, 100};
            for (QSplitter* s : {sup, inf, a, b}) s->setSizes(cinco);
        }
    }
}

// Puts one view's container back in its row, at the front or at the end as the table says. The
// sagittal view, for example, goes to the front of the lower row. A side not in the table moves
// nothing, but the lower row still gets its stretch factor.
void QUZ3dView::setContainer(int lado) {
    struct Destino {
        int lado;
        QWidget* container;
        QSplitter* linha;
        bool frente;
    };
    const Destino destinos[] = {
        {kLado3d, ui->wid3d, m_splitterSuperior, true},          {kLadoPan, ui->widPan, m_splitterSuperior, true},
        {kLadoAxial, ui->widAxi, m_splitterSuperior, false},     {kLadoAxial2, ui->widAxi2, m_splitterSuperior, false},
        {kLadoSagital, ui->widSagi, m_splitterInferior, true},   {kLadoCoronal, ui->widCoro, m_splitterInferior, false},
        {kLadoCortes, ui->widCortes, m_splitterInferior, false},
    };
    if (lado == kLadoAxial3) return;
    QSplitter* linha = m_splitterInferior;
    for (const Destino& d : destinos) {
        if (d.lado != lado) continue;
        linha = d.linha;
        if (d.frente)
            linha->insertWidget(0, d.container);
        else
            linha->addWidget(d.container);
    }
    // Index 1 is whatever pane stands second after the move, not necessarily the one just placed.
    linha->setStretchFactor(1, 1);
}

// The window itself is the event filter of the three main slice views while the magnifier is on.
// Switching off removes the filters and hides the popup, which is kept for the next time. Sides
// without a VTK window are skipped, so a view created later is not watched until this is called
// again with true.
void QUZ3dView::toggleLupa(bool enabled) {
    m_lupaLigada = enabled;
    QList<QWidget*> vistas;
    for (int lado : {kLadoCoronal, kLadoSagital, kLadoAxial})
        if (CFormBuilder* b = builderDoLado(lado); b && b->janelaVTK()) vistas << b->janelaVTK();
    if (!enabled) {
        for (QWidget* v : vistas) v->removeEventFilter(this);
        if (m_popupLupa) m_popupLupa->hide();
        m_vistaLupa = nullptr;
        return;
    }
    if (!m_popupLupa) {
        // The popup must let input through and never take focus; otherwise, lying under the
        // cursor, it would take the mouse moves from the view being magnified.
        m_popupLupa = new QWidget(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                            Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
        m_popupLupa->setObjectName(QStringLiteral("popupLupa"));
        m_popupLupa->setAttribute(Qt::WA_ShowWithoutActivating);
        m_popupLupa->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_popupLupa->setFocusPolicy(Qt::NoFocus);
        m_popupLupa->setFixedSize(220, 220);
        m_popupLupa->setStyleSheet(
            QStringLiteral("background-color: rgb(0, 0, 0); border: 1px solid rgb(200, 200, 200);"));
        auto* layout = new QVBoxLayout(m_popupLupa);
        // The one-pixel margins leave the border visible, giving the label 218 of the 220 pixels.
        // The label clears its own border because the popup's style sheet also applies to its
        // children.
        layout->setContentsMargins(1, 1, 1, 1);
        m_labelLupa = new QLabel(m_popupLupa);
        m_labelLupa->setAlignment(Qt::AlignCenter);
        m_labelLupa->setStyleSheet(QStringLiteral("border: 0px;"));
        layout->addWidget(m_labelLupa);
    }
    for (QWidget* v : vistas) {
        // Without tracking, Qt reports mouse moves only while a button is held.
        v->setMouseTracking(true);
        // Installing the same filter again does not make it run twice, so repeated enabling is
        // harmless.
        v->installEventFilter(this);
    }
}

// Selects the last size of a main slice view's combo box, index 4 of five entries. Other sides and
// missing or empty boxes are left alone.
void QUZ3dView::updateCmbTamanho(int lado) {
    if (!ladoCortePrincipal(lado)) return;
    CFormBuilder* b = builderDoLado(lado);
    if (!b || !b->cmbTamanhos || b->cmbTamanhos->count() == 0) return;
    // The previous blocking state is kept and restored, so a caller that had already blocked the
    // signals does not find them released. Blocking stops the index change from being handled as a
    // user's choice.
    const bool bloqueado = b->cmbTamanhos->blockSignals(true);
    b->cmbTamanhos->setCurrentIndex(b->cmbTamanhos->count() - 1);
    b->cmbTamanhos->blockSignals(bloqueado);
}
