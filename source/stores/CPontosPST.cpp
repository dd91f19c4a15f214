/*
 * Reads point records from the point folder into the list the table model shows, and writes them
 * back as binary records, XML or per-case copies. The filtered loads read the whole folder through
 * lerTodos, free the points they reject and hand the kept ones to the store, so the list itself
 * holds plain pointers. Changes to the list run between the model's begin and end calls, so that
 * views stay in step. The flag m_porCaso, set by the study constructor, decides whether data()
 * answers with icons.
 */
#include "stores/CPontosPST.h"

#include "app/CamposFixos.h"
#include "app/Traducao.h"
#include "stores/ConsultaPontosEstudo.h"
#include "stores/IConsultaEstudo.h"

#include <QXmlStreamWriter>

#include <algorithm>

using namespace ozra::binario;

namespace {
const QString kPasta = QStringLiteral("Pontos/");
const QString kPadrao = QStringLiteral("*.pto");
// First id of the registration pairs: left points take the even ids from here, right points the
// odd ones.
constexpr int kIdRegistro = 10000;

// Kind 0 stands for a range: asking for 0 accepts -1 and 0, while asking for 2 accepts exactly 2.
bool correspondeTipo(const Ponto& p, int tipo) {
    return tipo == 0 ? p.tipo <= 0 : p.tipo == tipo;
}

// The sort is stable, so points with equal sequence numbers keep the order they had before.
void ordenarPorSequencia(QList<Ponto*>& l) {
    std::stable_sort(l.begin(), l.end(), [](const Ponto* a, const Ponto* b) { return a->sequencia < b->sequencia; });
}

/// The points `aceita` keeps, in their order; the others are freed.
template <class Aceita>
QList<Ponto*> manter(const QList<Ponto*>& todos, Aceita aceita) {
    QList<Ponto*> r;
    for (Ponto* p : todos) {
        if (aceita(*p))
            r << p;
        else
            delete p;
    }
    return r;
}

// Six significant digits with a point as decimal sign in every locale: 123.456789 gives "123.457"
// and 1234567 gives "1.23457e+06". The XML is therefore rounded.
QString numero(double v) {
    return QString::number(v, 'g', 6);
}
}  // namespace

CPontosPST::CPontosPST(QObject* pai) : CArmazemFixo<Ponto>(kPasta, kPadrao, pai) {
    carregar();
}

// The unnamed int is ignored. Without an open study the constructor returns before m_porCaso is
// set, which leaves the list unfilled and data() without icons.
CPontosPST::CPontosPST(int, QObject* pai) : CArmazemFixo<Ponto>(kPasta, kPadrao, pai) {
    if (!estudoConsultado()) return;
    m_porCaso = 1;
    m_marcado = QIcon(QStringLiteral(":/img/img/Sim.png"));
    m_desmarcado = QIcon(QStringLiteral(":/img/img/Nao.png"));
    m_necessario = QIcon(QStringLiteral(":/img/img/Gray.png"));
    carregarGrupo(0);
}

Ponto* CPontosPST::novoPonto() {
    return ArenaRegistros<Ponto>::adotar(new Ponto());
}

// The number of bytes really read is passed on, not TAMANHO, so a short file never makes lerBytes
// run past the buffer.
Ponto* CPontosPST::lerPonto(const QString& nome, bool relativo) {
    auto p = std::make_unique<Ponto>();
    const QByteArray dados = ozra::registros::lerInicioArquivo(ozra::registros::caminhoRegistro(kPasta, nome, relativo),
                                                               static_cast<qint64>(Ponto::TAMANHO));
    p->lerBytes(dados.constData(), static_cast<std::size_t>(dados.size()));
    return p.release();
}

bool CPontosPST::salvarPonto(const QString& nome, const Ponto& registro, bool relativo) {
    return ozra::registros::gravarArquivoRegistro(ozra::registros::caminhoRegistro(kPasta, nome, relativo),
                                                  registro.paraBytes(), relativo);
}

