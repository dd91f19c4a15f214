#include "workstation/ui/CfrmPaciente.h"

#include "analysis/FormularioTabela.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CLoginNuvem.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/CGuardaDicom.h"
#include "platform/JsonExterno.h"
#include "stores/CPacientePST.h"
#include "stores/CRacaPST.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/ListagemPastas.h"
#include "stores/Paciente.h"
#include "stores/Raca.h"
#include "stores/RegistroCaso.h"
#include "web/CaminhosServidorClinica.h"
#include "web/RequisicaoHttp.h"
#include "web/ServidorImagens.h"

#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using ozra::plataforma::CabecalhoDicom;
using ozra::plataforma::CGuardaDicom;

namespace {

bool emIngles() {
    return !interfaceEmPortugues();
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, const QRect& r, bool direita = false) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->setGeometry(r);
    l->setTextFormat(Qt::PlainText);
    if (direita) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const QRect& r) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setGeometry(r);
    return b;
}

template <class T>
T* controle(QWidget* pai, const char* nome, const QRect& r) {
    auto* c = new T(pai);
    c->setObjectName(QLatin1String(nome));
    c->setGeometry(r);
    return c;
}

/// An element's value without the spaces and NULs DICOM pads it with.
QString valorCabecalho(const CabecalhoDicom& cab, quint16 grupo, quint16 elemento) {
    const auto* e = cab.buscar(grupo, elemento);
    if (!e) return QString();
    QByteArray v = e->valor;
    while (!v.isEmpty() && (v.endsWith(' ') || v.endsWith('\0'))) v.chop(1);
    return QString::fromLatin1(v).trimmed();
}

QDate dataCaso(const char (&campo)[20]) {
    return QDate::fromString(RegistroCaso::texto(campo), QStringLiteral("dd/MM/yyyy"));
}

QDate dataCaso(const char (&campo)[23]) {
    return QDate::fromString(RegistroCaso::texto(campo), QStringLiteral("dd/MM/yyyy"));
}

template <std::size_t N>
bool temDataCaso(const char (&campo)[N]) {
    return RegistroCaso::texto(campo).size() == 10;
}

int idDicom(const QString& texto) {
    bool ok = false;
    const int id = texto.toInt(&ok, 10);
    return ok && id >= 0 ? id : 0;
}

QVector<ozra::plataforma::TagDicom> tagsPreenchimento() {
    return {{0x0008, 0x0020}, {0x0008, 0x0080}, {0x0008, 0x0090}, {0x0010, 0x0010},
            {0x0010, 0x0020}, {0x0010, 0x0030}, {0x0010, 0x0040}, {0x0010, 0x4000}};
}

void avisar(const QString& portugues, const QString& ingles) {
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, textoIdioma(portugues, ingles),
                 textoIdioma(QStringLiteral("Paciente"), QStringLiteral("Patient")));
}

}  // namespace

QString nomePacienteDicom(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!n.contains(QLatin1Char('^'))) return n;
    const QStringList partes = n.split(QLatin1Char('^'));
    return partes.value(1) + QLatin1Char(' ') + partes.value(0);
}

int numeroInicial(const QString& texto) {
    qint64 v = 0;
    for (const QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        v = v * 10 + (c.unicode() - '0');
        // A number past the record's field is no id for it.
        if (v > std::numeric_limits<std::int32_t>::max()) return 0;
    }
    return static_cast<int>(v);
}

QString textoIdadePaciente(const QDate& nascimento, const QDate& atendimento) {
    if (!nascimento.isValid() || !atendimento.isValid()) return QString();
    const int meses = (atendimento.year() - nascimento.year()) * 12 + atendimento.month() - nascimento.month();
    const int anos = meses / 12;
    if (anos == 0 || anos > 100) return QStringLiteral("");
    return QString::number(anos) + textoIdioma(QStringLiteral("a "), QStringLiteral("y ")) +
           QString::number(meses - 12 * anos) + QLatin1Char('m');
}

