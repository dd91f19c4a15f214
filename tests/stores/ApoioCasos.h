#pragma once
// Helpers of the case-file tests.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

/// `xmllint --noout` accepts the file.
inline bool xmllintAceita(const QString& caminho, QString* saida = nullptr) {
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), caminho});
    if (!p.waitForFinished(30000)) return false;
    if (saida) *saida = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

/// A list of owned pointers, freed with the list.
template <class T>
struct ListaDona : QList<T*> {
    ListaDona() = default;
    ListaDona(const ListaDona&) = delete;
    ListaDona& operator=(const ListaDona&) = delete;
    ~ListaDona() { qDeleteAll(*this); }
};

inline QString dadosTeste(const QString& relativo) { return QStringLiteral(OZRA_TEST_DATA_DIR "/") + relativo; }
