/*
 * Asks for a name and writes one element's curve as a template file, keeping the dialog open until
 * that succeeds or the user cancels. The opener sets `indiceElemento` first and then calls
 * setControlador(), which looks the element up by that index.
 */
#include "planning/CfrmSalvarTemplate.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "platform/NomesSeguros.h"
#include "stores/Template.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CfrmSalvarTemplate::CfrmSalvarTemplate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CfrmSalvarTemplate"));
    setWindowTitle(textoIdioma(QStringLiteral("Salvar como template"), QStringLiteral("Save as template")));
    auto* forma = new QFormLayout(this);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("edtNome"));
    forma->addRow(textoIdioma(QStringLiteral("Nome :"), QStringLiteral("Name :")), m_nome);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    forma->addRow(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &CfrmSalvarTemplate::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &CfrmSalvarTemplate::reject);
}

void CfrmSalvarTemplate::setControlador(CVolumeCTR* estudo) {
    m_estudo = estudo;
    const CAtor* a = estudo && estudo->elementos ? estudo->elementos->elemento(indiceElemento) : nullptr;
    // The element name may hold characters a file name cannot, so the proposal is converted first.
    // Without an element the field stays as it was.
    if (a) m_nome->setText(ozra::plataforma::nomeArquivoSeguro(a->nome));
}

// Looks the element up again instead of keeping a pointer from setControlador(), so the study must
// still exist here. The checks run from element to name to writing, and the first that fails
// supplies the message; an empty `falha` means the file was written.
bool CfrmSalvarTemplate::salvar() {
    const CAtor* a = m_estudo && m_estudo->elementos ? m_estudo->elementos->elemento(indiceElemento) : nullptr;
    const QString nome = m_nome->text().trimmed();
    QString falha;
    if (!a || !a->curva || a->curva->itens.isEmpty())
        falha = textoIdioma(QStringLiteral("O elemento nao tem pontos."), QStringLiteral("The element has no points."));
    else if (!ozra::plataforma::ehNomeArquivoSeguro(nome))
        falha = textoIdioma(QStringLiteral("Nome invalido: %1"), QStringLiteral("Invalid name: %1")).arg(nome);
    else if (!salvarTemplate(nome + QStringLiteral(".tpt"), *a->curva, true))
        falha = textoIdioma(QStringLiteral("Template nao gravado: %1"), QStringLiteral("Template not written: %1"))
                    .arg(nome);
    if (falha.isEmpty()) return true;
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, falha, windowTitle());
    return false;
}

void CfrmSalvarTemplate::accept() {
    // On failure the base accept() is not called, so the dialog stays open with the typed name
    // ready to correct.
    if (salvar()) QDialog::accept();
}
