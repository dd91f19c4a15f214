#pragma once
// A QCoreApplication with a chosen argument list, for the settings tests
// (each test runs in its own process, so each gets a fresh settings object).

#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class AplicacaoCore {
public:
    explicit AplicacaoCore(const QStringList& argumentos) {
        m_textos.push_back("ozra-teste");
        for (const QString& a : argumentos) m_textos.push_back(a.toStdString());
        for (auto& t : m_textos) m_argv.push_back(t.data());
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(m_textos.size());
        m_app = std::make_unique<QCoreApplication>(m_argc, m_argv.data());
    }

private:
    std::vector<std::string> m_textos;
    std::vector<char*> m_argv;
    int m_argc = 0;
    std::unique_ptr<QCoreApplication> m_app;
};
