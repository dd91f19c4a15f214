#pragma once
// The update road against the test server: the version service, the
// updater files, the new program file and the runtime package's manifest
// answered on 127.0.0.1; a temporary program folder standing in for the
// executable's; the process seam and the request to quit recorded; the
// certificates of ChavesTeste.

#include "app/CConfiguracaoGlobal.h"
#include "app/IdentificacaoInstalacao.h"
#include "app/ProcessoExterno.h"
#include "support/AssinaturaTeste.h"
#include "support/ServicoDadosFalso.h"
#include "web/Atualizacao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QMap>
#include <QTemporaryDir>

namespace ozra::teste {

class AtualizacaoFalsa {
public:
    ServicoDadosFalso servico;
    QTemporaryDir raiz;
    ChavesTeste chaves{raiz.filePath(QStringLiteral("chaves"))};
    QList<PedidoProcesso> iniciados;
    QList<int> saidas;

    AtualizacaoFalsa() {
        QDir().mkpath(pasta());
        QFile f(programa());
        if (f.open(QIODevice::WriteOnly)) f.write("#!/bin/sh\necho velho\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        m_ambiente = instalarAmbienteAtualizacao({[this] { return programa(); }, [this](int c) { saidas << c; }, {}});
        m_executor = instalarExecutorProcesso([this](const PedidoProcesso& p) {
            iniciados << p;
            ResultadoProcesso r;
            r.iniciado = true;
            return r;
        });
        servico.manifesto("<arqs/>");
    }
    ~AtualizacaoFalsa() {
        instalarAmbienteAtualizacao(m_ambiente);
        instalarExecutorProcesso(m_executor);
    }
    AtualizacaoFalsa(const AtualizacaoFalsa&) = delete;
    AtualizacaoFalsa& operator=(const AtualizacaoFalsa&) = delete;

    QString pasta() const { return raiz.filePath(QStringLiteral("bin")); }
    QString programa() const { return QDir(pasta()).filePath(QStringLiteral("ozradx")); }

    /// Every service here; `certificado` the authority's, or none.
    void configurar(CConfiguracaoGlobal* c, bool comCertificado) const {
        servico.configurar(c);
        c->gravarValor(QStringLiteral("EnderecoServicoVersao"), servico.servidor.base(), false);
        c->gravarValor(QStringLiteral("CertificadoAtualizacao"), comCertificado ? chaves.autoridade() : QString(),
                       false);
    }

    QByteArray caminhoVersao() const {
        return "/cli/api/mobile/clientes/VerificaAtualizacao/" + identificadorInstalacao().toUtf8() + "/" +
               QByteArray::number(kCodigoProduto) + "/1";
    }
    void versao(const RespostaRoteiro& r) { servico.servidor.roteiro(caminhoVersao(), r); }

    /// The core updater's two files as the download service gives them.
    void atualizador(const QByteArray& exe, const QByteArray& dll) {
        servico.servidor.roteiro("/install/diversos/QUZCoreUpdate.exe.deploy", RespostaRoteiro::texto(200, exe));
        servico.servidor.roteiro("/install/diversos/QUZFxUpdate.dll.deploy", RespostaRoteiro::texto(200, dll));
    }
    void novoPrograma(const RespostaRoteiro& r) { servico.servidor.roteiro("/install/getupdate.aspx", r); }

    /// A stub updater: a script that ends in "exit 0".
    static QByteArray stub() { return QByteArrayLiteral("#!/bin/sh\necho atualizando\nexit 0\n"); }

    /// Every entry under the program folder with a digest of its bytes and
    /// its permissions: two equal pictures mean nothing changed.
    QMap<QString, QByteArray> retrato() const {
        QMap<QString, QByteArray> r;
        QDirIterator it(pasta(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString c = it.next();
            QFile f(c);
            QByteArray d = QByteArray::number(int(f.permissions()));
            if (f.open(QIODevice::ReadOnly)) d += QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
            r.insert(QDir(pasta()).relativeFilePath(c), d);
        }
        return r;
    }

private:
    AmbienteAtualizacao m_ambiente;
    ExecutorProcesso m_executor;
};

}  // namespace ozra::teste