// Elements are written in a fixed order into a QString, so the line ends can be replaced as text
// before the UTF-8 conversion.
QByteArray CPontosPST::documentoXml(const Ponto& p) {
    QString texto;
    QXmlStreamWriter w(&texto);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(4);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("CPontos"));
    w.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("?"));
    w.writeAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("?"));
    auto inteiro = [&](const char* nome, int v) { w.writeTextElement(QLatin1String(nome), QString::number(v)); };
    auto real = [&](const char* nome, double v) { w.writeTextElement(QLatin1String(nome), numero(v)); };
    auto txt = [&](const char* nome, const QString& v) { w.writeTextElement(QLatin1String(nome), v); };
    inteiro("id", p.id);
    txt("nome", textoCampo(p.nome, Codificacao::Utf8));
    txt("sigla", textoCampo(p.sigla, Codificacao::Utf8));
    txt("descricao", textoCampo(p.descricao, Codificacao::Utf8));
    inteiro("sequencia", p.sequencia);
    real("x", p.x);
    real("y", p.y);
    real("z", p.z);
    txt("filtro1", textoCampo(p.filtro1, Codificacao::Utf8));
    txt("filtro2", textoCampo(p.filtro2, Codificacao::Utf8));
    txt("filtro3", textoCampo(p.filtro3, Codificacao::Utf8));
    inteiro("tipo", p.tipo);
    txt("ferramenta", textoCampo(p.ferramenta, Codificacao::Utf8));
    // Indexes 0 to 5 become the elements pontoF1 to pontoF6.
    for (int i = 0; i < 6; ++i)
        w.writeTextElement(QStringLiteral("pontoF%1").arg(i + 1), QString::number(*p.pontoF(i)));
    real("aux1", p.aux1);
    real("aux2", p.aux2);
    inteiro("tipoCalculo", p.tipoCalculo);
    inteiro("grupo", p.grupo);
    real("aux3", p.aux3);
    w.writeEndElement();
    w.writeEndDocument();
    // The format's line ends are CR LF.
    texto.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return texto.toUtf8();
}

// The name resolves exactly as in salvarPonto, so giving both the same name would address the same
// file.
bool CPontosPST::exportarXml(const QString& nome, const Ponto& registro, bool relativo) {
    return ozra::registros::gravarArquivoRegistro(ozra::registros::caminhoRegistro(kPasta, nome, relativo),
                                                  documentoXml(registro), relativo);
}

// The caller owns the returned points and must keep or delete each one. The names are joined to
// the folder first, hence the false flag.
QList<Ponto*> CPontosPST::lerTodos() const {
    QList<Ponto*> r;
    const QDir d(caminhoPasta());
    for (const QString& n : listarArquivos(caminhoPasta(), kPadrao)) r << lerPonto(d.filePath(n), false);
    return r;
}

// The qualified call is required: this method hides the base class's carregar, which takes the
// folder.
void CPontosPST::carregar() {
    CArmazemFixo<Ponto>::carregar(caminhoPasta());
}

void CPontosPST::ordenarCarregados() {
    std::stable_sort(lista.begin(), lista.end(), [](const Ponto* a, const Ponto* b) { return a->id < b->id; });
}

// Points of group 0 or 1 stay, and those of group 2 and up are deleted by `manter`. Filtering
// comes before guardarTodos, so the store never receives a pointer that is about to be freed.
// Points of the previous list are dropped here without being deleted.
void CPontosPST::carregarGrupo(int tipo) {
    beginResetModel();
    lista = manter(lerTodos(), [tipo](const Ponto& p) { return correspondeTipo(p, tipo) && p.grupo < 2; });
    guardarTodos(lista);
    ordenarPorSequencia(lista);
    endResetModel();
}

void CPontosPST::carregarTipo(int tipo) {
    beginResetModel();
    lista = manter(lerTodos(), [tipo](const Ponto& p) { return correspondeTipo(p, tipo); });
    guardarTodos(lista);
    ordenarPorSequencia(lista);
    endResetModel();
}

// Clearing the list drops pointers and deletes nothing. Each point read is then either handed to
// the store or deleted, and no sort follows.
void CPontosPST::pesquisar(const QString& texto, int tipo) {
    beginResetModel();
    lista.clear();
    for (Ponto* p : lerTodos()) {
        if (correspondeTipo(*p, tipo) && ozra::registros::selecionadoPorPesquisa(texto, p->id, textoNomeRegistro(*p)))
            lista << guardar(p);
        else
            delete p;
    }
    endResetModel();
}

