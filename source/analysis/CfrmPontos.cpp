#include "analysis/CfrmPontos.h"

#include "analysis/FormularioTabela.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CamposFixos.h"
#include "app/Traducao.h"
#include "app/ui/AbridoresJanelas.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/ArenaRegistros.h"
#include "stores/ArquivosRegistro.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CBuildPST.h"
#include "stores/CPontosPST.h"
#include "stores/ListaRegistros.h"
#include "stores/ListagemPastas.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cstring>

using namespace ozra::analise;
using ozra::binario::Codificacao;
using ozra::binario::definirCampo;
using ozra::binario::textoCampo;

namespace {

const QString kPasta = QStringLiteral("Pontos/");
constexpr std::size_t kLarguraFerramenta = sizeof(Ponto::ferramenta);
constexpr std::size_t kLarguraFiltro = sizeof(Ponto::filtro1);

struct Ferramenta {
    const char* portugues;
    const char* ingles;
};

const Ferramenta kFerramentas[] = {
    {"", ""},
    {"Bissetriz", "Bisector"},
    {"Bissetriz 4 Pontos", "Bisector 4 Points"},
    {"Bissetriz 45 Graus", "45 Degree Bisector"},
    {"Circulo", "Circle"},
    {"Linha Mediana", "Median Line"},
    {"Linha Paralela", "Parallel Line"},
    {"Linha Paralela Movel", "Movable Parallel Line"},
    {"Linha Perp. Horz.", "Horiz. Perp. Line"},
    {"Linha Perpendicular", "Perpendicular Line"},
    {"Meia Lua", "Half Moon"},
    {"Paquimetro", "Caliper"},
    {"Reta", "Line"},
    {"Reta Continua", "Continuous Line"},
    {"Reta Móvel", "Movable Line"},
    {"Xi", "Xi"},
};

/// The stored bytes of a text field (up to its first zero byte).
template <std::size_t N>
QByteArray bytesCampo(const char (&c)[N]) {
    return QByteArray(c, static_cast<int>(ozra::binario::comprimentoCampo(c, N)));
}

/// Selects the item whose text, cut to a field of `largura` bytes as a save
/// cuts it, equals `armazenado`; keeps the current item when none does.
void selecionarPorTextoArmazenado(QComboBox* combo, const QByteArray& armazenado, std::size_t largura) {
    for (int i = 0; i < combo->count(); ++i)
        if (ozra::binario::cortarTexto(combo->itemText(i), largura, Codificacao::Utf8) == armazenado) {
            combo->setCurrentIndex(i);
            return;
        }
}

/// The text an item stands for: its value when it has a text one (a
/// filter's file name), else its text.
QString valorItem(const QComboBox* combo, int i) {
    const QVariant v = combo->itemData(i);
    return v.userType() == QMetaType::QString ? v.toString() : combo->itemText(i);
}

/// selecionarPorTextoArmazenado over the items' values.
void selecionarPorValorArmazenado(QComboBox* combo, const QByteArray& armazenado, std::size_t largura) {
    for (int i = 0; i < combo->count(); ++i)
        if (ozra::binario::cortarTexto(valorItem(combo, i), largura, Codificacao::Utf8) == armazenado) {
            combo->setCurrentIndex(i);
            return;
        }
}

/// The folder of the 3D filters, whatever the case of its name on disk.
QString pastaFiltros() {
    return ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("Filtros")));
}

/// The preview beside a filter file: its name with ".bmp" for the
/// extension, found whatever its case. No icon when it is missing or cannot
/// be read as a picture.
QIcon iconeFiltro(const QDir& pasta, const QString& base) {
    const QString caminho = ozra::plataforma::encontrarSemCaixa(pasta.filePath(base + QStringLiteral(".bmp")));
    if (caminho.isEmpty()) return QIcon();
    QImageReader leitor(caminho);
    const QImage imagem = leitor.read();
    return imagem.isNull() ? QIcon() : QIcon(QPixmap::fromImage(imagem));
}

