#include "mainwindow/IEventListener.h"

#include "app/Log.h"

IEventListener::~IEventListener() = default;

void IEventListener::addLog(const QString& texto, int) {
    gravarLog(texto);
}

void IEventListener::atorAdicionado(CAtor*) {}

void IEventListener::atualizaCameraSolumbra() {}

void IEventListener::addGaleria(const QString&) {}

bool IEventListener::isPanVisible() {
    return false;
}
