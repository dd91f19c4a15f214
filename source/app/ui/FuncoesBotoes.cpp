/*
 * Changes button state and looks in place, and draws the icons those buttons use. The accordion
 * styling takes its open arrow from the rotated icon built here, and both cloud icons come from
 * one drawing routine. The icon functions paint pixmaps, so they need a running QGuiApplication.
 */
#include "app/ui/FuncoesBotoes.h"

#include "app/CConfiguracaoGlobal.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTransform>

void marcarBotaoExclusivoSemSinal(QAbstractButton* botao, bool marcado) {
    if (!botao) return;
    // Only this button is silenced. The earlier blocking state is kept and restored at the end, so
    // a caller that had already blocked the signals still finds them blocked.
    const bool bloqueado = botao->blockSignals(true);
    if (marcado || !botao->autoExclusive() || !botao->isChecked()) {
        botao->setChecked(marcado);
    } else {
        // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so
        // exclusivity is lifted just for the change.
        botao->setAutoExclusive(false);
        botao->setChecked(false);
        botao->setAutoExclusive(true);
    }
    botao->blockSignals(bloqueado);
}

void mostrarFilhosPorNome(QWidget* pai, const QString& nome, bool visivel) {
    if (!pai) return;
    for (QWidget* w : pai->findChildren<QWidget*>(nome, Qt::FindDirectChildrenOnly)) w->setVisible(visivel);
}

void aplicarEstiloAcordeao(QPushButton* botao, bool aberto) {
    // With the setting off, the button is left exactly as it was, including any style from an
    // earlier call.
    if (!botao || configuracaoGlobal()->valor(QStringLiteral("RecursosNovos")) != QLatin1String("S")) return;
    botao->setCursor(Qt::PointingHandCursor);
    botao->setProperty("accordionHeader", true);
    botao->setStyleSheet(QStringLiteral(
        "QPushButton[accordionHeader=\"true\"] { min-height: 22px; padding: 4px 10px; text-align: left; "
        "color: #e8edf2; font-weight: 600; background-color: #30353a; border: 1px solid #50565c; "
        "border-left: 3px solid #3f8fca; border-radius: 3px; }\n"
        "QPushButton[accordionHeader=\"true\"]:hover { background-color: #39434b; border-color: #6a747d; "
        "border-left-color: #62b4ef; }\n"
        "QPushButton[accordionHeader=\"true\"]:pressed { background-color: #26323b; }\n"
        "QPushButton[accordionHeader=\"true\"][accordionOpen=\"true\"] { background-color: #344b5d; "
        "border-left-color: #79c7ff; }"));
    // Selects the last rule of the style sheet. It changes after the sheet is set, which is why
    // the button is polished again below.
    botao->setProperty("accordionOpen", aberto);
    botao->setIcon(aberto ? iconeSetaAcordeaoAberto(botao->style())
                          : botao->style()->standardIcon(QStyle::SP_MediaPlay));
    botao->setIconSize(QSize(12, 12));
    // A dynamic property takes effect in the style sheet only after a re-polish.
    botao->style()->unpolish(botao);
    botao->style()->polish(botao);
    botao->update();
}

QIcon iconeSetaAcordeaoAberto(const QStyle* estilo) {
    if (!estilo) return QIcon();
    const QIcon base = estilo->standardIcon(QStyle::SP_MediaPlay);
    QList<QSize> tamanhos = base.availableSizes(QIcon::Normal, QIcon::Off);
    if (tamanhos.isEmpty()) tamanhos = {QSize(12, 12), QSize(24, 24), QSize(48, 48)};
    QIcon r;
    QTransform giro;
    // The y axis points down, so a positive quarter turn is clockwise and takes the arrow from
    // right to down. A pixmap of 24 x 12 would come out as 12 x 24.
    giro.rotate(90);
    for (const QSize& t : tamanhos)
        r.addPixmap(base.pixmap(t, QIcon::Normal, QIcon::Off).transformed(giro, Qt::SmoothTransformation),
                    QIcon::Normal, QIcon::Off);
    return r;
}

namespace {
QPainterPath formaNuvem() {
    // The shapes overlap: with the winding rule they make one solid cloud
    // instead of cancelling each other where they cross.
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    p.addEllipse(2, 11, 10, 10);
    p.addEllipse(8, 7, 12, 12);
    p.addEllipse(16, 11, 8, 8);
    p.addRoundedRect(4, 15, 18, 7, 3, 3);
    return p;
}

QPixmap nuvem(bool comSeta) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x5a, 0x5a, 0x5a));
    g.drawPath(formaNuvem());
    if (comSeta) {
        QPainterPath haste;
        // The shaft's top at y = 10 reaches half a unit into the head, whose base is at 10.5.
        // Uniting the two gives a single outline without a seam between them.
        haste.addPolygon(QPolygonF({{10.5, 16.5}, {13.5, 16.5}, {13.5, 10}, {10.5, 10}}));
        haste.closeSubpath();
        QPainterPath ponta;
        ponta.addPolygon(QPolygonF({{8, 10.5}, {16, 10.5}, {12, 5.5}}));
        ponta.closeSubpath();
        g.setBrush(QColor(0x1F, 0xB5, 0xE5));
        g.drawPath(haste.united(ponta).simplified());
    }
    return pm;
}
}  // namespace

QIcon criarIconeNuvem() {
    return QIcon(nuvem(false));
}

QIcon criarIconeEnviarNuvem() {
    return QIcon(nuvem(true));
}
