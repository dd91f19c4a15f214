// The `Implantes` section of the treatment-plan file: the implants of the
// scene and those kept from the file, with 17 significant digits so that
// positions and matrices survive a save and a read exactly.

#include "stores/CAtor.h"
#include "stores/CEscritorXmlNet.h"
#include "stores/CPlanoTratamento.h"
#include "stores/TiposAtor.h"
#include "stores/ValoresXml.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/ChaveImplante.h"
#include "volume/caso/SecoesPlano.h"

#include <QRegularExpression>
#include <QSet>

#include <vtkActor.h>
#include <vtkProperty.h>

using ozra::xml::formatarReal17;
using ozra::xml::lerInteiro;
using ozra::xml::lerReal;

namespace ozra::plano {

namespace {

QString listaReais17(const double* v, int n) {
    QStringList partes;
    for (int i = 0; i < n; ++i) partes.append(formatarReal17(v[i]));
    return partes.join(QLatin1Char(' '));
}

void escreverImplante(CEscritorXmlNet& w, const CAtor& a, double opacidade) {
    w.abrir(QStringLiteral("Implante"));
    w.texto(QStringLiteral("Id"), chaveImplante(&a));
    w.texto(QStringLiteral("Nome"), a.nome);
    w.texto(QStringLiteral("Arquivo"), a.arquivoModelo);
    w.inteiro(QStringLiteral("Fase"), a.fase);
    w.inteiro(QStringLiteral("Cor"), a.cor);
    w.real17(QStringLiteral("Opacidade"), opacidade);
    w.texto(QStringLiteral("CentroLocal"), listaReais17(a.centroLocal, 3));
    w.texto(QStringLiteral("Matriz"), listaReais17(a.matriz, 16));
    w.fechar();
}

/// Splits at runs of white space and stores the first `n` numbers into `v`
/// (a part that is not a number gives 0); missing parts keep `v`'s values.
void lerReais(const QString& texto, double* v, int n) {
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    const QStringList partes = texto.split(brancos, Qt::SkipEmptyParts);
    for (int i = 0; i < n && i < partes.size(); ++i) v[i] = lerReal(partes.at(i));
}

QString nomeDoModelo(const QString& arquivo) {
    QString c = arquivo;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString nome = c.mid(c.lastIndexOf(QLatin1Char('/')) + 1);
    const int ponto = nome.indexOf(QLatin1Char('.'));
    return ponto < 0 ? nome : nome.left(ponto);
}

CAtor* lerImplante(QXmlStreamReader& leitor) {
    auto* a = new CAtor();
    a->tipo = kTipoAtorCaixa;
    a->opacidade = 1.0;
    lerAte(leitor, QLatin1String("Implante"), [&](const QString& n) {
        const QString t = textoElemento(leitor);
        if (n == QLatin1String("Nome")) {
            a->nome = t;
        } else if (n == QLatin1String("Arquivo")) {
            a->arquivoModelo = t;
        } else if (n == QLatin1String("Fase")) {
            a->fase = lerInteiro(t);
        } else if (n == QLatin1String("Cor")) {
            a->cor = lerInteiro(t);
        } else if (n == QLatin1String("Opacidade")) {
            a->opacidade = lerReal(t);
        } else if (n == QLatin1String("CentroLocal")) {
            double c[3] = {0, 0, 0};
            lerReais(t, c, 3);
            std::copy(c, c + 3, a->centroLocal);
        } else if (n == QLatin1String("Matriz")) {
            double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            lerReais(t, m, 16);
            std::copy(m, m + 16, a->matriz);
        }
    });
    if (a->nome.isEmpty()) a->nome = nomeDoModelo(a->arquivoModelo);
    return a;
}

}  // namespace

void escreverImplantes(CEscritorXmlNet& w, const CPlanoTratamento& plano, const CListaElementos* lista) {
    w.abrir(QStringLiteral("Implantes"));
    QSet<QString> escritas;
    if (lista) {
        for (const CAtor* a : lista->elementos) {
            if (!a || a->tipo != kTipoAtorCaixa) continue;
            const QString chave = chaveImplante(a);
            if (escritas.contains(chave)) continue;
            escritas.insert(chave);
            const double opacidade =
                a->ator && a->ator->GetProperty() ? a->ator->GetProperty()->GetOpacity() : a->opacidade;
            escreverImplante(w, *a, opacidade);
        }
    }
    // Implants kept from the file that the scene does not hold are written
    // again, so one read and not placed is not lost by the next save.
    for (const CAtor* a : plano.implantes) {
        if (!a || a->tipo != kTipoAtorCaixa) continue;
        const QString chave = chaveImplante(a);
        if (escritas.contains(chave)) continue;
        escritas.insert(chave);
        escreverImplante(w, *a, a->opacidade);
    }
    w.fechar();
}

void lerImplantes(QXmlStreamReader& leitor, CPlanoTratamento& plano) {
    lerAte(leitor, QLatin1String("Implantes"), [&](const QString& n) {
        if (n == QLatin1String("Implante")) plano.implantes.append(lerImplante(leitor));
    });
}

}  // namespace ozra::plano
