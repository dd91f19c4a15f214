#include "mainwindow/IEventListener.h"

#include "app/Log.h"

IEventListener::~IEventListener() = default;

void IEventListener::addLog(const QString& texto, int) {
    gravarLog(texto);
}
