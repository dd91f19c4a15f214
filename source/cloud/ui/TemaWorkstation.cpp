/*
 * Holds the style sheets as plain strings and builds the small widgets that wear them. The makers
 * set a style on the widget itself, so it replaces any sheet that widget had. Widgets are owned by
 * the parent passed in, while the layout of a captioned field is returned without an owner. Styles
 * for frames select by object name, which keeps them off child widgets.
 */
#include "cloud/ui/TemaWorkstation.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tema_nuvem {

// The header's extern declarations give these constants external linkage; a namespace-scope const
// would otherwise be private to this source. They are read through QLatin1String, so their text
// must stay within Latin-1.
const char* const kEstiloRotulo =
    "QLabel { color: rgba(255, 255, 255, 190); background: transparent; border: none; font: 700 8pt \"Segoe UI\";}";
const char* const kEstiloEntradaLogin =
    "QComboBox, QLineEdit { color: white; background: rgba(0, 0, 0, 60); border: 1px solid rgba(255, 255, 255, 38); "
    "border-radius: 4px; padding: 4px 8px; min-height: 22px; font: 9pt \"Segoe UI\"; outline: none;}"
    "QComboBox:focus, QLineEdit:focus { border: 2px solid #17A0CC;}";
const char* const kEstiloEntradaDialogo =
    "QComboBox, QLineEdit { color: #d8e8f6; background: #4D4D4D; border: 1px solid #1E1E1E; border-radius: 3px; "
    "padding: 4px 8px; min-height: 22px; font: 9pt \"Segoe UI\"; outline: none;}"
    "QComboBox:focus, QLineEdit:focus { border: 2px solid #17A0CC;}";
const char* const kEstiloErroLogin =
    "QLabel { background: rgba(200,38,44,38); border: 1px solid rgba(200,38,44,128); color: #ff9fa2; font: 9pt "
    "\"Segoe UI\"; padding: 7px 10px; border-radius: 4px; }";
const char* const kEstiloBotaoPrimario =
    "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1FB5E5, stop:1 #1188AD); "
    "border: 1px solid #0B6D8C; border-radius: 4px; color: #06212E; font: bold 9pt \"Segoe UI\"; padding: 4px 14px; "
    "outline: none; }QPushButton:hover { border-color: #7FD4EE; }"
    "QPushButton:disabled { background: #4a4a4a; border-color: #4a4a4a; color: #8B95A0; }";
// The resting border has the background's own colour, so hovering only recolours it and the button
// keeps its size.
const char* const kEstiloBotaoSecundario =
    "QPushButton { background: #4E4E4E; border: 1px solid #4E4E4E; border-radius: 4px; color: #B1B1B1; "
    "font: 9pt \"Segoe UI\"; padding: 4px 14px; outline: none; }QPushButton:hover { border-color: #1FB5E5; }"
    "QPushButton:disabled { color: #6B7480; }";
const char* const kEstiloLink =
    "QPushButton { color: #7FD4EE; background: transparent; border: none; font: 8pt \"Segoe UI\"; }"
    "QPushButton:hover { color: #B7E9F7; text-decoration: underline; }";

const char* const kEstiloMenuEscuro =
    "QMenu { background: #232323; border: 1px solid #1E1E1E; color: #E6E6E6; font: 9pt \"Segoe UI\"; }"
    "QMenu::item { padding: 6px 24px 6px 12px; border-radius: 3px; }"
    "QMenu::item:selected { background: #1FB5E5; color: #06212E; }"
    "QMenu::item:disabled { color: #5a5a5a; }";

}  // namespace tema_nuvem

QPushButton* criarBotao(const QString& texto, QWidget* pai, bool primario) {
    auto* b = new QPushButton(texto, pai);
    b->setMinimumHeight(28);
    b->setCursor(Qt::ArrowCursor);
    b->setStyleSheet(QLatin1String(primario ? tema_nuvem::kEstiloBotaoPrimario : tema_nuvem::kEstiloBotaoSecundario));
    return b;
}

// The caller must add the returned layout to a widget or another layout. A null field gives the
// caption alone.
QVBoxLayout* criarCampoRotulado(const QString& rotulo, QWidget* campo, QWidget* pai) {
    auto* l = new QVBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(3);
    auto* r = new QLabel(rotulo.toUpper(), pai);
    r->setStyleSheet(QLatin1String(tema_nuvem::kEstiloRotulo));
    l->addWidget(r);
    if (campo) {
        // The new layout has no parent widget yet, so addWidget cannot adopt the field; it is
        // given its parent here.
        campo->setParent(pai);
        campo->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaLogin));
        campo->setMinimumWidth(150);
        l->addWidget(campo);
    }
    return l;
}

QLabel* criarFundoTela(QWidget* tela) {
    auto* fundo = new QLabel(tela);
    fundo->setAttribute(Qt::WA_TransparentForMouseEvents);
    fundo->setScaledContents(true);
    // The bundle has no background picture: the theme's dark blue.
    fundo->setStyleSheet(
        QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 "
                       "#0e1a22, stop:0.6 #16303d, stop:1 #0b1218); }"));
    // Sized once, to the screen's rectangle at this moment; later resizes must be followed by the
    // caller.
    fundo->setGeometry(tela->rect());
    // Puts it beneath the children that exist now; those created later are stacked above it
    // anyway.
    fundo->lower();
    return fundo;
}

// The name becomes part of the selector, so it must be a valid style sheet identifier: "b1" gives
// "QFrame#b1 { ... }".
QFrame* criarBolhaChat(const QString& nome, bool minha, QWidget* coluna) {
    auto* bolha = new QFrame(coluna);
    bolha->setObjectName(nome);
    bolha->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 14px; }")
                             .arg(nome, minha ? QStringLiteral("#1188AD") : QStringLiteral("#2e2e2e")));
    return bolha;
}
