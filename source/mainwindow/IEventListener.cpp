#include "mainwindow/IEventListener.h"

#include "app/Log.h"

IEventListener::~IEventListener() = default;

void IEventListener::addLog(const QString& texto, int) {
    gravarLog(texto);
}

void IEventListener::atorAdicionado(CAtor*) {}

void IEventListener::atualizaCameraSolumbra() {}

void IEventListener::addGaleria(const QString&) {}

void IEventListener::atualizaSBR() {}

void IEventListener::PontoSelecionado(int, int) {}

void IEventListener::objetoSelecionado(int, int) {}

void IEventListener::menuController(const QString&, const QString&) {}

bool IEventListener::isPanVisible() {
    return false;
}
