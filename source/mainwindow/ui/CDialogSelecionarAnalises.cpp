/*
 * Builds a checkable list of saved presentations and answers questions about the ticked ones. The
 * list widget itself holds the selection: marcadas() reads the check marks at each call, so no
 * second copy can fall out of step. verificarTipos() loads the ticked presentations and looks up
 * the reports their images refer to, and the public queries run it first so that their answers
 * match the current ticks. The two generate flags are set just before the dialog is accepted, for
 * the caller to read afterwards.
 */
#include "mainwindow/ui/CDialogSelecionarAnalises.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CSlidePST.h"
#include "stores/ImagemSlide.h"
#include "stores/ListagemPastas.h"
#include "stores/Slide.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CDialogSelecionarAnalises::CDialogSelecionarAnalises(const QStringList& selecionadas, CRelatoriosPST* catalogo,
                                                     QWidget* pai)
    : QDialog(pai), m_catalogo(catalogo) {
    setObjectName(QStringLiteral("CDialogSelecionarAnalises"));
    setWindowTitle(QStringLiteral("Analise"));
    setModal(true);
    resize(360, 420);
    auto* layout = new QVBoxLayout(this);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lstAnalises"));
    layout->addWidget(m_lista);
    auto* linha = new QHBoxLayout;
    auto* gerarCaixa = new QDialogButtonBox(this);
    QPushButton* gerar = gerarCaixa->addButton(textoIdioma(QStringLiteral("Gerar"), QStringLiteral("Generate")),
                                               QDialogButtonBox::ActionRole);
    gerar->setObjectName(QStringLiteral("btnGerar"));
    QPushButton* pdf = gerarCaixa->addButton(textoIdioma(QStringLiteral("Gerar PDF"), QStringLiteral("Generate PDF")),
                                             QDialogButtonBox::ActionRole);
    pdf->setObjectName(QStringLiteral("btnGerarPdf"));
    linha->addWidget(gerarCaixa);
    linha->addStretch();
    auto* padrao = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = padrao->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setText(textoIdioma(QStringLiteral("Ok"), QStringLiteral("OK")));
    QPushButton* cancelar = padrao->button(QDialogButtonBox::Cancel);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    cancelar->setText(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")));
    linha->addWidget(padrao);
    layout->addLayout(linha);
    connect(gerar, &QPushButton::clicked, this, [this] {
        m_gerar = true;
        accept();
    });
    // Sets both flags, so gerar() is also true whenever gerarPdf() is. They are set before
    // accept(), which ends the modal loop and returns control to the caller.
    connect(pdf, &QPushButton::clicked, this, [this] {
        m_gerar = true;
        m_gerarPdf = true;
        accept();
    });
    connect(padrao, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(padrao, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const QString pasta = ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("Slide")));
    for (const QString& arquivo : listarArquivos(pasta + QLatin1Char('/'), QStringLiteral("*.sld"))) {
        const QString nome = QFileInfo(arquivo).completeBaseName();
        // The prefix is compared in lower case, so "Temp1" and "TEMP_a" are left out just as
        // "temp" is.
        if (nome.toLower().startsWith(QLatin1String("temp"))) continue;
        auto* item = new QListWidgetItem(nome, m_lista);
        // The name is also kept as item data, and marcadas() returns that value, not the text on
        // show.
        item->setData(Qt::UserRole, nome);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(selecionadas.contains(nome) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList CDialogSelecionarAnalises::marcadas() const {
    QStringList r;
    for (int i = 0; i < m_lista->count(); ++i)
        if (m_lista->item(i)->checkState() == Qt::Checked) r << m_lista->item(i)->data(Qt::UserRole).toString();
    return r;
}

QStringList CDialogSelecionarAnalises::analisesSelecionadas() {
    verificarTipos();
    return marcadas();
}

bool CDialogSelecionarAnalises::temAvaliacoesFator() {
    verificarTipos();
    return m_fator;
}

bool CDialogSelecionarAnalises::temAvaliacoesGrafico() {
    verificarTipos();
    return m_grafico;
}

// Starts again from false each time, so a kind whose last presentation was unticked does not
// linger. Without a catalogue both flags stay false.
void CDialogSelecionarAnalises::verificarTipos() {
    m_fator = false;
    m_grafico = false;
    if (!m_catalogo) return;
    for (const QString& nome : marcadas()) {
        ApresentacaoLida slides;
        slides.carregar(nome);
        for (const Slide* s : slides.lista) {
            if (!s) continue;
            for (const ImagemSlide* d : s->imagens) {
                // An image with an id of zero or less refers to no report and is passed over
                // before the catalogue is asked.
                if (!d || d->idRel <= 0) continue;
                const CRelatorios* r = m_catalogo->buscarPorId(d->idRel);
                // An id the catalogue does not hold comes back as a new
                // cleared record, which places no evaluation.
                if (!m_catalogo->lista.contains(const_cast<CRelatorios*>(r))) continue;
                (r->tipo == 1 ? m_grafico : m_fator) = true;
                // With both kinds found nothing further can change the result, so the remaining
                // presentations are not loaded.
                if (m_grafico && m_fator) return;
            }
        }
    }
}
