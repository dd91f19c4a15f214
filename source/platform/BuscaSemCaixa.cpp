#include "platform/BuscaSemCaixa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

#include <algorithm>

namespace ozra::plataforma {

namespace {

/// The entries of folder `pasta` equal to `nome` but for case (see
/// nomesSemCaixa). Read straight from the directory: a study's parent
/// folder can hold thousands of entries, and a look-up must not cost a
/// file-information object per entry.
QStringList entradasSemCaixa(const QString& pasta, const QString& nome) {
    DIR* d = ::opendir(QFile::encodeName(pasta).constData());
    if (!d) return {};
    QStringList achadas;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        const QString entrada = QFile::decodeName(n);
        if (entrada.compare(nome, Qt::CaseInsensitive) == 0) achadas << entrada;
    }
    ::closedir(d);
    return nomesSemCaixa(achadas, nome);
}

bool ehDoTipo(const QString& caminho, TipoEntrada tipo) {
    const QFileInfo f(caminho);
    switch (tipo) {
        case TipoEntrada::Arquivo: return f.isFile();
        case TipoEntrada::Pasta: return f.isDir();
        case TipoEntrada::Qualquer: break;
    }
    return f.exists();
}

/// One look-up: the components of `partes` below `atual`, depth first over
/// every spelling. Keeps the deepest match in `melhor` (with how many
/// components it matched in `profundidade`); true once the whole path
/// matched with a last component of kind `tipo`.
class Busca {
public:
    Busca(const QStringList& partes, TipoEntrada tipo) : m_partes(partes), m_tipo(tipo) {}

    bool descer(const QString& atual, int i) {
        if (i > m_profundidade) {
            m_profundidade = i;
            melhor = atual;
        }
        if (i == m_partes.size()) {
            if (!ehDoTipo(atual, m_tipo)) return false;
            melhor = atual;
            return true;
        }
        const QString& parte = m_partes[i];
        if (parte == QLatin1String("..") || parte == QLatin1String("."))
            return descer(QDir(atual).filePath(parte), i + 1);
        const QString exato = QDir(atual).filePath(parte);
        if (QFileInfo::exists(exato) && descer(exato, i + 1)) return true;
        for (const QString& nome : entradasSemCaixa(atual, parte))
            if (nome != parte && descer(QDir(atual).filePath(nome), i + 1)) return true;
        return false;
    }

    QString melhor;
    int profundidade() const { return m_profundidade; }

private:
    const QStringList& m_partes;
    const TipoEntrada m_tipo;
    int m_profundidade = -1;
};

/// The start of a look-up of `limpo`, and its components.
QString raizDe(const QString& limpo, QStringList& partes) {
    partes = limpo.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return limpo.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral(".");
}

QString semPontoInicial(const QString& caminho, bool absoluto) {
    return !absoluto && caminho.startsWith(QLatin1String("./")) ? caminho.mid(2) : caminho;
}

}  // namespace

QStringList nomesSemCaixa(const QStringList& nomes, const QString& nome) {
    QStringList r;
    for (const QString& n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0) r << n;
    std::sort(r.begin(), r.end(), [&nome](const QString& a, const QString& b) {
        if ((a == nome) != (b == nome)) return a == nome;
        return a < b;
    });
    return r;
}

QString encontrarSemCaixa(const QString& caminho, TipoEntrada tipo) {
    if (caminho.isEmpty()) return {};
    if (ehDoTipo(caminho, tipo)) return caminho;
    const QString limpo = QDir::cleanPath(QDir::fromNativeSeparators(caminho));
    QStringList partes;
    const QString raiz = raizDe(limpo, partes);
    Busca busca(partes, tipo);
    if (!busca.descer(raiz, 0)) return {};
    return semPontoInicial(busca.melhor, limpo.startsWith(QLatin1Char('/')));
}

QString caminhoExistenteOu(const QString& caminho) {
    const QString e = encontrarSemCaixa(caminho);
    return e.isEmpty() ? caminho : e;
}

QString resolverSemCaixa(const QString& pasta, const QString& relativo) {
    const QString limpo = QDir::cleanPath(QDir::fromNativeSeparators(pasta + QLatin1Char('/') + relativo));
    QStringList partes;
    const QString raiz = raizDe(limpo, partes);
    Busca busca(partes, TipoEntrada::Qualquer);
    if (busca.descer(raiz, 0)) return semPontoInicial(busca.melhor, limpo.startsWith(QLatin1Char('/')));
    QString r = busca.melhor;
    for (int i = busca.profundidade(); i < partes.size(); ++i) r = QDir(r).filePath(partes[i]);
    return semPontoInicial(r, limpo.startsWith(QLatin1Char('/')));
}

}  // namespace ozra::plataforma
