#pragma once
// A start of the program for the settings tests: a QCoreApplication with a
// chosen argument list (the settings read the command line from it) and the
// settings object as a start makes it (read from the environment then: the
// system's language). A program run whole may hold an application made by
// an earlier test: it goes first, since a process has one application at a
// time, and the next test that needs one makes it again
// (ozra::teste::aplicacao()).

#include "support/ConfiguracaoTeste.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include <string>
#include <vector>

class AplicacaoCore {
public:
    explicit AplicacaoCore(const QStringList& argumentos) {
        if (QCoreApplication* anterior = QCoreApplication::instance()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete anterior;
        }
        m_textos.push_back("ozra-teste");
        for (const QString& a : argumentos) m_textos.push_back(a.toStdString());
        for (auto& t : m_textos) m_argv.push_back(t.data());
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(m_textos.size());
        m_app = new QCoreApplication(m_argc, m_argv.data());
        ozra::teste::configuracaoComoNoInicio();
    }
    ~AplicacaoCore() {
        if (m_app) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_app.data();
    }
    AplicacaoCore(const AplicacaoCore&) = delete;
    AplicacaoCore& operator=(const AplicacaoCore&) = delete;

private:
    std::vector<std::string> m_textos;
    std::vector<char*> m_argv;
    int m_argc = 0;
    QPointer<QCoreApplication> m_app;
};
