// Findings by voice in the findings view: the host's voice-search
// controller connected by name (the controller lives in the voice layer,
// which this one does not see), the live text read for the tooth or the
// named region and the finding words, and the assistant's answer picking
// the description. Answers are matched to their phrase by its number, so a
// late one for an older phrase changes nothing.
#include "findings/ui/ReportPivexView.h"

#include "findings/FalaAchados.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"

#include "app/Traducao.h"
#include "stores/CCatalogoDescricoes.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QObject>
#include <QTableWidget>
#include <QToolButton>

namespace {

/// Whether the object offers what the view connects to; another object
/// (a factory's mistake) is no controller and leaves the view without voice.
bool ehControladorVoz(const QObject* o) {
    const QMetaObject* m = o->metaObject();
    for (const char* sinal :
         {"escutaAlterada(bool)", "parcialAlterado(QString)", "fraseReconhecida(QString,qulonglong)",
          "achadoIdentificado(QString,QString,QString,qulonglong)", "erro(QString)"})
        if (m->indexOfSignal(sinal) < 0) return false;
    return m->indexOfMethod("alternar()") >= 0;
}

}  // namespace

void ReportPivexView::attachVoiceSearch(std::function<QObject*(QObject*)> fabrica) {
    QToolButton* botao = m_descricoes ? m_descricoes->voiceSearchButton() : nullptr;
    if (!fabrica) {
        if (botao) botao->hide();
        return;
    }
    if (!m_controladorVoz) {
        QObject* c = fabrica(this);
        if (c && ehControladorVoz(c)) {
            m_controladorVoz = c;
            connect(c, SIGNAL(escutaAlterada(bool)), this, SLOT(onVozEscutaAlterada(bool)));
            connect(c, SIGNAL(parcialAlterado(QString)), this, SLOT(onVozParcialAlterado(QString)));
            connect(c, SIGNAL(fraseReconhecida(QString, qulonglong)), this,
                    SLOT(onVozFraseReconhecida(QString, qulonglong)));
            connect(c, SIGNAL(achadoIdentificado(QString, QString, QString, qulonglong)), this,
                    SLOT(onVozAchadoIdentificado(QString, QString, QString, qulonglong)));
            connect(c, SIGNAL(erro(QString)), this, SLOT(onVozErro(QString)));
        }
    }
    if (botao) botao->setVisible(m_controladorVoz != nullptr);
}

void ReportPivexView::ditarPesquisa() {
    if (m_controladorVoz) QMetaObject::invokeMethod(m_controladorVoz, "alternar");
}

void ReportPivexView::onVozEscutaAlterada(bool ouvindo) {
    if (m_descricoes) m_descricoes->setVoiceSearchButtonState(ouvindo);
    if (ouvindo)
        emit statusMessageRequested(textoIdioma(QStringLiteral("Ouvindo - fale o achado e o dente."),
                                                QStringLiteral("Listening - say the finding and the tooth.")));
}

void ReportPivexView::putSpeechIntoSearch(const QString& texto) {
    QLineEdit* campo = m_descricoes ? m_descricoes->searchField() : nullptr;
    const QString pesquisa = speechSearchText(texto);
    // The field's change refills the table and makes its first row current.
    if (campo && !pesquisa.isEmpty()) campo->setText(pesquisa);
}

void ReportPivexView::onVozParcialAlterado(const QString& texto) {
    if (m_fraseTerminada) {
        m_ultimaRegiaoFalada.clear();
        m_fraseTerminada = false;
    }
    selectRegionFromSpeech(texto);
    putSpeechIntoSearch(texto);
}

void ReportPivexView::onVozFraseReconhecida(const QString& texto, qulonglong sequencia) {
    m_ultimaSequenciaVoz = sequencia;
    m_descricaoEscolhidaVoz = false;
    selectRegionFromSpeech(texto);
    m_regiaoDaFrase = !m_ultimaRegiaoFalada.isEmpty();
    putSpeechIntoSearch(texto);
    m_fraseTerminada = true;
    emit statusMessageRequested(textoIdioma(QStringLiteral("Interpretando o que foi dito..."),
                                            QStringLiteral("Interpreting what was said...")));
}

void ReportPivexView::onVozAchadoIdentificado(const QString& descricaoRef, const QString& regiaoRef,
                                              const QString& regiaoLabel, qulonglong sequencia) {
    if (sequencia != m_ultimaSequenciaVoz) return;
    if (!regiaoRef.isEmpty() && m_odontograma && !m_regiaoDaFrase) m_odontograma->selectRegion(regiaoRef, regiaoLabel);
    const QString referencia = descricaoRef.trimmed();
    if (referencia.isEmpty() || !m_descricoes) return;
    QTableWidget* tabela = m_descricoes->descriptionsTable();
    if (tabela && tabela->rowCount() > 0) {
        m_descricaoEscolhidaVoz = true;
        tabela->setCurrentCell(0, 1);
        return;
    }
    QLineEdit* campo = m_descricoes->searchField();
    if (m_descricaoEscolhidaVoz || !campo) return;
    const CDescricao d = buscarDescricaoPorNome(descriptionCatalogue(), referencia);
    const bool achada = d.referencia.trimmed().compare(referencia, Qt::CaseInsensitive) == 0 || d.nome == referencia;
    campo->setText(achada && !d.nome.isEmpty() ? d.nome : referencia);
    if (tabela && tabela->rowCount() > 0) m_descricaoEscolhidaVoz = true;
}

void ReportPivexView::onVozErro(const QString& mensagem) {
    emit statusMessageRequested(mensagem);
}

void ReportPivexView::selectRegionFromSpeech(const QString& texto) {
    if (!m_odontograma) return;
    const QString dente = toothNumberFromSpeech(texto);
    QString referencia, rotulo;
    if (!dente.isEmpty()) {
        referencia = QStringLiteral("D") + dente;
    } else {
        const QPair<QString, QString> r = matchRegionByName(texto);
        referencia = r.first;
        rotulo = r.second;
    }
    const QString chave = referencia.isEmpty() ? rotulo : referencia;
    if (chave.isEmpty() || chave == m_ultimaRegiaoFalada) return;
    bool selecionada = m_odontograma->selectRegion(referencia, rotulo);
    if (!selecionada && !dente.isEmpty()) selecionada = m_odontograma->selectRegion(dente, QString());
    // Not remembered when nothing was found, so the next text tries again.
    if (selecionada) m_ultimaRegiaoFalada = chave;
}

QPair<QString, QString> ReportPivexView::matchRegionByName(const QString& texto) const {
    if (!m_odontograma) return {};
    return ::matchRegionByName(m_odontograma->regionEntries(), texto);
}