CfrmPaciente::CfrmPaciente(QWidget* pai, LigacoesPaciente ligacoes)
    : QMainWindow(pai), m_ligacoes(std::move(ligacoes)) {
    setAttribute(Qt::WA_DeleteOnClose);
    montarFormulario();
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    if (emIngles()) {
        cmbSexo->clear();
        cmbSexo->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    }
    connect(btnSalvar, &QPushButton::pressed, this, &CfrmPaciente::salvar);
    connect(btnCancelar, &QPushButton::pressed, this, &CfrmPaciente::cancelar);
    connect(btnNovo, &QPushButton::pressed, this, &CfrmPaciente::novo);
    connect(btnBusca, &QPushButton::pressed, this, &CfrmPaciente::Buscar);
    connect(txtBusca, &QLineEdit::returnPressed, this, &CfrmPaciente::Buscar);
    connect(tableView, &QTableView::doubleClicked, this, &CfrmPaciente::seleciona);
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableView, &QTableView::customContextMenuRequested, this, &CfrmPaciente::contextMenuEvent);
    connect(btnFromZentrova, &QPushButton::pressed, this, &CfrmPaciente::fromZentrova);
    listaRaca();
    m_modelo = new CPacientePST(this);
    novoRegistro();
    configuracaoGlobal()->traduzirTela(this);
    setWindowTitle(traduzirChave(configuracaoGlobal()->listaTraducao(), QStringLiteral("Paciente.title"),
                                 QStringLiteral("Paciente"), QString()));
    mostrarRegistro(*m_atual);
    tableView->setModel(m_modelo);
    tableView->resizeColumnsToContents();
    // The date fields show the interface's date form, which their labels tell.
    dateDataAtend->setDisplayFormat(formatoDataIdioma() + QStringLiteral(" HH:mm:ss"));
    dateDataNasc->setDisplayFormat(formatoDataIdioma());
    label_7->setText(rotuloFormatoData());
    label_8->setText(rotuloFormatoData());
    // The exam's date and time take the width their form needs, its label
    // beside it (the fixed 110 px cut the time off).
    for (auto par : {std::make_pair(static_cast<QDateTimeEdit*>(dateDataAtend), label_7),
                     std::make_pair(static_cast<QDateTimeEdit*>(dateDataNasc), label_8)}) {
        QDateTimeEdit* data = par.first;
        data->resize(std::max(data->width(), data->sizeHint().width()), data->height());
        QLabel* rotulo = par.second;
        if (rotulo->x() < data->geometry().right() + 8) rotulo->move(data->geometry().right() + 8, rotulo->y());
    }
    lblIdade->move(std::max(lblIdade->x(), label_8->geometry().right() + 8), lblIdade->y());
}

CfrmPaciente::~CfrmPaciente() = default;