/// The record file of a point ("Pontos/<id><extensao>" of the data folder).
QString caminhoPonto(int id, const char* extensao) {
    return ozra::registros::caminhoRegistro(kPasta, QString::number(id) + QLatin1String(extensao), true);
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

}  // namespace

CfrmPontos::CfrmPontos(QWidget* pai)
    : CJanelaTabela(pai, QStringLiteral("frmPontos"), QStringLiteral("Pontos"), Lista::ComBusca) {
    // The search box's label goes by the name this form gives it.
    label_7->setObjectName(QStringLiteral("label_20"));

    QWidget* aba = tabCadastro;
    auto* campos = new QFormLayout();
    txtSigla = novaCaixa(aba, "txtSigla");
    txtSequencia = novaCaixa(aba, "txtSequencia");
    txtDescricao = new QTextEdit(aba);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    txtDescricao->setAcceptRichText(false);
    txtDescricao->setMaximumHeight(60);
    btnCalculado = new QPushButton(QStringLiteral("Calculados\n   x  +\n  %  -"), aba);
    btnCalculado->setObjectName(QStringLiteral("btnCalculado"));
    const char* const nomesFiltros[] = {"cmbFiltro1", "cmbFiltro2", "cmbFiltro3"};
    for (int i = 0; i < 3; ++i) {
        cmbFiltro[i] = novaLista(aba, nomesFiltros[i]);
        cmbFiltro[i]->setIconSize(QSize(60, 60));
    }
    btnCor = new QPushButton(aba);
    btnCor->setObjectName(QStringLiteral("btnCor"));
    cmbGrupo = novaLista(aba, "cmbGrupo");

    campos->addRow(rotulo(aba, "label_4", QStringLiteral("Sigla :")), txtSigla);
    campos->addRow(rotulo(aba, "label_15", QStringLiteral("Sequencia :")), txtSequencia);
    auto* descricao = new QHBoxLayout();
    descricao->addWidget(txtDescricao, 1);
    descricao->addWidget(btnCalculado);
    campos->addRow(
        rotulo(aba, "label_3", textoIdioma(QString::fromUtf8("Descrição :"), QStringLiteral("Description:"))),
        descricao);
    campos->addRow(rotulo(aba, "label_18", QStringLiteral("Filtro 1 :")), cmbFiltro[0]);
    campos->addRow(rotulo(aba, "label_16", QStringLiteral("Filtro 2 : ")), cmbFiltro[1]);
    campos->addRow(rotulo(aba, "label_17", QStringLiteral("Filtro 3 : ")), cmbFiltro[2]);
    campos->addRow(rotulo(aba, "label_19", QStringLiteral("Cor :")), btnCor);
    campos->addRow(rotulo(aba, "label_21", QStringLiteral("Grupo :")), cmbGrupo);
    areaCadastro()->addLayout(campos);

    tab_3 = new QWidget();
    tab_3->setObjectName(QStringLiteral("tab_3"));
    auto* ferramentas = new QGridLayout(tab_3);
    cmbFerramentas = novaLista(tab_3, "cmbFerramentas");
    for (const Ferramenta& f : kFerramentas)
        cmbFerramentas->addItem(textoIdioma(QString::fromUtf8(f.portugues), QString::fromUtf8(f.ingles)));
    ferramentas->addWidget(
        rotulo(tab_3, "label_5", textoIdioma(QStringLiteral("Ferramentas :"), QStringLiteral("Tools:"))), 0, 0);
    ferramentas->addWidget(cmbFerramentas, 0, 1, 1, 4);
    const char* const colunas[] = {"Desvio X :", "Desvio Y :", "Desvio Z :"};
    for (int k = 0; k < 3; ++k)
        ferramentas->addWidget(rotulo(tab_3, QByteArray("label_").append(QByteArray::number(12 + k)).constData(),
                                      QLatin1String(colunas[k])),
                               1, 2 + k);
    const char eixos[] = {'X', 'Y', 'Z'};
    for (int i = 0; i < 6; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        ferramentas->addWidget(rotulo(tab_3, QByteArray("label_").append(QByteArray::number(6 + i)).constData(),
                                      QStringLiteral("Ponto %1 : ").arg(i + 1)),
                               2 + i, 0);
        cmbPonto[i] = novaLista(tab_3, QByteArray("cmbPonto").append(n).constData());
        ferramentas->addWidget(cmbPonto[i], 2 + i, 1);
        for (int k = 0; k < 3; ++k) {
            txtDesvio[i][k] = novaCaixa(tab_3, QByteArray("txtDesvio").append(eixos[k]).append(n).constData());
            ferramentas->addWidget(txtDesvio[i][k], 2 + i, 2 + k);
        }
    }
    btnCorrigirSeq = new QPushButton(QStringLiteral("Corrigir Sequencias"), tab_3);
    btnCorrigirSeq->setObjectName(QStringLiteral("btnCorrigirSeq"));
    ferramentas->addWidget(btnCorrigirSeq, 8, 0, 1, 5, Qt::AlignRight);
    ferramentas->setRowStretch(9, 1);
    tabWidget->addTab(tab_3, textoIdioma(QStringLiteral("Ferramentas"), QStringLiteral("Tools")));

    lblMsg = rotulo(centralWidget(), "lblMsg", QStringLiteral("..."));
    centralWidget()->layout()->addWidget(lblMsg);
    resize(491, 334);

    connect(btnCor, &QPushButton::pressed, this, [this] { AlteraCor(); });
    connect(btnCalculado, &QPushButton::pressed, this, [this] { abrirCalculados(); });
    connect(btnCorrigirSeq, &QPushButton::pressed, this, [this] { corrigirSeq(); });

    CarregarPontos();
    ListaPontos();
    tableView->resizeColumnsToContents();
    m_novo = false;
}

