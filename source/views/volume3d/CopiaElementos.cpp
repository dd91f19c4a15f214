// Copies of the element list for the project save, and the property files
// that keep an imported model's placement beside it.
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/PropriedadesCaso.h"

#include "app/Lados.h"
#include "app/Log.h"
#include "platform/GravacaoSegura.h"
#include "stores/Template.h"
#include "views/volume3d/CCrop.h"
#include "views/volume3d/TiposAtor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <vtkActor.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkProp3D.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

namespace {

/// The element with a curve of its own (the copy is freed with its curve).
CAtor* copiarElemento(const CAtor& o) {
    CAtor* c = o.copiar();
    c->curva = o.curva ? std::make_shared<Template>(*o.curva) : nullptr;
    return c;
}

QString tripla(const double* v) {
    return QString::asprintf("%3.3f %3.3f %3.3f\n", v[0], v[1], v[2]);
}

/// The numbers of a property file in file order; false at the first word
/// that is no finite number (a damaged file).
bool lerNumeros(const QByteArray& texto, QList<double>& numeros) {
    for (const QByteArray& palavra : texto.simplified().split(' ')) {
        if (palavra.isEmpty()) continue;
        bool ok = false;
        const double v = palavra.toDouble(&ok);
        if (!ok || !std::isfinite(v)) return false;
        numeros << v;
    }
    return true;
}

bool inteiro(double v) {
    return v == std::floor(v) && std::fabs(v) < 1e9;
}

/// Largest property file read: a real one holds a few hundred bytes.
constexpr qint64 kTamanhoMaximoProp = 64 * 1024;
/// Largest position or translation accepted, in mm (10 m): beyond it the
/// file is not one this program wrote for a head scan.
constexpr double kDistanciaMaxima = 10000.0;

/// Why a file's placement cannot be applied, or empty when it can. A zero
/// scale and a singular matrix would make the element vanish and break the
/// mesh crop, which inverts the element's matrix.
QString motivoPoseInvalida(const QList<double>& n, int quantidade, const double* matriz) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(n[i]) > kDistanciaMaxima) return QStringLiteral("a position beyond 10 m");
    for (int i = 6; i < 9; ++i)
        if (n[i] == 0.0) return QStringLiteral("a zero scale");
    if (quantidade == 16) {
        for (int linha = 0; linha < 3; ++linha)
            if (std::fabs(matriz[linha * 4 + 3]) > kDistanciaMaxima) return QStringLiteral("a translation beyond 10 m");
        const double det = vtkMatrix4x4::Determinant(matriz);
        if (!std::isfinite(det) || std::fabs(det) < 1e-12) return QStringLiteral("a singular matrix");
    }
    return {};
}

void relatarPropDanificado(const QString& nome, const QString& motivo) {
    gravarLog(QStringLiteral("Damaged property file ignored: %1.prop (%2)").arg(nome, motivo));
}

}  // namespace

CListaElementos* CListaElementos::copiar() const {
    auto* c = new CListaElementos();
    c->volume = nullptr;
    c->propLida = propLida;
    c->reposicao = reposicao;
    c->anguloSuperior = anguloSuperior;
    c->anguloInferior = anguloInferior;
    c->selecao = selecao;
    c->elementoPego = elementoPego;
    c->pontoPego = pontoPego;
    c->pontoInsercao = pontoInsercao;
    std::copy(renderizadoresCortes, renderizadoresCortes + 3, c->renderizadoresCortes);
    // Straight into the list: a copy is no new element of the study.
    for (const CAtor* a : elementos) c->elementos.append(a ? copiarElemento(*a) : nullptr);
    const int ultimoIndice = elementos.indexOf(ultimo);
    c->ultimo = ultimoIndice >= 0 ? c->elementos.at(ultimoIndice) : nullptr;
    return c;
}

void CListaElementos::liberarCopia(CListaElementos* copia) {
    if (!copia) return;
    qDeleteAll(copia->elementos);
    delete copia;
}

bool CListaElementos::salvarProp(const QString& nome, const CAtor& a, QString* erro) {
    vtkProp3D* p = a.ator ? static_cast<vtkProp3D*>(a.ator) : a.prop;
    if (!p) {
        if (erro) *erro = QStringLiteral("the element has no actor or prop");
        return false;
    }
    QString t = tripla(p->GetPosition()) + tripla(p->GetOrientation()) + tripla(p->GetScale());
    t += QStringLiteral("4\n");
    // The whole matrix (pose and user transform together): read back into a
    // fresh actor it gives the same placement.
    if (a.ator && a.ator->GetUserTransform()) {
        t += QStringLiteral("16\n");
        vtkMatrix4x4* m = a.ator->GetMatrix();
        for (int i = 0; i < 16; ++i) t += QString::asprintf("%3.3f\n", m->GetElement(i / 4, i % 4));
    } else {
        t += QStringLiteral("0\n");
    }
    const CCrop* c = a.caixaRecorte;
    if (a.recortado && c)
        t += QString::asprintf("1\n%3.3f %3.3f %3.3f %3.3f %3.3f %3.3f\n", c->xmin, c->ymin, c->zmin, c->xmax, c->ymax,
                               c->zmax);
    else
        t += QStringLiteral("0\n0 0 0 0 0 0\n");
    t += QStringLiteral("%1\n").arg(a.tipo);
    return ozra::plataforma::gravarArquivoSeguro(nome + QStringLiteral(".prop"), t.toLatin1(), erro);
}