void CfrmPaciente::montarFormulario() {
    setObjectName(QStringLiteral("frmPaciente"));
    setWindowTitle(QStringLiteral("Paciente"));
    resize(410, 322);
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(centro);
    tabWidget = controle<QTabWidget>(centro, "tabWidget", QRect(10, 10, 391, 301));

    auto* cad = new QWidget();
    cad->setObjectName(QStringLiteral("tabCadastro"));
    rotulo(cad, "label", QStringLiteral("ID :"), QRect(10, 20, 71, 20));
    txtId = controle<QLineEdit>(cad, "txtId", QRect(100, 20, 61, 20));
    btnFromZentrova = botao(cad, "btnFromZentrova", QStringLiteral("Importar||Import"), QRect(300, 20, 75, 23));
    rotulo(cad, "label_3", QStringLiteral("Data Atend. :"), QRect(0, 50, 91, 20), true);
    dateDataAtend = controle<QDateTimeEdit>(cad, "dateDataAtend", QRect(100, 50, 110, 22));
    label_7 = rotulo(cad, "label_7", QStringLiteral("d/m/a"), QRect(230, 50, 71, 16));
    rotulo(cad, "label_2", QStringLiteral("Nome :"), QRect(0, 80, 91, 20));
    txtNome = controle<QLineEdit>(cad, "txtNome", QRect(100, 80, 271, 20));
    rotulo(cad, "label_4", QStringLiteral("Data Nasc. :"), QRect(0, 110, 81, 20), true);
    dateDataNasc = controle<QDateEdit>(cad, "dateDataNasc", QRect(100, 110, 110, 22));
    label_8 = rotulo(cad, "label_8", QStringLiteral("d/m/a"), QRect(230, 110, 41, 16));
    lblIdade = rotulo(cad, "lblIdade", QStringLiteral("y m"), QRect(290, 110, 71, 16));
    rotulo(cad, "label_5", QStringLiteral("Sexo :"), QRect(10, 140, 71, 20), true);
    cmbSexo = controle<QComboBox>(cad, "cmbSexo", QRect(100, 140, 111, 22));
    cmbSexo->addItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    rotulo(cad, "label_24", QString::fromUtf8("Raça :||Race:"), QRect(10, 170, 71, 20), true);
    cmbRaca = controle<QComboBox>(cad, "cmbRaca", QRect(100, 170, 111, 22));
    rotulo(cad, "label_6", QString::fromUtf8("Indicação :||Indication:"), QRect(0, 200, 91, 20));
    txtIndicacao = controle<QLineEdit>(cad, "txtIndicacao", QRect(100, 200, 271, 20));
    btnNovo = botao(cad, "btnNovo", QStringLiteral("Novo"), QRect(80, 240, 75, 23));
    btnSalvar = botao(cad, "btnSalvar", QStringLiteral("Salvar"), QRect(160, 240, 75, 23));
    btnCancelar = botao(cad, "btnCancelar", QStringLiteral("Fechar"), QRect(240, 240, 75, 23));
    tabWidget->addTab(cad, textoIdioma(QStringLiteral("Cadastro"), QStringLiteral("Record")));

    auto* lista = new QWidget();
    lista->setObjectName(QStringLiteral("tab_listapac"));
    rotulo(lista, "label_20", QStringLiteral("Nome :"), QRect(10, 10, 41, 16));
    txtBusca = controle<QLineEdit>(lista, "txtBusca", QRect(52, 10, 191, 20));
    btnBusca = botao(lista, "btnBusca", QStringLiteral("Buscar"), QRect(260, 10, 75, 23));
    tableView = controle<QTableView>(lista, "tableView", QRect(10, 40, 361, 201));
    tabWidget->addTab(lista, QStringLiteral("Lista||List"));
    tabWidget->setCurrentIndex(0);
}

RegistroCaso* CfrmPaciente::caso() const {
    return m_ligacoes.caso ? m_ligacoes.caso() : nullptr;
}

void CfrmPaciente::novoRegistro() {
    m_novo = std::make_unique<Paciente>();
    m_atual = m_novo.get();
}

void CfrmPaciente::mostrarRegistro(const Paciente& r) {
    txtId->setText(QString::number(r.id));
    txtNome->setText(r.textoNome());
    const QDate nasc = Paciente::paraData(r.dataNasc);
    const QDate atend = Paciente::paraData(r.dataAtend);
    if (nasc.isValid()) dateDataNasc->setDate(nasc);
    if (atend.isValid()) dateDataAtend->setDate(atend);
    cmbSexo->setCurrentIndex(r.sexo == 'M' ? 0 : 1);
    txtIndicacao->setText(r.textoIndicacao());
    const int i = r.idRaca == 0 ? 0 : cmbRaca->findData(r.idRaca);
    cmbRaca->setCurrentIndex(cmbRaca->count() > 0 ? i : -1);
    const QString idade = textoIdadePaciente(nasc, atend);
    if (!idade.isNull()) lblIdade->setText(idade);
}

