/*
 * Turns the detail rows of an analysis into table cells, export text and two results files. A row
 * is first resolved to a factor definition, or to a cleared one that carries the row's text; then
 * the definition's kind decides between a calculated value, a chart note and a bare kind number.
 * An evaluation asks the open study for the value, filters the shared normal-range model for the
 * patient and takes the first range that fits. The study is looked up again on each call, so
 * nothing here keeps a pointer to it. Set detalhes before asking for cells or for the export text.
 */
#include "stores/CRelatoriosDetalhePST.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposFixos.h"
#include "app/Log.h"
#include "app/TextoWindows1252.h"
#include "platform/GravacaoSegura.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresNormalidadePST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontosPST.h"
#include "stores/IConsultaEstudo.h"
#include "stores/ListaRegistros.h"
#include "stores/RegistroCaso.h"
#include "stores/RelatorioDetalhe.h"
#include "stores/ValoresXml.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <initializer_list>

namespace {

using ozra::binario::Codificacao;

/// Which calculation kinds give a value: the table also shows kind 38.
enum class Uso { Tabela, Exportacao };

// A kind outside the list has no number to show. Kind 38 passes for the table only, so the same
// definition shows a value in a cell but, unless its tipo is 1, "Calculo 38" in the export text.
bool calculavel(int tipoCalculo, Uso uso) {
    for (const int t : {4, 5, 7, 9, 10, 12, 20, 31, 39})
        if (tipoCalculo == t) return true;
    return uso == Uso::Tabela && tipoCalculo == 38;
}

// Callers test calculavel first, so a definition with tipo 1 and kind 4 still gets its value; tipo
// 1 matters only for kinds that give none.
bool somenteGrafico(const CPontoCalculado& d) {
    const int t = d.tipoCalculo;
    return t == 19 || t == 26 || t == 27 || t == 28 || d.tipo == 1;
}

/// The open study's data store; null without a study or store.
CBuildPST* dadosDoEstudo() {
    IConsultaEstudo* estudo = estudoConsultado();
    return estudo ? estudo->dadosConsulta() : nullptr;
}

QString nomeDefinicao(const CPontoCalculado& d) {
    return textoWindows1252(d.nome, sizeof d.nome);
}

// Takes the array by reference so that its size N goes along with it; a plain pointer would lose
// the field's bound.
template <std::size_t N>
QString textoUtf8(const char (&campo)[N]) {
    return ozra::binario::textoCampo(campo, Codificacao::Utf8);
}

/// The value cut toward zero to hundredths, in the general format (a
/// negative zero is written "0").
QString valorExportado(double v) {
    // 12.349 becomes 1234.9, then 1234, then 12.34; -12.349 becomes -12.34, as trunc drops the
    // fraction on either side of zero.
    double t = std::trunc(v * 100) / 100;
    // -0.004 gives -0.4 and then -0.0, which compares equal to 0; the assignment drops the sign
    // that would otherwise be printed.
    if (t == 0) t = 0;
    // Six significant digits, not six decimals: 12345.67 is written "12345.7" and 1234567 is
    // written "1.23457e+06".
    return QString::number(t, 'g', 6);
}

QString corTexto(const FatorNormalidade& faixa) {
    const QColor c = faixa.cor.paraQColor();
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

/// The evaluation of one factor definition for the open study.
struct Avaliacao {
    bool calculavel = false;
    double valor = 0;
    QString unidade;
    bool temFaixas = false;
    const FatorNormalidade* faixa = nullptr;  ///< the matching range
};

}  // namespace

// --- evaluation ----------------------------------------------------------------------

namespace {

/// The factor definition of a row: the row's, or a cleared definition named
/// after the row's text when it has none (a factor id without definition).
const CPontoCalculado* definicaoDaLinha(RelatorioDetalhe& linha, CPontoCalculado& vazio) {
    // Never returns null. The fallback lives in the caller's vazio, so the result may be used only
    // as long as that variable exists; its id of 0 is how callers recognise a row without
    // definition.
    CBuildPST* dados = dadosDoEstudo();
    const CFatoresPST* doEstudo = dados ? dados->fatores() : nullptr;
    const CPontoCalculado* d = CFatoresPST::fatorDoDetalhe(linha, doEstudo);
    if (d && d->id != 0) return d;
    vazio = CPontoCalculado();
    ozra::binario::definirCampo(vazio.nome, textoWindows1252(linha.texto, sizeof linha.texto), Codificacao::Utf8);
    return &vazio;
}

bool existeDefinicao(const CPontoCalculado* d) {
    return d && d->id != 0;
}

Avaliacao avaliarDefinicao(const CPontoCalculado& d, CFatoresNormalidadePST* normalidades, const CFatoresPST* fatores,
                           Uso uso) {
    Avaliacao a;
    a.calculavel = calculavel(d.tipoCalculo, uso);
    IConsultaEstudo* estudo = estudoConsultado();
    a.valor = estudo ? estudo->calcularFatores(&d) : 0.0;

    const CPontoCalculado* sub = nullptr;
    // The first sub-factor is looked up for the unit only when both fator1 and fator2 are set. In
    // the other cases, or when the list lacks that id, a cleared definition stands in so that
    // unidade gets a valid pointer.
    if (d.fator1 > 0 && d.fator2 > 0 && fatores) sub = buscarPorIdLista(fatores->lista, d.fator1);
    const CPontoCalculado vazio;
    a.unidade = CPontoCalculado::unidade(&d, sub ? sub : &vazio);

    // Without a range model only the value and unit are filled in; the table's value column passes
    // null to spare the filtering.
    if (!normalidades) return a;
    const RegistroCaso semCaso;
    const RegistroCaso* casoEstudo = estudo ? estudo->casoConsulta() : nullptr;
    const RegistroCaso& caso = casoEstudo ? *casoEstudo : semCaso;
    // Rewrites listaFiltrada of the model itself, so every evaluation replaces the result of the
    // one before. temFaixas is set before matching: it separates a factor with no ranges for this
    // patient from one whose value falls outside them.
    normalidades->filtrar(d.id, caso.idRaca, QString(QChar::fromLatin1(caso.sexo)), 0);
    a.temFaixas = !normalidades->listaFiltrada.isEmpty();
    const int idade = calcularIdade(RegistroCaso::texto(caso.dataAtend), RegistroCaso::texto(caso.dataNasc));
    for (const FatorNormalidade* f : normalidades->listaFiltrada) {
        // With ranges for ages 20 to 40 and 40 to 60 that both admit the value, age 40 matches the
        // first in the table and, since 40 < 40 fails, the second in the export.
        const bool dentroIdade = uso == Uso::Tabela ? idade <= f->idadeFim : idade < f->idadeFim;
        // The value bounds are inclusive at both ends, so a value on a shared border belongs to
        // whichever range comes first in the list; the break keeps that one.
        if (f->valorInicio <= a.valor && a.valor <= f->valorFim && f->idadeInicio <= idade && dentroIdade) {
            a.faixa = f;
            break;
        }
    }
    return a;
}

}  // namespace

// For "10/05/2020" and "11/05/1980" the years give 40, the months are equal and 10 < 11 takes one
// off: 39. Two empty dates give 0, but an empty birth date alone gives the whole year of the other
// date, here 2020.
int calcularIdade(const QString& data, const QString& nascimento) {
    const QStringList d = data.split(QLatin1Char('/'));
    const QStringList n = nascimento.split(QLatin1Char('/'));
    const auto parte = [](const QStringList& l, int i) { return i < l.size() ? l.at(i).trimmed().toInt() : 0; };
    int idade = parte(d, 2) - parte(n, 2);
    const int mesData = parte(d, 1), mesNasc = parte(n, 1);
    if (mesData < mesNasc || (mesData == mesNasc && parte(d, 0) < parte(n, 0))) --idade;
    return idade;
}

// --- table model -------------------------------------------------------------------------

CRelatoriosDetalhePST::CRelatoriosDetalhePST(int numeroColunas, int modoAvaliacao, QObject* pai)
    : QAbstractTableModel(pai),
      normalidades(new CFatoresNormalidadePST(this)),
      fatores(new CFatoresPST(this)),
      modo(modoAvaliacao),
      colunas(numeroColunas) {}

CRelatoriosDetalhePST::CRelatoriosDetalhePST() : CRelatoriosDetalhePST(2, 0) {}

int CRelatoriosDetalhePST::rowCount(const QModelIndex& pai) const {
    // A table has no children, so a valid parent gives 0. The rows are read live from detalhes,
    // and assigning that public pointer signals nothing: an attached view needs a model reset
    // around the change.
    return pai.isValid() || !detalhes ? 0 : static_cast<int>(detalhes->size());
}

int CRelatoriosDetalhePST::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : colunas;
}