void CfrmPontos::trocarLista(CPontosPST* nova) {
    if (!nova) {
        nova = new CPontosPST(this);
        nova->carregarTipo(0);
    }
    CPontosPST* antiga = m_lista;
    m_lista = nova;
    liberarSeSolto(antiga);
}

void CfrmPontos::mostrarModelo(CPontosPST* modelo) {
    auto* antigo = qobject_cast<CPontosPST*>(tableView->model());
    tableView->setModel(modelo);
    if (antigo != modelo) liberarSeSolto(antigo);
}

void CfrmPontos::liberarSeSolto(CPontosPST* modelo) {
    // The records stay: the current record and the open study may hold them.
    if (modelo && modelo != m_lista && modelo != tableView->model()) modelo->deleteLater();
}

void CfrmPontos::mostrarRegistro(Ponto* registro) {
    if (!registro) return;
    const Ponto& r = *registro;
    lblMsg->clear();
    if (r.id != 0) {
        mostrarId(r.id, 0);
        txtSequencia->setText(QString::number(r.sequencia));
        selecionarPorTextoArmazenado(cmbFerramentas, bytesCampo(r.ferramenta), kLarguraFerramenta);
    } else {
        trocarLista();
        // Counted on disk now: an id shown and never saved is proposed again.
        mostrarId(0, ozra::registros::proximoIdEmDisco(m_lista->caminhoPasta(), m_lista->padrao()));
        txtSequencia->setText(QString::number(m_lista->lista.size() + 1));
        cmbFerramentas->setCurrentIndex(0);
    }
    txtNome->setText(textoCampo(r.nome, Codificacao::Utf8));
    txtDescricao->setPlainText(textoCampo(r.descricao, Codificacao::Utf8));
    txtSigla->setText(textoCampo(r.sigla, Codificacao::Utf8));
    for (int i = 0; i < 6; ++i) {
        selecionarPorDado(cmbPonto[i], *r.pontoF(i));
        const Ponto3d& d = *r.desvio(i);
        const double v[3] = {d.x, d.y, d.z};
        for (int k = 0; k < 3; ++k) txtDesvio[i][k]->setText(textoNumero(v[k]));
    }
    const QByteArray filtros[] = {bytesCampo(r.filtro1), bytesCampo(r.filtro2), bytesCampo(r.filtro3)};
    for (int i = 0; i < 3; ++i) selecionarPorValorArmazenado(cmbFiltro[i], filtros[i], kLarguraFiltro);
    cmbGrupo->setCurrentIndex(r.grupo < 0 ? 0 : r.grupo);
    definirCorBotao(btnCor, r.cor.modelo == 0 ? QColor(Qt::black) : r.cor.paraQColor());
}