// The reset makes views read every row again, and indexes they held before it are no longer valid.
void CPontosPST::ordenar() {
    beginResetModel();
    ordenarPorSequencia(lista);
    endResetModel();
}

int CPontosPST::indicePorId(int id) const {
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i)->id == id) return i;
    return -1;
}

// A second call adds nothing once id 10000 is listed, even if it asks for more pairs. The last row
// given to Qt is inclusive: with 5 points and 2 pairs the new rows are 5 to 8. Zero pairs must
// leave early, since the range would end before it starts.
void CPontosPST::adicionarPontosRegistro(int pares) {
    if (indicePorId(kIdRegistro) >= 0 || pares <= 0) return;
    beginInsertRows(QModelIndex(), lista.size(), lista.size() + 2 * pares - 1);
    for (int n = 1; n <= pares; ++n) {
        const struct {
            int id;
            const char* nome;
        } lados[] = {{kIdRegistro + 2 * (n - 1), "Reg Left %0"}, {kIdRegistro + 1 + 2 * (n - 1), "Reg Right %0"}};
        // For n = 2 this adds 10002 "Reg Left 2" and 10003 "Reg Right 2". The sequence equals the
        // id, so sorting by sequence keeps each pair together.
        for (const auto& l : lados) {
            auto* p = new Ponto();
            p->id = l.id;
            p->sequencia = l.id;
            definirCampo(p->nome, QString::fromLatin1(l.nome).replace(QLatin1String("%0"), QString::number(n)),
                         Codificacao::Utf8);
            lista << guardar(p);
        }
    }
    endInsertRows();
}

// The copy is read into a local list first, so a failed read leaves the current list and the views
// untouched. The order of the copy is kept.
bool CPontosPST::carregarCopia(const QString& caminho, bool relativo) {
    QList<Ponto*> lidos;
    if (!ozra::registros::lerCopiaCaso(caminhoDadosSe(kPasta, caminho, relativo), lidos)) return false;
    guardarTodos(lidos);
    beginResetModel();
    lista = lidos;
    endResetModel();
    return true;
}

// Registration points in the list are written too, so a list read back from such a copy makes
// adicionarPontosRegistro add nothing.
bool CPontosPST::salvarCopia(const QString& caminho) const {
    return ozra::registros::gravarCopiaCaso(caminho, lista);
}

QJsonArray CPontosPST::paraJson() const {
    QJsonArray a;
    for (const Ponto* p : lista) a.append(p->paraJson());
    return a;
}

// The table is flat: a valid parent is a row, and rows have no children.
int CPontosPST::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : 3;
}

QVariant CPontosPST::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid() || indice.row() >= lista.size()) return {};
    const Ponto* p = lista.at(indice.row());
    if (papel == Qt::DisplayRole) {
        switch (indice.column()) {
            case 0: return QString::number(p->id);
            case 1: return textoCampo(p->nome, Codificacao::Utf8);
            case 2: return textoCampo(p->sigla, Codificacao::Utf8);
            default: return {};
        }
    }
    // The study is asked at each request, so an icon follows its state without reloading the list.
    // A marked point shows as marked even when the analysis also needs it. The position is fetched
    // just because the look-up wants somewhere to put it.
    if (papel == Qt::DecorationRole && indice.column() == 0 && m_porCaso) {
        double posicao[3] = {0, 0, 0};
        if (ozra::estudo::buscarPontoEstudo(p->id, posicao)) return m_marcado;
        if (ozra::estudo::pontoNecessarioEstudo(p->id)) return m_necessario;
        return m_desmarcado;
    }
    return {};
}

QString CPontosPST::textoCabecalho(int secao) const {
    switch (secao) {
        case 0: return QStringLiteral("ID");
        case 1: return textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name"));
        case 2: return QStringLiteral("Sigla");
        default: return QString();
    }
}

// This is the name pesquisar matches the search text against.
QString CPontosPST::textoNomeRegistro(const Ponto& r) const {
    return textoCampo(r.nome, Codificacao::Utf8);
}
