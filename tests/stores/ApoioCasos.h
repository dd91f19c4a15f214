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

inline QString dadosTeste(const QString& relativo) {
    return QStringLiteral(OZRA_TEST_DATA_DIR "/") + relativo;
}

#include "app/CConfiguracaoGlobal.h"
#include "app/ListasPontos.h"
#include "stores/CBuildPST.h"
#include "stores/ConfigImagem2d.h"
#include "stores/RegistroCaso.h"
#include "support/estudo/EstudoFalso.h"

#include <QDir>

/// An open study for the duration of a test: the study with its case
/// record, point lists, data store and 2D settings, published as the
/// settings object's current study, its case folder under HOME. `Estudo` is
/// the records' fake (EstudoTeste) or the study controller (the tests of the
/// study's library); publicarEstudoTeste(Estudo*) publishes it.
template <class Estudo>
struct EstudoTesteDe {
    Estudo estudo;
    RegistroCaso caso;
    ListasPontos pontos;
    CBuildPST dados;
    ConfigImagem2d config;

    explicit EstudoTesteDe(const QString& nomePasta = QStringLiteral("estudo_imagens")) {
        iniciarRegistroListas(&pontos);
        estudo.pastaEstudo = QDir::home().filePath(QStringLiteral("estudo"));
        estudo.pastaCaso = QDir::home().filePath(nomePasta);
        QDir().mkpath(estudo.pastaCaso);
        estudo.caso = &caso;
        estudo.pontos = &pontos;
        estudo.dados = &dados;
        estudo.configImagem2d = &config;
        publicarEstudoTeste(&estudo);
    }
    ~EstudoTesteDe() {
        configuracaoGlobal()->volumeAtual = nullptr;
        qDeleteAll(pontos.lista1);
        qDeleteAll(pontos.lista2);
    }
    EstudoTesteDe(const EstudoTesteDe&) = delete;
    EstudoTesteDe& operator=(const EstudoTesteDe&) = delete;

    QString arquivo(const QString& nome) const { return QDir(estudo.pastaCaso).filePath(nome); }
};

using EstudoTeste = EstudoTesteDe<EstudoFalso>;