QVariant CRelatoriosDetalhePST::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole) return {};
    switch (secao) {
        case 0: return QStringLiteral("Texto");
        case 1: return QStringLiteral("Fator");
        case 2: return QStringLiteral("Status");
        case 3: return QStringLiteral("Descricao");
        default: return {};
    }
}

QVariant CRelatoriosDetalhePST::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid() || !detalhes || indice.row() >= detalhes->size()) return {};
    RelatorioDetalhe* linha = detalhes->at(indice.row());
    if (!linha) return {};
    CPontoCalculado vazio;
    const int coluna = indice.column();

    // Any modo other than 1 takes this plain path. A row without definition shows "Erro" in the
    // factor column if its tipo is 1, else nothing.
    if (modo != 1) {
        if (papel != Qt::DisplayRole) return {};
        if (coluna == 0) return textoWindows1252(linha->texto, sizeof linha->texto);
        if (coluna != 1) return {};
        const CPontoCalculado* d = definicaoDaLinha(*linha, vazio);
        if (existeDefinicao(d)) return nomeDefinicao(*d);
        return linha->tipo == 1 ? QStringLiteral("Erro") : QString();
    }

    const CPontoCalculado* d = definicaoDaLinha(*linha, vazio);
    // Other rows without definition go on to nomeDefinicao, which then gives the row's text that
    // definicaoDaLinha put into the cleared definition.
    const bool linhaDePonto = d->id == 0 && linha->mostraNomePonto;
    if (papel == Qt::DisplayRole && coluna == 0) {
        if (!linhaDePonto) return nomeDefinicao(*d);
        CBuildPST* dados = dadosDoEstudo();
        const Ponto* p = dados ? buscarPorIdLista(dados->pontos()->lista, linha->ponto) : nullptr;
        return p ? textoWindows1252(p->nome, sizeof p->nome) : QString();
    }
    if (papel == Qt::DisplayRole && coluna == 1) {
        // The order of these tests decides the cell: a value first, then the chart note, then the
        // bare kind number; only a point row gets as far as the coordinates.
        if (calculavel(d->tipoCalculo, Uso::Tabela)) {
            const Avaliacao a = avaliarDefinicao(*d, nullptr, fatores, Uso::Tabela);
            return QString::number(a.valor, 'g', 6) + a.unidade;
        }
        if (somenteGrafico(*d)) return QStringLiteral("Somente grafico %1").arg(d->tipoCalculo);
        if (!linhaDePonto) return QStringLiteral("Calculo %1").arg(d->tipoCalculo);
        // The name cell reads the data store's point list but the coordinates come from the study,
        // so a row can show a name and still have an empty cell here when the study does not find
        // the point.
        IConsultaEstudo* estudo = estudoConsultado();
        const std::optional<RegistroPonto> p = estudo ? estudo->buscarPonto(linha->ponto) : std::nullopt;
        if (!p) return QString();
        return QStringLiteral("x=%1 y=%2 z=%3")
            .arg(QString::number(p->x, 'f', 1), QString::number(p->y, 'f', 1), QString::number(p->z, 'f', 1));
    }
    const bool status = papel == Qt::DecorationRole && coluna == 2;
    const bool descricao = papel == Qt::DisplayRole && coluna == 3;
    if (!status && !descricao) return {};
    // Status and description are separate cells, and each of them calculates the value and filters
    // the ranges anew; no result is kept between calls.
    const Avaliacao a = avaliarDefinicao(*d, normalidades, fatores, Uso::Tabela);
    if (status) return a.faixa ? QVariant(a.faixa->cor.paraQColor()) : QVariant();
    if (!a.temFaixas) return QStringLiteral("Sem normalidade");
    return a.faixa ? textoUtf8(a.faixa->descricao) : QStringLiteral("Fora das normalidades");
}

