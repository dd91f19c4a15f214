/*
 * Edits evaluation records: fills a form from a CRelatorios, writes it back to its file and keeps
 * the store's table and the open study's table in step. The constructor only lays out the form;
 * prepararEdicao must follow, as it supplies the table m_modelo and fills the choice lists, and
 * most actions return at once without it. Records are picked from the list tab, by id or as new
 * ones, become m_relatorio and go through mostrarRegistro, which also updates the embedded details
 * panel. A search puts a separate model in the table, while edits still go to the records of
 * m_modelo.
 */
#include "analysis/CfrmRelatorios.h"

#include "analysis/CfrmRelatoriosDetalhe.h"
#include "analysis/FormularioTabela.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CamposFixos.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/ListaRegistros.h"
#include "stores/ListagemPastas.h"
#include "stores/TiposCalculoFator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

using namespace ozra::analise;
using ozra::binario::Codificacao;

namespace {

// Longest filter name salvar accepts, in QString units: 19 pass and 20 are refused. A name cut
// short would no longer match its list entry when the record is shown.
constexpr int kFiltroMaximo = 19;

// `valor` becomes the item's data and is what the selection goes by, so captions can differ
// between languages.
struct ItemLista {
    const char* portugues;
    const char* ingles;
    int valor;
};

// The letter before "=" must equal `valor` in both languages: salvar stores the first letter of
// the caption, and mostrarRegistro looks the stored letter up by value. "L = Esquerda" and "L =
// Left" both store 'L'.
const ItemLista kLados[] = {
    {"R = Direita", "R = Right", 'R'},     {"L = Esquerda", "L = Left", 'L'},
    {"S = Superior", "S = Superior", 'S'}, {"I = Inferior", "I = Inferior", 'I'},
    {"A = Anterior", "A = Anterior", 'A'}, {"P = Posterior", "P = Posterior", 'P'},
    {"X = Plano", "X = Plane", 'X'},
};

// The values are stored in records and are not positions: "Panorâmica MIP" stands sixth but has
// value 7. The rows can be reordered freely as long as the values stay.
const ItemLista kImagens[] = {
    {"3D", "3D", 0},
    {"Coronal", "Coronal", 1},
    {"Sagital", "Sagittal", 2},
    {"Axial", "Axial", 3},
    {"Panorâmica RX", "Panoramic X-ray", 4},
    {"Panorâmica MIP", "Panoramic MIP", 7},
    {"ATM Direita", "Right TMJ", 5},
    {"ATM Esquerda", "Left TMJ", 6},
    {"Obliquo", "Oblique", 9},
    {"Axial Inferior", "Axial Inferior", 103},
};

QString texto(const ItemLista& i) {
    return textoIdioma(QString::fromUtf8(i.portugues), QString::fromUtf8(i.ingles));
}

// Fills the list and is compared with the selected text in salvar. That comparison is needed
// because both captions begin with a letter that could be taken for a side; "Sem Lado" would
// otherwise store 'S', which means superior.
QString semLado() {
    return textoIdioma(QStringLiteral("Sem Lado"), QStringLiteral("No Side"));
}

// Taking the array by reference keeps its width N in the type, which a plain char pointer would
// lose.
template <std::size_t N>
QString campo(const char (&c)[N]) {
    return ozra::binario::textoCampo(c, Codificacao::Utf8);
}

// Counterpart of `campo`; both must use the same encoding, or accented names would come back
// changed.
template <std::size_t N>
void definir(char (&c)[N], const QString& t) {
    ozra::binario::definirCampo(c, t, Codificacao::Utf8);
}

/// The folder of the 3D filters, whatever the case of its name on disk.
QString pastaFiltros() {
    // When no existing folder is found the expected path is returned, so the callers need no
    // special case.
    const QString p = caminhoDados(QStringLiteral("Filtros"));
    const QString existente = ozra::plataforma::encontrarSemCaixa(p);
    return existente.isEmpty() ? p : existente;
}

}  // namespace