void CfrmPontos::CarregarPontos() {
    CPontosPST todos;
    QList<ItemRegistro> pontos;
    for (const Ponto* p : todos.lista) pontos << ItemRegistro(textoCampo(p->nome, Codificacao::Utf8), p->id);
    for (QComboBox* c : cmbPonto) preencherListaRegistros(c, pontos, QStringLiteral(""));
    // Read only for their names and ids: nothing else has seen them.
    for (Ponto* p : todos.lista) ArenaRegistros<Ponto>::liberar(p);
    todos.lista.clear();

    const QString pasta = pastaFiltros();
    const QDir d(pasta);
    QList<QPair<QString, QIcon>> filtros;
    for (const char* padrao : {"*.flt", "*.f3d"})
        for (const QString& arquivo : listarArquivos(pasta, QLatin1String(padrao))) {
            const QString base = arquivo.left(arquivo.size() - 4);
            filtros << qMakePair(base, iconeFiltro(d, base));
        }
    for (QComboBox* c : cmbFiltro) {
        const QSignalBlocker bloqueio(c);
        c->clear();
        c->addItem(QString(), 0);
        // The name shown in the interface's language; the file name, which
        // the record stores, as the item's value.
        for (const auto& f : filtros) c->addItem(f.second, rotuloFiltro(f.first), f.first);
    }

    const QSignalBlocker bloqueio(cmbGrupo);
    cmbGrupo->clear();
    const QStringList grupos = gruposPonto();
    for (int i = 0; i < grupos.size(); ++i) cmbGrupo->addItem(grupos.at(i), i);
}

void CfrmPontos::ListaPontos() {
    trocarLista();
    if (txtBusca->text().isEmpty())
        mostrarModelo(m_lista);
    else
        Buscar();
    m_ponto = m_lista->lista.isEmpty() ? CPontosPST::novoPonto() : m_lista->lista.first();
    mostrarRegistro(m_ponto);
}

void CfrmPontos::Buscar() {
    auto* busca = new CPontosPST(this);
    busca->pesquisar(txtBusca->text(), 0);
    trocarLista(busca);
    mostrarModelo(busca);
}

void CfrmPontos::seleciona(const QModelIndex& indice) {
    trocarLista();
    Ponto* r = buscarPorIdLista(m_lista->lista, idDaLinha(indice));
    if (!indice.isValid() || !r) return;
    m_ponto = r;
    mostrarRegistro(m_ponto);
    selecionarCadastro();
}

void CfrmPontos::novo() {
    m_novo = true;
    m_ponto = CPontosPST::novoPonto();
    mostrarRegistro(m_ponto);
}

void CfrmPontos::cancelar() {
    CJanelaTabela::cancelar();
}