// --- text export and results files ---------------------------------------------------------

QString CRelatoriosDetalhePST::avaliar(int numeroColunas, bool comAvaliacao) {
    // numeroColunas sets the layout of the text and is independent of the member colunas.
    QString saida;
    if (!detalhes) return saida;
    for (RelatorioDetalhe* linha : *detalhes) {
        if (!linha) continue;
        CPontoCalculado vazio;
        const CPontoCalculado* d = definicaoDaLinha(*linha, vazio);
        saida += nomeDefinicao(*d) + QLatin1Char(';');
        if (calculavel(d->tipoCalculo, Uso::Exportacao)) {
            const Avaliacao a = avaliarDefinicao(*d, normalidades, fatores, Uso::Exportacao);
            // Both texts go through one arg call, so a percent sign followed by a digit in the
            // unit is not taken for a placeholder.
            saida += QStringLiteral("%1%2;").arg(valorExportado(a.valor), a.unidade);
            // With value 12.34, unit u and no range, a row reads "Nome;12.34u; ; ". With a range
            // and five columns it reads like "Nome;12.34u;255,0,0;10u;2u;Normal"; with four, the
            // two texts after the colour are left out.
            if (!comAvaliacao || !a.temFaixas || !a.faixa) {
                saida += QLatin1String(" ; ");
            } else {
                saida += corTexto(*a.faixa) + QLatin1Char(';');
                if (numeroColunas > 4) {
                    saida += textoUtf8(a.faixa->normal) + a.unidade + QLatin1Char(';');
                    saida += textoUtf8(a.faixa->variacao) + a.unidade + QLatin1Char(';');
                }
                saida += textoUtf8(a.faixa->descricao);
            }
        } else if (somenteGrafico(*d)) {
            saida += QStringLiteral("Somente grafico %1").arg(d->tipoCalculo);
        } else {
            saida += QStringLiteral("Calculo %1").arg(d->tipoCalculo);
        }
        saida += QLatin1Char('\n');
    }
    return saida;
}