void CfrmPaciente::salvar() {
    if (txtNome->text().size() > 50) {
        avisoTraduzido(
            textoIdioma(QStringLiteral("Nome maior que 50 chars"), QStringLiteral("Name longer than 50 chars")),
            QStringLiteral("ltr.nomelongo"), QString());
        return;
    }
    if (txtIndicacao->text().size() > 50) {
        avisoTraduzido(textoIdioma(QStringLiteral("Indicacao maior que 50 chars"),
                                   QStringLiteral("Dentist name longer than 50 chars")),
                       QStringLiteral("ltr.indicacaolonga"), QString());
        return;
    }
    Paciente p = *m_atual;
    p.id = numeroInicial(txtId->text());
    p.definirNome(txtNome->text());
    p.dataNasc = Paciente::deData(dateDataNasc->date());
    p.sexo = cmbSexo->currentText().startsWith(QLatin1Char('F')) ? 'F' : 'M';
    p.definirIndicacao(txtIndicacao->text());
    p.dataAtend = Paciente::deData(dateDataAtend->date());
    p.idRaca = cmbRaca->currentIndex() >= 0 ? cmbRaca->currentData().toInt() : 0;
    const QString arquivo = QStringLiteral("%1.pac").arg(p.id);
    if (!m_modelo->salvar(arquivo, p, true)) {
        avisar(QStringLiteral("O paciente não foi gravado em\n%1")
                   .arg(QDir::toNativeSeparators(m_modelo->caminhoPasta() + arquivo)),
               QStringLiteral("The patient was not written to\n%1")
                   .arg(QDir::toNativeSeparators(m_modelo->caminhoPasta() + arquivo)));
        return;
    }
    recarregarModelo();
    Paciente* lido = buscarPorId(*m_modelo, p.id);
    if (!lido) {
        // The file is there but does not read back as this patient: the form
        // keeps what was typed.
        avisar(QStringLiteral("O paciente %1 gravado não pôde ser lido de volta.").arg(p.id),
               QStringLiteral("The saved patient %1 could not be read back.").arg(p.id));
        return;
    }
    m_atual = lido;
    m_novo.reset();
    mostrarRegistro(*m_atual);
    if (RegistroCaso* c = caso()) {
        c->seqAtend = m_atual->id;
        RegistroCaso::definirTexto(c->paciente, m_atual->textoNome());
        RegistroCaso::definirTexto(c->indicacao, m_atual->textoIndicacao());
        c->sexo = m_atual->sexo;
        RegistroCaso::definirTexto(c->dataNasc,
                                   Paciente::paraData(m_atual->dataNasc).toString(QStringLiteral("dd/MM/yyyy")));
        RegistroCaso::definirTexto(c->dataAtend,
                                   Paciente::paraData(m_atual->dataAtend).toString(QStringLiteral("dd/MM/yyyy")));
        c->idRaca = m_atual->idRaca;
        if (!m_ligacoes.salvarProjeto || !m_ligacoes.salvarProjeto()) {
            avisar(QStringLiteral("O paciente foi gravado, mas o projeto do estudo não foi salvo."),
                   QStringLiteral("The patient was saved, but the study's project was not."));
            if (m_ligacoes.atualizarLegenda) m_ligacoes.atualizarLegenda();
            return;
        }
        if (m_ligacoes.atualizarLegenda) m_ligacoes.atualizarLegenda();
        const QString filtro = configuracaoGlobal()->montarCaminho(
            QStringLiteral("Filtros/"), RegistroCaso::texto(c->aparelho) + QStringLiteral(".ini"));
        if (!QFileInfo::exists(filtro) && m_ligacoes.abrirAparelho) m_ligacoes.abrirAparelho();
    }
    close();
}

void CfrmPaciente::cancelar() {
    close();
}

void CfrmPaciente::novo() {
    novoRegistro();
    m_atual->id = m_modelo->proximoId();
    if (const RegistroCaso* c = caso()) m_atual->definirNome(RegistroCaso::texto(c->paciente));
    mostrarRegistro(*m_atual);
}

void CfrmPaciente::Buscar() {
    auto* novoModelo = new CPacientePST(this);
    novoModelo->pesquisar(txtBusca->text());
    tableView->setModel(novoModelo);
    // The records of the old list live on in their arena; the current one
    // may be among them.
    delete m_modelo;
    m_modelo = novoModelo;
    tableView->resizeColumnsToContents();
}

void CfrmPaciente::seleciona(QModelIndex index) {
    if (!index.isValid()) return;
    const int id = m_modelo->data(m_modelo->index(index.row(), 0)).toInt();
    Paciente* p = buscarPorId(*m_modelo, id);
    if (!p) return;
    m_atual = p;
    m_novo.reset();
    mostrarRegistro(*m_atual);
    tabWidget->setCurrentIndex(0);
}

