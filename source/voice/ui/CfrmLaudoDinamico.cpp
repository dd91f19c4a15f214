#include "voice/ui/CfrmLaudoDinamico.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/IConsultaEstudo.h"
#include "stores/ListaRegistros.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// `id`, then the ids of its children in plan order, each with its own
/// descendants (parent before children); an id is never taken twice, so a
/// parent chain that loops back ends.
void idsComDescendentes(const QList<CFases*>& fases, std::int32_t id, QList<std::int32_t>& ids) {
    if (ids.contains(id)) return;
    ids << id;
    for (const CFases* f : fases)
        if (f && f->pai && f->pai->numero == id) idsComDescendentes(fases, f->numero, ids);
}

}  // namespace

CfrmLaudoDinamico::CfrmLaudoDinamico(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmLaudoDinamico"));
    setWindowTitle(QStringLiteral("Laudo"));
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("fmeLaudo"));
    auto* coluna = new QVBoxLayout(centro);
    m_aviso = new QLabel(centro);
    m_aviso->setObjectName(QStringLiteral("lblLaudoIndisponivel"));
    m_aviso->setTextFormat(Qt::PlainText);
    m_aviso->setWordWrap(true);
    m_aviso->setText(textoIdioma(QStringLiteral("A lista de achados do laudo dinâmico ainda não está disponível."),
                                 QStringLiteral("The dynamic report's findings list is not available yet.")));
    m_modelos = new QPushButton(QStringLiteral("Modelos de documento||Document models"), centro);
    m_modelos->setObjectName(QStringLiteral("btnUpload"));
    m_editor = new QPushButton(QString::fromUtf8("Editor de relat\xc3\xb3rio||Report editor"), centro);
    m_editor->setObjectName(QStringLiteral("btnUpload_2"));
    coluna->addWidget(m_aviso);
    coluna->addWidget(m_modelos);
    coluna->addWidget(m_editor);
    coluna->addStretch();
    setCentralWidget(centro);
    connect(m_modelos, &QPushButton::released, this, &CfrmLaudoDinamico::abrirModelosDocumentoClick);
    connect(m_editor, &QPushButton::released, this, &CfrmLaudoDinamico::abrirEditorRelatoriosClick);
    configuracaoGlobal()->traduzirTela(this);
}

bool CfrmLaudoDinamico::removerAchado(int id) {
    IConsultaEstudo* estudo = estudoConsultado();
    CBuildPST* dados = estudo ? estudo->dadosConsulta() : nullptr;
    if (id < 1 || !dados) return false;
    CPlanoTratamento* plano = dados->fases();
    QList<CFases*>& fases = plano->fases;
    if (!buscarPorIdLista(fases, id)) return false;
    QList<std::int32_t> ids;
    idsComDescendentes(fases, id, ids);
    QList<CFases*> removidas;
    for (int k = ids.size() - 1; k >= 0; --k) {
        CFases* f = buscarPorIdLista(fases, ids.at(k));
        if (!f) continue;
        fases.removeAll(f);
        plano->fasesArquivo.removeAll(f);
        if (f->posicao) dados->posicoes()->removeAll(f->posicao);
        removidas << f;
    }
    if (m_fasesRemovidas) m_fasesRemovidas(removidas);
    return true;
}

void CfrmLaudoDinamico::recarregarAchados(bool) {}

void CfrmLaudoDinamico::pesquisar(const QString&) {}

void CfrmLaudoDinamico::usarAtualContexto() {}

void CfrmLaudoDinamico::abrirModelosDocumentoClick() {
    emit abrirModelosDocumentoRequested();
}

void CfrmLaudoDinamico::abrirEditorRelatoriosClick() {
    emit abrirEditorRelatoriosRequested();
}