QString CRelatoriosDetalhePST::gravarFatoresCalc(QStringList* falhas) {
    QStringList erros;
    IConsultaEstudo* estudo = estudoConsultado();
    CBuildPST* dados = dadosDoEstudo();
    // An empty result with an empty falhas means that there was no study and nothing was
    // attempted; a failed write further down still returns the text.
    if (!estudo || !dados) {
        if (falhas) *falhas = erros;
        return QString();
    }
    static const QString fimLinha = QStringLiteral("\r\n");
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf - 8\"?>") + fimLinha;
    xml += QStringLiteral(
               "<Fatores xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">") +
           fimLinha;
    QJsonArray fatoresJson;

    // Goes through the study's own factor list, not detalhes. The ranges and the sub-factors for
    // units still come from this model's normalidades and fatores, so these must fit the study
    // before the call.
    for (const CPontoCalculado* d : dados->fatores()->lista) {
        if (!d) continue;
        // All six stay empty for a kind without value, and the last four also without a matching
        // range; the factor is still written with the same eight elements.
        QString valor, unidade, cor, descricao, normal, variacao;
        if (calculavel(d->tipoCalculo, Uso::Exportacao)) {
            const Avaliacao a = avaliarDefinicao(*d, normalidades, fatores, Uso::Exportacao);
            valor = valorExportado(a.valor);
            unidade = a.unidade;
            if (a.faixa) {
                cor = corTexto(*a.faixa);
                descricao = textoUtf8(a.faixa->descricao);
                normal = textoUtf8(a.faixa->normal) + a.unidade;
                variacao = textoUtf8(a.faixa->variacao) + a.unidade;
            }
        }
        const QString nome = nomeDefinicao(*d);
        const QString campos[8][2] = {{QStringLiteral("Id"), QString::number(d->id)},
                                      {QStringLiteral("Nome"), nome},
                                      {QStringLiteral("valor"), valor},
                                      {QStringLiteral("unidade"), unidade},
                                      {QStringLiteral("cor"), cor},
                                      {QStringLiteral("descricao"), descricao},
                                      {QStringLiteral("normal"), normal},
                                      {QStringLiteral("variacao"), variacao}};
        xml += QStringLiteral("    <Fator>") + fimLinha;
        // Only the XML needs escaping by hand: the JSON below takes the same values raw, since
        // QJsonDocument does its own.
        for (const auto& c : campos)
            xml += QStringLiteral("            <%1>%2</%1>").arg(c[0], ozra::xml::escaparTexto(c[1])) + fimLinha;
        xml += QStringLiteral("    </Fator>") + fimLinha;

        QJsonObject o;
        o.insert(QStringLiteral("id"), d->id);
        o.insert(QStringLiteral("nome"), nome);
        o.insert(QStringLiteral("valor"), valor);
        o.insert(QStringLiteral("unid"), unidade);
        o.insert(QStringLiteral("cor"), cor);
        o.insert(QStringLiteral("descricao"), descricao);
        o.insert(QStringLiteral("normal"), normal);
        o.insert(QStringLiteral("variacao"), variacao);
        fatoresJson.append(o);
    }
    xml += QStringLiteral("</Fatores>") + fimLinha;

    const QDir pasta(estudo->pastaCasoConsulta());
    // Collects failures instead of stopping, so a failed XML file does not keep the JSON file from
    // being written.
    const auto gravar = [&erros](const QString& caminho, const QByteArray& dados) {
        QString erro;
        if (ozra::plataforma::gravarArquivoSeguro(caminho, dados, &erro)) return;
        gravarLog(QStringLiteral("Arquivo de fatores nao gravado: %1 (%2)").arg(caminho, erro));
        erros << caminho;
    };
    gravar(pasta.filePath(QStringLiteral("FatoresCalc.xml")), xml.toLatin1());
    QJsonObject raiz;
    raiz.insert(QStringLiteral("fatores"), fatoresJson);
    gravar(pasta.filePath(QStringLiteral("FatoresCalc.json")), QJsonDocument(raiz).toJson(QJsonDocument::Indented));
    // Replaces what the caller's list held with the paths of the files that failed: none, one or
    // both.
    if (falhas) *falhas = erros;
    return xml;
}