bool CListaElementos::lerProp(const QString& nome, CAtor* a) {
    propLida = false;
    if (!a) return false;
    QFile arquivo(nome + QStringLiteral(".prop"));
    if (!arquivo.open(QIODevice::ReadOnly)) return false;
    // A property file is small; anything larger is not one (and is not read
    // in part, which could leave a plausible beginning).
    if (arquivo.size() > kTamanhoMaximoProp) {
        relatarPropDanificado(nome, QStringLiteral("larger than 64 KB"));
        return false;
    }
    const QByteArray texto = arquivo.read(kTamanhoMaximoProp + 1);
    QList<double> n;
    if (texto.size() > kTamanhoMaximoProp || !lerNumeros(texto, n) || n.size() < 9) {
        relatarPropDanificado(nome, QStringLiteral("not a list of at least nine finite numbers"));
        return false;
    }
    int k = 9;
    int quantidade = 0;
    bool temCorte = false, temTipo = false;
    double matriz[16] = {};
    double caixa[6] = {0, 0, 0, 0, 0, 0};
    int corte = 0, tipo = a->tipo;
    if (k < n.size() && inteiro(n[k])) {
        const int versao = static_cast<int>(n[k++]);
        quantidade = 16;
        if (versao >= 3) quantidade = k < n.size() && inteiro(n[k]) ? static_cast<int>(n[k++]) : -1;
        // The matrix has 16 places: any other count is a damaged file.
        const bool semValores = quantidade == 0;
        if ((quantidade != 16 && !semValores) || k + quantidade > n.size()) {
            relatarPropDanificado(nome, QStringLiteral("a matrix count other than 0 or 16"));
            return false;
        }
        for (int i = 0; i < quantidade; ++i) matriz[i] = n[k++];
        if (versao > 2 && k + 7 <= n.size() && inteiro(n[k])) {
            temCorte = true;
            corte = static_cast<int>(n[k++]);
            for (double& v : caixa) v = n[k++];
        }
        if (versao > 3 && temCorte && k < n.size() && inteiro(n[k])) {
            temTipo = true;
            tipo = static_cast<int>(n[k++]);
        }
    }
    const QString motivo = motivoPoseInvalida(n, quantidade, matriz);
    if (!motivo.isEmpty()) {
        relatarPropDanificado(nome, motivo);
        return false;
    }
    // Files without crop lines clear the element's crop switch.
    a->recortado = temCorte && corte == 1;
    if (a->recortado) {
        delete a->caixaRecorte;
        a->caixaRecorte = new CCrop();
        a->caixaRecorte->xmin = caixa[0];
        a->caixaRecorte->ymin = caixa[1];
        a->caixaRecorte->zmin = caixa[2];
        a->caixaRecorte->xmax = caixa[3];
        a->caixaRecorte->ymax = caixa[4];
        a->caixaRecorte->zmax = caixa[5];
    }
    if (temTipo) a->tipo = tipo;
    if (a->ator && quantidade > 0) {
        vtkNew<vtkTransform> t;
        t->Identity();
        t->Concatenate(matriz);
        a->ator->SetUserTransform(t);
    } else if (vtkProp3D* p = a->ator ? static_cast<vtkProp3D*>(a->ator) : a->prop) {
        p->SetPosition(n[0], n[1], n[2]);
        p->SetOrientation(n[3], n[4], n[5]);
        p->SetScale(n[6], n[7], n[8]);
    }
    propLida = true;
    return true;
}

QStringList salvarPropriedadesElementos(const CListaElementos& lista) {
    return salvarPropriedadesElementos(lista, QString());
}

QString caminhoPropCaso(const QString& modelo, const QString& pastaCaso) {
    const QString aoLado = modelo + QStringLiteral(".prop");
    if (pastaCaso.isEmpty()) return aoLado;
    const QString caso = QDir::cleanPath(QDir(pastaCaso).absolutePath());
    const QFileInfo info(modelo);
    if (QDir::cleanPath(info.absolutePath()) == caso) return aoLado;
    return QDir(caso).filePath(info.fileName() + QStringLiteral(".prop"));
}

bool lerPropCaso(CListaElementos& lista, const QString& modelo, CAtor* a, const QString& pastaCaso) {
    const QString noCaso = caminhoPropCaso(modelo, pastaCaso);
    // lerProp reads "<name>.prop": the name given is the file's without it.
    if (noCaso != modelo + QStringLiteral(".prop") && QFileInfo::exists(noCaso))
        return lista.lerProp(noCaso.chopped(5), a);
    return lista.lerProp(modelo, a);
}

QStringList salvarPropriedadesElementos(const CListaElementos& lista, const QString& pastaCaso) {
    QStringList falhas;
    for (const CAtor* a : lista.elementos) {
        if (!a || (!a->ator && !a->prop) || a->curva || a->lado == kLadoPan || a->tipo == kTipoAtorCaixa) continue;
        // Only an imported model has a file to sit beside: a name that is
        // not the path of an existing file gets no property file.
        const QFileInfo modelo(a->nome);
        if (!modelo.isAbsolute() || !modelo.isFile()) continue;
        QString erro;
        const QString prop = caminhoPropCaso(a->nome, pastaCaso);
        if (!CListaElementos::salvarProp(prop.chopped(5), *a, &erro)) falhas << prop;
    }
    return falhas;
}
