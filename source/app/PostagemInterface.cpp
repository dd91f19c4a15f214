#include "app/PostagemInterface.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace ozra::volume {

namespace {
Postagem& postagemAtual() {
    static Postagem p;
    return p;
}
}  // namespace

Postagem definirPostagemInterface(Postagem postagem) {
    return std::exchange(postagemAtual(), std::move(postagem));
}

void postarNaInterface(std::function<void()> chamada) {
    if (postagemAtual()) {
        postagemAtual()(std::move(chamada));
        return;
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(chamada), Qt::QueuedConnection);
}

}  // namespace ozra::volume