void CfrmPaciente::contextMenuEvent(QPoint) {
    QMenu menu(this);
    QAction* excluir = menu.addAction(textoIdioma(QStringLiteral("Excluir"), QStringLiteral("Delete")));
    // The chosen entry acts once the menu has closed (the seam answers for
    // a menu no one sees).
    if (escolherMenuUsuario(&menu, QCursor::pos()) == excluir) excluirRegistro();
}

void CfrmPaciente::excluirRegistro() {
    const QModelIndex atual = tableView->currentIndex();
    if (!atual.isValid() || atual.row() >= m_modelo->lista.size()) return;
    Paciente* p = m_modelo->lista.at(atual.row());
    m_atual = p;
    m_novo.reset();
    const QString caminho = m_modelo->caminhoPasta() + QStringLiteral("%1.pac").arg(p->id);
    if (!ozra::analise::removerArquivoRegistro(caminho)) {
        avisar(QStringLiteral("O arquivo não pôde ser excluído:\n%1").arg(QDir::toNativeSeparators(caminho)),
               QStringLiteral("The file could not be deleted:\n%1").arg(QDir::toNativeSeparators(caminho)));
        return;
    }
    recarregarModelo();
    if (m_modelo->lista.isEmpty()) {
        novoRegistro();
    } else {
        m_atual = m_modelo->lista.last();
    }
    mostrarRegistro(*m_atual);
}

void CfrmPaciente::recarregarModelo() {
    auto* novoModelo = new CPacientePST(this);
    tableView->setModel(novoModelo);
    delete m_modelo;
    m_modelo = novoModelo;
    tableView->resizeColumnsToContents();
}

void CfrmPaciente::listaRaca() {
    cmbRaca->clear();
    CRacaPST racas;
    for (const Raca* r : racas.lista) cmbRaca->addItem(r->textoNome(), r->id);
    cmbRaca->model()->sort(0, Qt::AscendingOrder);
    cmbRaca->setCurrentIndex(cmbRaca->count() > 0 ? 0 : -1);
}

void CfrmPaciente::fromZentrova() {
    const QString base = urlServidorImagens(CLoginNuvem().app);
    if (base == QLatin1String("erro")) {
        avisar(QStringLiteral("O servidor de imagens não está configurado."),
               QStringLiteral("The image server is not configured."));
        return;
    }
    const QString url = caminhoListaPorNomeServidorClinica(base, QString::number(numeroInicial(txtId->text())));
    const QJsonDocument doc = ozra::plataforma::lerJson(requisicaoGet(url).toUtf8());
    if (!doc.isArray()) {
        gravarLog(QStringLiteral("[frmPaciente] the clinic server's patient reply is no list"));
        return;
    }
    for (const QJsonValue& v : doc.array()) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        txtNome->setText(o.value(QStringLiteral("Paciente")).toString());
        txtIndicacao->setText(o.value(QStringLiteral("Indicacao")).toString());
        cmbSexo->setCurrentIndex(o.value(QStringLiteral("Sexo")).toString().startsWith(QLatin1Char('M')) ? 0 : 1);
        const QDate nasc = QDate::fromString(o.value(QStringLiteral("DataNasc")).toString().left(10), Qt::ISODate);
        if (nasc.isValid()) dateDataNasc->setDate(nasc);
    }
}

