/*
 * Asks the window first and returns true, which stops delivery, if it took the event; otherwise
 * QObject's default lets it through.
 */
#include "mainwindow/ui/CPushToTalkLaudoPorVozFilter.h"

#include "mainwindow/ui/QUZ3dView.h"

CPushToTalkLaudoPorVozFilter::CPushToTalkLaudoPorVozFilter(QUZ3dView* janela) : QObject(janela), m_janela(janela) {}

bool CPushToTalkLaudoPorVozFilter::eventFilter(QObject* alvo, QEvent* e) {
    if (m_janela && m_janela->tratarEventoPushToTalk(e)) return true;
    return QObject::eventFilter(alvo, e);
}
