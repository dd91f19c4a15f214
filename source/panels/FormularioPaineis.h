#pragma once
// What the panels' forms built in code share: named widgets and the raised
// styled frames their sections sit in.

#include <QFrame>
#include <QLabel>
#include <QString>

#include <utility>

namespace ozra::paineis {

/// A widget of kind W named `nome`, child of `pai`, made with `args`.
template <class W, class... Args>
W* nomeado(QWidget* pai, const char* nome, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

/// A label named `nome` showing `texto`.
inline QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = nomeado<QLabel>(pai, nome);
    l->setText(texto);
    return l;
}

/// A layout of kind L named `nome` on `dono`, without spacing or margins.
template <class L>
L* layoutSemMargens(QWidget* dono, const char* nome) {
    auto* l = new L(dono);
    l->setObjectName(QLatin1String(nome));
    l->setSpacing(0);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

/// A styled, raised frame.
inline QFrame* moldura(QWidget* pai, const char* nome) {
    auto* f = nomeado<QFrame>(pai, nome);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

}  // namespace ozra::paineis