// The record-dependent lists stay empty here, because the points and factors come from the data
// given to prepararEdicao. The type list is complete, and its position is the stored value: 0
// factor, 1 chart.
CfrmRelatorios::CfrmRelatorios(QWidget* pai)
    : CJanelaTabela(pai, QStringLiteral("frmRelatorios"),
                    textoIdioma(QString::fromUtf8("Avaliações"), QStringLiteral("Evaluations")), Lista::ComBusca) {
    QWidget* aba = tabCadastro;
    auto* lado = new QHBoxLayout();
    auto* campos = new QFormLayout();
    txtNomeEng = novaCaixa(aba, "txtNomeEng");
    txtNomeEspa = novaCaixa(aba, "txtNomeEspa");
    cmbTipo = novaLista(aba, "cmbTipo");
    cmbTipo->addItem(QStringLiteral("Fator"));
    cmbTipo->addItem(textoIdioma(QString::fromUtf8("Gráfico"), QStringLiteral("Chart")));
    cmbLado = novaLista(aba, "cmbLado");
    cmbPlano = novaLista(aba, "cmbPlano");
    cmbPlanoV = novaLista(aba, "cmbPlanoV");
    cmbFiltro = novaLista(aba, "cmbFiltro");
    cmbTipoImg = novaLista(aba, "cmbTipoImg");
    cmbImgSE = novaLista(aba, "cmbImgSE");
    cmbImgID = novaLista(aba, "cmbImgID");
    cmbImgPI = novaLista(aba, "cmbImgPI");
    cmbImgPF = novaLista(aba, "cmbImgPF");
    txtCortesAntes = novaCaixa(aba, "txtCortesAntes");
    txtCortesDepois = novaCaixa(aba, "txtCortesDepois");
    chkEspelhado = new QCheckBox(QStringLiteral("Espelhar"), aba);
    chkEspelhado->setObjectName(QStringLiteral("chkEspelhado"));
    txtOrdem = novaCaixa(aba, "txtOrdem");
    txtAngH = novaCaixa(aba, "txtAngH");
    txtAngV = novaCaixa(aba, "txtAngV");
    txtAngE = novaCaixa(aba, "txtAngE");
    cmbPontoEsq = novaLista(aba, "cmbPontoEsq");
    cmbPontoDir = novaLista(aba, "cmbPontoDir");
    label_20 = new QLabel(QStringLiteral("Pontos de Corte da imagem"), aba);
    label_20->setObjectName(QStringLiteral("label_20"));
    QFont negrito = label_20->font();
    negrito.setBold(true);
    negrito.setPointSize(8);
    label_20->setFont(negrito);
    btnDetalhes = new QPushButton(QStringLiteral("Detalhes"), aba);
    btnDetalhes->setObjectName(QStringLiteral("btnDetalhes"));

    campos->addRow(textoIdioma(QString::fromUtf8("Inglês :"), QStringLiteral("English :")), txtNomeEng);
    campos->addRow(QStringLiteral("Spanish :"), txtNomeEspa);
    campos->addRow(QStringLiteral("Tipo :"), cmbTipo);
    campos->addRow(QStringLiteral("Lado :"), cmbLado);
    campos->addRow(QStringLiteral("Plano H :"), cmbPlano);
    campos->addRow(QStringLiteral("Plano V :"), cmbPlanoV);
    campos->addRow(QStringLiteral("Filtro :"), cmbFiltro);
    campos->addRow(QStringLiteral("Imagem :"), cmbTipoImg);
    campos->addRow(label_20);
    campos->addRow(QStringLiteral("Supeior/Esquerdo :"), cmbImgSE);
    campos->addRow(QStringLiteral("Inferior/Direito :"), cmbImgID);
    campos->addRow(QStringLiteral("Profundidade Inicial :"), cmbImgPI);
    campos->addRow(QStringLiteral("Profundidade Final :"), cmbImgPF);
    campos->addRow(QStringLiteral("Cortes antes:"), txtCortesAntes);
    campos->addRow(QStringLiteral("Cortes depois:"), txtCortesDepois);
    campos->addRow(QString(), chkEspelhado);
    campos->addRow(QStringLiteral("Ordem:"), txtOrdem);
    campos->addRow(QStringLiteral("Ang H:"), txtAngH);
    campos->addRow(QStringLiteral("Ang V:"), txtAngV);
    campos->addRow(QStringLiteral("Ang E:"), txtAngE);
    campos->addRow(textoIdioma(QStringLiteral("Ponto Esq:"), QStringLiteral("Point Left:")), cmbPontoEsq);
    campos->addRow(textoIdioma(QStringLiteral("Ponto Dir:"), QStringLiteral("Point Right:")), cmbPontoDir);
    campos->addRow(QString(), btnDetalhes);
    lado->addLayout(campos, 1);
    // An empty place for the details panel, which abrirDetalhes creates when it is first needed.
    // The zero margins make the panel line up with the form beside it.
    widDetalhesHolder = new QWidget(aba);
    widDetalhesHolder->setObjectName(QStringLiteral("widDetalhesHolder"));
    auto* holder = new QVBoxLayout(widDetalhesHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    lado->addWidget(widDetalhesHolder, 1);
    areaCadastro()->addLayout(lado);
    resize(790, 641);

    connect(btnDetalhes, &QPushButton::pressed, this, [this] { abrirDetalhes(); });
}

// -1 means that no record is current; it is also the id of the "Nenhum" entry.
int CfrmRelatorios::relatorioEditado() const {
    return m_relatorio ? m_relatorio->id : -1;
}

// Keeps `dados` without owning it, so it has to outlive its use here. With null, m_modelo becomes
// null too and the form is left alone. The lists are filled before the record is shown, since a
// selection can only find entries that already exist.
void CfrmRelatorios::prepararEdicao(CBuildPST* dados) {
    m_dados = dados;
    m_modelo = dados ? dados->relatorios() : nullptr;
    if (!m_modelo) return;
    m_relatorio = m_modelo->lista.isEmpty() ? CRelatoriosPST::guardar(new CRelatorios()) : m_modelo->lista.first();
    tableView->setModel(m_modelo);
    ListaLadosPlanos();
    ListarPontos();
    mostrarRegistro(m_relatorio);
    tableView->resizeColumnsToContents();
    QHeaderView* h = tableView->horizontalHeader();
    // The resize modes are set per column, so the model must already have given the header its
    // columns. The second column takes up the spare width.
    h->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    h->setSectionResizeMode(2, QHeaderView::ResizeToContents);
}

// If the lookup gives no record, the form keeps what it showed, and salvar does nothing until
// another record becomes current.
void CfrmRelatorios::editarRelatorio(int id) {
    if (!m_modelo) return;
    m_relatorio = m_modelo->buscarPorId(id);
    mostrarRegistro(m_relatorio);
}

// The fixed lists and the filters are cleared first, so a repeated call does not double their
// entries. Without study data the plane lists get no factors.
void CfrmRelatorios::ListaLadosPlanos() {
    cmbLado->clear();
    cmbLado->addItem(semLado(), QString());
    for (const ItemLista& i : kLados) cmbLado->addItem(texto(i), i.valor);
    cmbTipoImg->clear();
    for (const ItemLista& i : kImagens) cmbTipoImg->addItem(texto(i), i.valor);

    // Only factors whose calculation type defines a plane are offered, and the same choice serves
    // the horizontal and the vertical plane.
    QList<ItemRegistro> planos;
    if (m_dados)
        for (const CPontoCalculado* f : m_dados->fatores()->lista)
            if (f && ozra::fatores::defineFatorPlano(f->tipoCalculo)) planos << ItemRegistro(f->textoNome(), f->id);
    preencherListaRegistros(cmbPlano, planos);
    preencherListaRegistros(cmbPlanoV, planos);

    cmbFiltro->clear();
    // This blank entry is what an empty stored filter selects by text. Its data is the number 0,
    // not a string, which is how salvar tells it from a file name. "Sem Filtro" is later inserted
    // above it, so it ends up second.
    cmbFiltro->addItem(QString(), 0);
    const QString pasta = pastaFiltros();
    QStringList arquivos =
        listarArquivos(pasta, QStringLiteral("*.flt")) + listarArquivos(pasta, QStringLiteral("*.f3d"));
    std::sort(arquivos.begin(), arquivos.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    cmbFiltro->setIconSize(QSize(40, 40));
    const QDir d(pasta);
    for (const QString& a : arquivos) {
        // The icon is the picture of the same base name beside the filter: "abc.flt" and "abc.f3d"
        // both look for "abc.bmp".
        QString imagem = a;
        imagem.replace(QStringLiteral(".flt"), QStringLiteral(".bmp"))
            .replace(QStringLiteral(".f3d"), QStringLiteral(".bmp"));
        // Only ".flt" is dropped, so "abc.flt" is stored as "abc" and "abc.f3d" keeps its ending.
        // The two therefore stay distinct in the record.
        QString nome = a;
        nome.remove(QStringLiteral(".flt"));
        // The name shown in the interface's language; the file name, which
        // the record stores, as the item's value.
        cmbFiltro->addItem(QIcon(d.filePath(imagem)), rotuloFiltro(nome), nome);
    }
    cmbFiltro->insertItem(0, QStringLiteral("Sem Filtro"), QString());
}

// Fills the six point lists alike, with an entry for no point in each. Without study data that
// entry is all they hold.
void CfrmRelatorios::ListarPontos() {
    QList<ItemRegistro> pontos;
    if (m_dados)
        for (const Ponto* p : m_dados->pontos()->lista)
            if (p) pontos << ItemRegistro(campo(p->nome), p->id);
    const QString nenhum = textoIdioma(QStringLiteral(" -- Nenhum -- "), QStringLiteral(" -- None -- "));
    for (QComboBox* c : {cmbImgSE, cmbImgID, cmbImgPI, cmbImgPF, cmbPontoEsq, cmbPontoDir})
        preencherListaRegistros(c, pontos, nenhum);
}

// `registro` should already be m_relatorio, because the details panel opened at the end takes its
// record from the member. Null leaves the form unchanged.
void CfrmRelatorios::mostrarRegistro(CRelatorios* registro) {
    if (!registro) return;
    const CRelatorios& r = *registro;
    mostrarId(r.id, CRelatoriosPST::proximoIdEmDisco());
    txtNome->setText(campo(r.nome));
    txtNomeEng->setText(campo(r.nomeeng));
    txtNomeEspa->setText(campo(r.nomeespa));
    cmbTipo->setCurrentIndex(r.tipo >= 0 && r.tipo < cmbTipo->count() ? r.tipo : -1);
    // A zero byte shows no entry at all, and salvar then leaves the field alone. Other bytes go
    // through unsigned char, so they compare as 0 to 255 with the letter codes in the list.
    if (r.lado[0] == 0)
        cmbLado->setCurrentIndex(-1);
    else
        selecionarPorDado(cmbLado, static_cast<unsigned char>(r.lado[0]));
    selecionarPorDado(cmbPlano, r.plano);
    selecionarPorDado(cmbPlanoV, r.planoV);
    const QString filtro = campo(r.filtro);
    // Names are compared as whole strings with case, so "abc" does not select "abc.f3d". An empty
    // name is searched by caption, since the blank entry's data is a number. A name that is not
    // listed selects nothing.
    cmbFiltro->setCurrentIndex(
        filtro.isEmpty() ? cmbFiltro->findText(filtro)
                         : cmbFiltro->findData(filtro, Qt::UserRole, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    selecionarPorDado(cmbTipoImg, r.tipoImagem);
    selecionarPorDado(cmbImgSE, r.superiorEsquerdo);
    selecionarPorDado(cmbImgID, r.inferiorDireito);
    selecionarPorDado(cmbImgPI, r.profInicial);
    selecionarPorDado(cmbImgPF, r.profFinal);
    selecionarPorDado(cmbPontoEsq, r.pontoEsquerdo);
    selecionarPorDado(cmbPontoDir, r.pontoDireito);
    txtCortesAntes->setText(QString::number(r.quadrosAntes));
    txtCortesDepois->setText(QString::number(r.quadrosDepois));
    txtOrdem->setText(QString::number(r.ordem));
    txtAngH->setText(QString::number(r.angh));
    txtAngV->setText(QString::number(r.angv));
    txtAngE->setText(QString::number(r.ange));
    chkEspelhado->setChecked(r.espelhar[0] == 'S');
    abrirDetalhes();
}

// Needs a current record and a table. The record changes in memory before the file is written, so
// `antes` holds the bytes to go back to if the write fails.
void CfrmRelatorios::salvar() {
    if (!m_relatorio || !m_modelo) return;
    CRelatorios& r = *m_relatorio;
    // What the record held, for a write that fails: the record is shared
    // with the tables of the store and the open study.
    const QByteArray antes = r.paraBytes();
    // Ends the free choice of id that novo allows; from here on the record's id is fixed in the
    // form.
    txtId->setEnabled(false);
    r.id = lerInteiro(txtId->text());
    definir(r.nome, txtNome->text());
    definir(r.nomeeng, txtNomeEng->text());
    definir(r.nomeespa, txtNomeEspa->text());
    r.traduzir = 'S';
    // With no type selected the position is -1, which is stored as 0, a factor.
    r.tipo = std::max(cmbTipo->currentIndex(), 0);
    const QString lado = cmbLado->currentText();
    // "L = Esquerda" stores 'L', the entry for no side stores zeros, and no selection keeps the
    // bytes the record had. The field is cleared first so nothing of the old value remains behind
    // the letter.
    if (!lado.isEmpty()) {
        std::memset(r.lado, 0, sizeof r.lado);
        if (lado != semLado()) r.lado[0] = lado.at(0).toLatin1();
    }
    r.plano = dadoInteiro(cmbPlano);
    r.planoV = dadoInteiro(cmbPlanoV);
    // A filter's file name; the empty and "no filter" items store nothing.
    const QVariant valor = cmbFiltro->currentData();
    // The blank entry's data is a number and a missing selection has none, so both give an empty
    // name. "Sem Filtro" holds an empty string and ends the same way.
    const QString filtro = valor.userType() == QMetaType::QString ? valor.toString() : QString();
    if (filtro.length() > kFiltroMaximo) {
        mostrarAviso(CInteracaoUsuario::Icone::Informacao, QStringLiteral("Nome do filtro muito extenso"),
                     QStringLiteral("Salvar"));
        return;
    }
    definir(r.filtro, filtro);
    r.tipoImagem = dadoInteiro(cmbTipoImg);
    r.superiorEsquerdo = dadoInteiro(cmbImgSE);
    r.inferiorDireito = dadoInteiro(cmbImgID);
    r.profInicial = dadoInteiro(cmbImgPI);
    r.profFinal = dadoInteiro(cmbImgPF);
    r.pontoEsquerdo = dadoInteiro(cmbPontoEsq);
    r.pontoDireito = dadoInteiro(cmbPontoDir);
    r.quadrosAntes = lerInteiro(txtCortesAntes->text());
    r.quadrosDepois = lerInteiro(txtCortesDepois->text());
    r.angh = lerInteiro(txtAngH->text());
    r.angv = lerInteiro(txtAngV->text());
    r.ange = lerInteiro(txtAngE->text());
    r.ordem = lerInteiro(txtOrdem->text());
    // Stored as a letter, 'S' for mirrored and 'N' for not; mostrarRegistro ticks the box for 'S'
    // alone.
    std::memset(r.espelhar, 0, sizeof r.espelhar);
    r.espelhar[0] = chkEspelhado->isChecked() ? 'S' : 'N';

    if (!CRelatoriosPST::salvarRelatorio(CRelatoriosPST::nomeArquivo(r.id), r, true)) {
        // The path is taken before the bytes are restored, because restoring also brings back the
        // old id. The message then names the file that could not be written.
        const QString caminho = CRelatoriosPST::caminhoArquivo(r.id);
        r.lerBytes(antes.constData(), CRelatorios::TAMANHO);
        informarFalhaGravacao(caminho);
        return;
    }
    // A new evaluation joins the table only now that its file exists. The reset makes the views
    // read the longer list.
    if (!buscarPorIdLista(m_modelo->lista, r.id)) {
        m_modelo->lista << m_relatorio;
        m_modelo->anunciarReinicio();
    }
    // With a search text present the search is run again, so the table reflects the saved values
    // instead of the earlier result.
    if (txtBusca->text().isEmpty())
        tableView->setModel(m_modelo);
    else
        Buscar();
    // Filling the form from the record again shows the values as they were stored, for instance a
    // text cut to its field.
    mostrarRegistro(m_relatorio);
    if (CBuildPST* estudo = dadosDoEstudoAberto()) {
        CRelatoriosPST* tabela = estudo->relatorios();
        substituirOuAcrescentar(tabela->lista, m_relatorio);
        tabela->anunciarReinicio();
    }
    informarSalvo(QString::fromUtf8("Avaliações"), AvisoSalvo::Bandeja);
}

void CfrmRelatorios::cancelar() {
    CJanelaTabela::cancelar();
}

// The new record is current but not yet in m_modelo; salvar adds it. The id box is opened after
// the form is filled, so the user can replace the proposed id.
void CfrmRelatorios::novo() {
    m_relatorio = CRelatoriosPST::guardar(new CRelatorios());
    mostrarRegistro(m_relatorio);
    txtId->setEnabled(true);
}

// The new result is put in the table before the old one is released, since the table may still be
// showing the old one. m_modelo is untouched, so a search never narrows the records being edited.
void CfrmRelatorios::Buscar() {
    auto* busca = new CRelatoriosPST(this);
    busca->pesquisar(txtBusca->text());
    tableView->setModel(busca);
    if (m_busca) m_busca->deleteLater();
    m_busca = busca;
}

// The row's id comes from whatever model is shown, but the record is taken from m_modelo. A choice
// made in a search result thus edits the shared record and not the search's own entry.
void CfrmRelatorios::seleciona(const QModelIndex& indice) {
    if (!m_modelo || !indice.isValid()) return;
    m_relatorio = m_modelo->buscarPorId(idDaLinha(indice));
    mostrarRegistro(m_relatorio);
    selecionarCadastro();
}

// Creates the panel once and reuses it, handing it the current record on each call. The study data
// is passed only at creation, so m_dados has to be set before the first record is shown.
void CfrmRelatorios::abrirDetalhes() {
    if (!m_detalhes) {
        m_detalhes = new CfrmRelatoriosDetalhe(this);
        widDetalhesHolder->layout()->addWidget(m_detalhes);
        m_detalhes->prepararDetalhes(m_dados);
        m_detalhes->show();
    }
    m_detalhes->setaRelatorio(m_relatorio);
}

void CfrmRelatorios::contextMenuEvent(const QPoint& ponto) {
    CJanelaTabela::contextMenuEvent(ponto);
}

void CfrmRelatorios::excluirRegistro() {
    int id = 0;
    if (!m_modelo || !idLinhaAtual(&id)) return;
    // The "Nenhum" entry (id -1) stands for no evaluation and has no file.
    if (id == -1) return;
    // May be null when the row comes from a search and m_modelo does not hold that id; the file is
    // removed all the same.
    CRelatorios* registro = buscarPorIdLista(m_modelo->lista, id);
    const QString caminho = CRelatoriosPST::caminhoArquivo(id);
    // The file goes first: if it cannot be removed, the table and the form stay as they were.
    if (!removerArquivoRegistro(caminho)) {
        informarFalhaExclusao(caminho);
        return;
    }
    if (registro) {
        m_modelo->lista.removeAll(registro);
        m_modelo->anunciarReinicio();
    }
    tableView->setModel(m_modelo);
    // A fresh record takes the place of the current one, whichever row was deleted. Otherwise a
    // later save could write the removed evaluation to disk again.
    m_relatorio = CRelatoriosPST::guardar(new CRelatorios());
    mostrarRegistro(m_relatorio);
}

// For use after the table's contents have changed: the current record is found again by id, as the
// list may now hold another object for it. When the id is gone, the record in hand stays current.
// The full list replaces a search result in the table.
void CfrmRelatorios::atualizarLista() {
    if (!m_modelo || !m_relatorio) return;
    tableView->setModel(m_modelo);
    if (CRelatorios* r = buscarPorIdLista(m_modelo->lista, m_relatorio->id)) m_relatorio = r;
    mostrarRegistro(m_relatorio);
}