void CfrmPontos::salvar() {
    if (!m_ponto) return;
    // A success shown before must not stand for this save.
    lblMsg->clear();
    Ponto& r = *m_ponto;
    // What the record held, for a write that fails: the record is shared
    // with the working list and the open study's table.
    const QByteArray antes = r.paraBytes();
    r.id = lerInteiro(txtId->text());
    definirCampo(r.nome, txtNome->text(), Codificacao::Utf8);
    definirCampo(r.sigla, txtSigla->text(), Codificacao::Utf8);
    definirCampo(r.descricao, txtDescricao->toPlainText(), Codificacao::Utf8);
    r.sequencia = lerInteiro(txtSequencia->text());
    definirCampo(r.ferramenta, cmbFerramentas->currentText(), Codificacao::Utf8);
    for (int i = 0; i < 6; ++i) {
        *r.pontoF(i) = dadoInteiro(cmbPonto[i]);
        Ponto3d& d = *r.desvio(i);
        d.x = lerNumero(txtDesvio[i][0]->text());
        d.y = lerNumero(txtDesvio[i][1]->text());
        d.z = lerNumero(txtDesvio[i][2]->text());
    }
    definirCampo(r.filtro1, valorItem(cmbFiltro[0], cmbFiltro[0]->currentIndex()), Codificacao::Utf8);
    definirCampo(r.filtro2, valorItem(cmbFiltro[1], cmbFiltro[1]->currentIndex()), Codificacao::Utf8);
    definirCampo(r.filtro3, valorItem(cmbFiltro[2], cmbFiltro[2]->currentIndex()), Codificacao::Utf8);
    r.cor = CorBinaria::deQColor(corBotao(btnCor));
    r.tipo = 0;
    // A group the list does not hold (a position no item has) is kept.
    if (cmbGrupo->currentIndex() >= 0) r.grupo = cmbGrupo->currentIndex();

    if (!CPontosPST::salvarPonto(QStringLiteral("%1.pto").arg(r.id), r, true)) {
        const QString caminho = caminhoPonto(r.id, ".pto");
        r.lerBytes(antes.constData(), Ponto::TAMANHO);
        informarFalhaGravacao(caminho.isEmpty() ? QStringLiteral("%1.pto").arg(r.id) : caminho);
        return;
    }
    const bool copiaGravada = CPontosPST::exportarXml(QStringLiteral("%1.xml").arg(r.id), r, true);
    if (!copiaGravada) informarFalhaGravacao(caminhoPonto(r.id, ".xml"));

    // The saved record, for the study: reloading the list makes another
    // record current.
    Ponto* salvo = m_ponto;
    if (m_novo) {
        CarregarPontos();
        ListaPontos();
    } else {
        tableView->viewport()->update();
    }
    if (CBuildPST* estudo = dadosDoEstudoAberto()) {
        CPontosPST* tabela = estudo->pontos();
        substituirOuAcrescentar(tabela->lista, salvo);
        tabela->anunciarReinicio();
        if (copiaGravada) informarSalvo(QStringLiteral("Pontos"), AvisoSalvo::Bandeja);
    }
    if (copiaGravada) lblMsg->setText(QStringLiteral("Registro salvo com sucesso!"));
    m_novo = false;
}

void CfrmPontos::AlteraCor() {
    escolherCorBotao(btnCor, this);
}

void CfrmPontos::abrirCalculados() {
    if (abrirEditorRegistroSobre(abridoresJanelas().editorPontosCalculados, this, "CfrmPontosCalculados")) return;
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 textoIdioma(QString::fromUtf8("O editor \"Pontos Calculados\" não está disponível nesta versão."),
                             QStringLiteral("The \"Calculated Points\" editor is not available in this version.")));
}

void CfrmPontos::contextMenuEvent(const QPoint& ponto) {
    CJanelaTabela::contextMenuEvent(ponto);
}

void CfrmPontos::excluirRegistro() {
    int id = 0;
    if (!idLinhaAtual(&id)) return;
    if (auto* mostrado = qobject_cast<CPontosPST*>(tableView->model()))
        if (Ponto* r = buscarPorIdLista(mostrado->lista, id)) m_ponto = r;
    // Only the record: its XML copy stays.
    const QString caminho = caminhoPonto(id, ".pto");
    if (!removerArquivoRegistro(caminho)) {
        informarFalhaExclusao(caminho);
        return;
    }
    CarregarPontos();
    ListaPontos();
}

void CfrmPontos::corrigirSeq() {
    if (!m_lista) return;
    QHash<const Ponto*, std::int32_t> anteriores;
    for (Ponto* p : m_lista->lista) {
        anteriores.insert(p, p->sequencia);
        p->sequencia = p->id;
    }
    m_lista->ordenar();
    QStringList falhas;
    for (int i = 0; i < m_lista->lista.size(); ++i) {
        Ponto* p = m_lista->lista.at(i);
        p->sequencia = 1 + 10 * i;
        if (!CPontosPST::salvarPonto(QStringLiteral("%1.pto").arg(p->id), *p, true)) {
            // Kept as stored, so what is shown matches the file.
            p->sequencia = anteriores.value(p);
            falhas << caminhoPonto(p->id, ".pto");
        }
    }
    informarFalhasGravacao(falhas);
}
