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
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

namespace ozra::teste {

struct ContagemRetaguarda {
    int selecoes = 0;
    int salvos = 0;
    QList<int> entradas;
    /// The volume-state filter the stand-in reports (-1 none).
    int filtroVolume = -1;
    /// Pages loaded into the grid, in order.
    QList<int> paginasCarregadas;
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
        QPointer<QTableWidget> gradeP = grade;
        // The list body of the real form, for page `n`.
        auto filtro = [usuario, senha](int n) {
            return QJsonObject{{"email", usuario ? usuario->text() : QString()},
                               {"senha", senha ? senha->text() : QString()},
                               {"pagina", n},
                               {"clinica", -1},
                               {"processo", -1},
                               {"tipo", -1},
                               {"nomePaciente", QString()}};
        };
        // One list page of the cloud: its rows, or -1 on failure.
        auto pagina = [filtro](int n, QJsonArray* linhas) {
            QString resposta, falha;
            if (!postJsonNuvem(urlBaseNuvem() + QStringLiteral("/api/v1/Atendimento/PostListaProcesso"),
                               QJsonDocument(filtro(n)), &resposta, &falha, temposNuvem().requisicaoMs))
                return -1;
            const QJsonDocument d = ozra::plataforma::lerJson(resposta.toUtf8());
            if (!d.isArray()) return -1;
            if (linhas) *linhas = d.array();
            return int(d.array().size());
        };
        // Fills the grid with page `n` as the form does, the hidden values
        // under the status-tip role: code (SeqAtend), patient (Id), date
        // (Uid), clinic (IdClinica), the open processes in column 8.
        auto carregar = [gradeP, pagina, contagem](int n) {
            contagem->paginasCarregadas << n;
            QJsonArray linhas;
            if (pagina(n, &linhas) < 0 || !gradeP) return;
            gradeP->setRowCount(0);
            for (const QJsonValue& v : linhas) {
                const QJsonObject o = v.toObject();
                const int r = gradeP->rowCount();
                gradeP->insertRow(r);
                auto celula = [&](int c, const QString& texto, const QVariant& oculto) {
                    auto* item = new QTableWidgetItem(texto);
                    if (oculto.isValid()) item->setData(Qt::StatusTipRole, oculto);
                    gradeP->setItem(r, c, item);
                };
                celula(0, QString::number(o.value("SeqAtend").toInt()), o.value("SeqAtend").toInt());
                celula(1, o.value("Paciente").toString(), o.value("Id").toInt());
                celula(3, o.value("DataAtend").toString().left(10), o.value("Uid").toString());
                celula(6, o.value("NomeClinica").toString(), QString::number(o.value("IdClinica").toInt()));
                QStringList abertos;
                for (const QJsonValue& p : o.value("ControleProcessos").toArray())
                    if (p.toObject().value("Situacao").toString() == QLatin1String("Aberto"))
                        abertos << p.toObject().value("Processo").toString() + " - " +
                                       p.toObject().value("Funcionario").toString().section(' ', 0, 0);
                celula(8, abertos.join(", "), QVariant());
            }
        };
        r.selecionarClinica = [contagem, carregar](int n) {
            ++contagem->selecoes;
            contagem->entradas << n;
            carregar(0);
        };
        r.irParaPagina = carregar;
        r.consultarTotalProcessos = [filtro](qint64* total) {
            QString resposta, falha;
            if (!postJsonNuvem(urlBaseNuvem() + QStringLiteral("/api/v1/Atendimento/PostQtdeListaProcesso"),
                               QJsonDocument(filtro(0)), &resposta, &falha, temposNuvem().requisicaoMs))
                return false;
            const QJsonValue t = ozra::plataforma::lerJson(resposta.toUtf8()).object().value("Total");
            if (!t.isDouble()) return false;
            *total = qint64(t.toDouble());
            return true;
        };
        // The stand-in filters nothing: a filtered page counts the server's.
        r.contarItensPagina = [pagina](int n) { return pagina(n, nullptr); };
        r.filtroVolume = [contagem] { return contagem->filtroVolume; };
        r.definirFiltroVolume = [contagem](int f) { contagem->filtroVolume = f; };
        r.recarregarLista = [carregar] { carregar(0); };
        r.montarFiltroLista = filtro;
        r.salvarUsuario = [contagem](bool) { ++contagem->salvos; };
        return r;
    };
}

}  // namespace ozra::teste
