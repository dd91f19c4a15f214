#pragma once
// A stand-in for the work-order form behind the cloud workstation, for the
// workstation's own tests: the controls the workstation borrows, by their
// object names, and a clinic list that really asks the cloud (the same
// request and rule as the form: a reply that is not a JSON array fails).
// The program installs the real form; this one keeps the workstation's
// tests below it.

#include "cloud/ui/RetaguardaNuvem.h"
#include "cloud/ui/TemposNuvem.h"
#include "platform/JsonExterno.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

namespace ozra::teste {

struct ContagemRetaguarda {
    int selecoes = 0;
    int salvos = 0;
    QList<int> entradas;
};

inline FabricaRetaguardaNuvem fabricaRetaguardaFalsa(std::shared_ptr<ContagemRetaguarda> contagem, int colunas = 11) {
    return [contagem, colunas](QWidget* pai, QWidget*) {
        auto* f = new QWidget(pai);
        f->setObjectName(QStringLiteral("frmProcessosFalso"));
        for (const char* n : {"txtApp", "txtUsuario", "txtSenha", "txtNomePac"})
            (new QLineEdit(f))->setObjectName(QLatin1String(n));
        f->findChild<QLineEdit*>(QStringLiteral("txtSenha"))->setEchoMode(QLineEdit::Password);
        for (const char* n : {"cmbClinica", "cmbProcessos", "cmbSituacao"})
            (new QComboBox(f))->setObjectName(QLatin1String(n));
        auto* grade = new QTableWidget(0, colunas, f);
        grade->setObjectName(QStringLiteral("grdProcessos"));
        for (const char* n : {"btnPageUp", "btnPageDown"}) (new QPushButton(f))->setObjectName(QLatin1String(n));
        auto erro = std::make_shared<QString>();
        RetaguardaNuvem r;
        r.formulario = f;
        // The workstation moves the controls into its own screens: held as
        // the form holds its members, not looked up under the form.
        QPointer<QLineEdit> usuario = f->findChild<QLineEdit*>(QStringLiteral("txtUsuario"));
        QPointer<QLineEdit> senha = f->findChild<QLineEdit*>(QStringLiteral("txtSenha"));
        QPointer<QComboBox> clinica = f->findChild<QComboBox*>(QStringLiteral("cmbClinica"));
        r.carregarClinicasNuvem = [usuario, senha, clinica, erro] {
            erro->clear();
            if (!usuario || !senha || !clinica) return;
            clinica->clear();
            QString resposta;
            const QJsonObject corpo{{"email", usuario->text()}, {"senha", senha->text()}};
            if (!postJsonNuvem(urlBaseNuvem() + QStringLiteral("/api/v1/Clinica/PostListaAcesso"), QJsonDocument(corpo),
                               &resposta, erro.get(), temposNuvem().requisicaoMs))
                return;
            const QJsonDocument d = ozra::plataforma::lerJson(resposta.toUtf8());
            if (!d.isArray()) {
                *erro = QStringLiteral("lista de clinicas invalida");
                return;
            }
            if (!clinica) return;
            clinica->addItem(QStringLiteral("Todos"));
            for (const QJsonValue& v : d.array())
                clinica->addItem(v.toObject().value(QStringLiteral("Nome")).toString());
        };
        r.ultimoErro = [erro] { return *erro; };
        r.selecionarClinica = [contagem](int n) {
            ++contagem->selecoes;
            contagem->entradas << n;
        };
        r.salvarUsuario = [contagem] { ++contagem->salvos; };
        return r;
    };
}

}  // namespace ozra::teste