void CfrmPaciente::preencherDoDicom() {
    novoRegistro();
    Paciente& p = *m_atual;
    const RegistroCaso* c = caso();
    if (!c) {
        // No study: nothing to fill from.
        mostrarRegistro(p);
        return;
    }
    const QString pasta = m_ligacoes.pastaEstudo ? m_ligacoes.pastaEstudo() : QString();
    QStringList nomes;
    if (!pasta.isEmpty()) {
        nomes = listarArquivos(pasta, QStringLiteral("*.dcm"));
        if (nomes.isEmpty()) nomes = listarArquivos(pasta, QStringLiteral("*"));
        if (nomes.isEmpty()) nomes = listarArquivos(pasta, QStringLiteral("*.*"));
    }
    QStringList caminhos;
    const QDir d(pasta);
    for (const QString& n : nomes)
        if (QFileInfo(d.filePath(n)).isFile()) caminhos << d.filePath(n);
    // One call for every candidate: the child reads them in turn, and one
    // that kills it is reported unreadable.
    const QVector<CabecalhoDicom> cabecalhos =
        caminhos.isEmpty() ? QVector<CabecalhoDicom>()
                           : CGuardaDicom::compartilhada().lerCabecalhos(caminhos, tagsPreenchimento());
    const CabecalhoDicom* lido = nullptr;
    for (const CabecalhoDicom& cab : cabecalhos)
        if (cab.lido) {
            lido = &cab;
            break;
        }
    QString nome, indicacao;
    if (lido) {
        nome = valorCabecalho(*lido, 0x0010, 0x0010);
        if (RegistroCaso::texto(c->paciente).size() > 1) nome = RegistroCaso::texto(c->paciente);
        p.id = idDicom(valorCabecalho(*lido, 0x0010, 0x0020));
        if (c->seqAtend > 0) p.id = c->seqAtend;
        p.dataNasc =
            Paciente::deData(QDate::fromString(valorCabecalho(*lido, 0x0010, 0x0030), QStringLiteral("yyyyMMdd")));
        if (temDataCaso(c->dataNasc)) p.dataNasc = Paciente::deData(dataCaso(c->dataNasc));
        p.sexo = valorCabecalho(*lido, 0x0010, 0x0040).startsWith(QLatin1Char('F')) ? 'F' : 'M';
        p.dataAtend =
            Paciente::deData(QDate::fromString(valorCabecalho(*lido, 0x0008, 0x0020), QStringLiteral("yyyyMMdd")));
        if (temDataCaso(c->dataAtend)) p.dataAtend = Paciente::deData(dataCaso(c->dataAtend));
        indicacao = valorCabecalho(*lido, 0x0008, 0x0090);
        if (indicacao.isEmpty()) indicacao = valorCabecalho(*lido, 0x0010, 0x4000);
        if (indicacao.isEmpty() || indicacao == QLatin1String("-^-")) indicacao = valorCabecalho(*lido, 0x0008, 0x0080);
        if (RegistroCaso::texto(c->indicacao).size() > 1) indicacao = RegistroCaso::texto(c->indicacao);
    } else {
        nome = RegistroCaso::texto(c->paciente);
        p.id = c->seqAtend;
        p.dataNasc = Paciente::deData(dataCaso(c->dataNasc));
        p.dataAtend = Paciente::deData(dataCaso(c->dataAtend));
        p.sexo = c->sexo == 'F' ? 'F' : 'M';
        indicacao = RegistroCaso::texto(c->indicacao);
    }
    const ResumoDicom resumo = m_ligacoes.resumoDicom ? m_ligacoes.resumoDicom() : ResumoDicom();
    auto tag = [&](const char* chave, QString* valor) {
        const ElementoDicom* e = buscarTagDicom(resumo, QLatin1String(chave));
        if (e && valor) *valor = e->valor.trimmed();
        return e != nullptr;
    };
    QString v;
    if (nome.isEmpty() && tag("0010,0010", &v)) nome = v;
    if (p.id == 0 && tag("0010,0020", &v)) p.id = idDicom(v);
    if (!temDataCaso(c->dataNasc) && tag("0010,0030", &v))
        p.dataNasc = Paciente::deData(QDate::fromString(v, QStringLiteral("dd/MM/yyyy")));
    if (!temDataCaso(c->dataAtend) && tag("0008,0020", &v))
        p.dataAtend = Paciente::deData(QDate::fromString(v, QStringLiteral("dd/MM/yyyy")));
    if (indicacao.isEmpty() && tag("0008,0090", &v)) indicacao = v;
    if (indicacao.isEmpty() && tag("0010,4000", &v)) indicacao = v;
    if (indicacao.isEmpty()) indicacao = RegistroCaso::texto(c->indicacao);
    p.definirNome(nomePacienteDicom(nome));
    p.definirIndicacao(indicacao);
    mostrarRegistro(p);
}
