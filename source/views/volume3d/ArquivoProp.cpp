#include "views/volume3d/ArquivoProp.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <vtkMatrix4x4.h>

#include <cmath>

namespace {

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
QString motivoPoseInvalida(const PropriedadesElemento& p) {
    for (double v : p.posicao)
        if (std::fabs(v) > kDistanciaMaxima) return QStringLiteral("a position beyond 10 m");
    for (double v : p.escala)
        if (v == 0.0) return QStringLiteral("a zero scale");
    if (p.quantidadeMatriz == 16) {
        for (int linha = 0; linha < 3; ++linha)
            if (std::fabs(p.matriz[linha * 4 + 3]) > kDistanciaMaxima)
                return QStringLiteral("a translation beyond 10 m");
        const double det = vtkMatrix4x4::Determinant(p.matriz);
        if (!std::isfinite(det) || std::fabs(det) < 1e-12) return QStringLiteral("a singular matrix");
    }
    return {};
}

}  // namespace

bool lerArquivoProp(const QString& arquivo, PropriedadesElemento& saida, QString* motivo) {
    const auto danificado = [motivo](const QString& m) {
        if (motivo) *motivo = m;
        return false;
    };
    if (motivo) motivo->clear();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // A property file is small; anything larger is not one (and is not read
    // in part, which could leave a plausible beginning).
    if (f.size() > kTamanhoMaximoProp) return danificado(QStringLiteral("larger than 64 KB"));
    const QByteArray texto = f.read(kTamanhoMaximoProp + 1);
    QList<double> n;
    if (texto.size() > kTamanhoMaximoProp || !lerNumeros(texto, n) || n.size() < 9)
        return danificado(QStringLiteral("not a list of at least nine finite numbers"));
    PropriedadesElemento p = saida;
    for (int i = 0; i < 3; ++i) {
        p.posicao[i] = n[i];
        p.orientacao[i] = n[3 + i];
        p.escala[i] = n[6 + i];
    }
    p.quantidadeMatriz = 0;
    p.temCorte = false;
    p.temTipo = false;
    int k = 9;
    if (k < n.size() && inteiro(n[k])) {
        const int versao = static_cast<int>(n[k++]);
        int quantidade = 16;
        if (versao >= 3) quantidade = k < n.size() && inteiro(n[k]) ? static_cast<int>(n[k++]) : -1;
        // The matrix has 16 places: any other count is a damaged file.
        if ((quantidade != 16 && quantidade != 0) || k + quantidade > n.size())
            return danificado(QStringLiteral("a matrix count other than 0 or 16"));
        p.quantidadeMatriz = quantidade;
        for (int i = 0; i < quantidade; ++i) p.matriz[i] = n[k++];
        if (versao > 2 && k + 7 <= n.size() && inteiro(n[k])) {
            p.temCorte = true;
            p.corte = static_cast<int>(n[k++]);
            for (double& v : p.caixa) v = n[k++];
        }
        if (versao > 3 && p.temCorte && k < n.size() && inteiro(n[k])) {
            p.temTipo = true;
            p.tipo = static_cast<int>(n[k++]);
        }
    }
    const QString invalida = motivoPoseInvalida(p);
    if (!invalida.isEmpty()) return danificado(invalida);
    saida = p;
    return true;
}
