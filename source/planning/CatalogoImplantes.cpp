/*
 * Walks a library folder into a flat list of entries and keeps the favourite and recent marks that
 * order it. carregarBiblioteca reads the stored marks once, and entradaDe then derives each
 * entry's manufacturer, line, name and size from its path and file name alone, without opening the
 * mesh. Marks are matched through caminhoNormalizado, so whatever writes a mark and whatever looks
 * it up must both go through it. aceitaFiltros and compararImplantes work on the finished entries
 * and touch no disk; the walk leaves the catalogue unsorted, so ordering is up to the caller.
 */
#include "planning/CatalogoImplantes.h"

#include "app/Log.h"
#include "app/Traducao.h"
#include "planning/GuideCropWidget.h"
#include "stores/NomesExibidos.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>

namespace {

const QString kUltimaPasta = QStringLiteral("Implantes/UltimaPasta");
const QString kFavoritos = QStringLiteral("Implantes/Favoritos");
const QString kRecentes = QStringLiteral("Implantes/Recentes");
constexpr int kMaxRecentes = 24;

// A list stored with a single item can come back from the INI file as a plain string; toStringList
// turns it into a one-item list again.
QStringList lerLista(const QString& chave) {
    QSettings ini(caminhoIniPrincipal(), QSettings::IniFormat);
    return ini.value(chave).toStringList();
}

void gravar(const QString& chave, const QVariant& valor) {
    QSettings ini(caminhoIniPrincipal(), QSettings::IniFormat);
    ini.setValue(chave, valor);
    // setValue only changes memory. Syncing here makes the write happen now, so that the status
    // tested next reflects it.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        gravarLog(QStringLiteral("[OzraDxViewer] Falha ao gravar %1 em %2").arg(chave, ini.fileName()));
}

/// "_" and "-" become spaces; white space trimmed and collapsed.
QString limpar(QString texto) {
    texto.replace(QLatin1Char('_'), QLatin1Char(' '));
    texto.replace(QLatin1Char('-'), QLatin1Char(' '));
    return texto.simplified();
}

/// The nominal size in a file name: diameter "x" length, each a run of
/// ASCII digits with an optional "." or "," decimal part, white space
/// allowed around the "x".
const QRegularExpression& padraoTamanho() {
    // Unanchored, so the size may stand anywhere in the name and the leftmost match counts: "Cone
    // 3,75 X 11.5" gives "3,75" and "11.5", while "3.5x10x12" gives 3.5 and 10. The numbers stay
    // text, which keeps the comma or point as written.
    static const QRegularExpression re(QStringLiteral("([0-9]+(?:[.,][0-9]+)?)\\s*[xX]\\s*([0-9]+(?:[.,][0-9]+)?)"));
    return re;
}

/// `nomes`: the shipped library's names of its folders and lines
/// ("Cilindrico" reads "Cylindrical" in English), which the entry shows;
/// its path, which favourites, recent lists and cases keep, stays the file's.
ImplanteBiblioteca entradaDe(const QFileInfo& arquivo, const QDir& biblioteca, const QStringList& favoritos,
                             const QHash<QString, int>& recentes, const QHash<QString, QString>& nomes) {
    // For "Marca/Linha_A/Sub/X-4.3x10.stl" there are four parts: the manufacturer is "Marca", the
    // line is "Linha A / Sub" (all the folders between the first and the file), the base name is
    // "X 4.3x10", and the size is 4.3 by 10.
    ImplanteBiblioteca e;
    e.caminho = QDir::fromNativeSeparators(arquivo.filePath());
    e.caminhoRelativo = QDir::fromNativeSeparators(biblioteca.relativeFilePath(e.caminho));
    const QStringList partes = e.caminhoRelativo.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const int n = partes.size();
    using ozra::nomes::palavrasExibidas;
    // A file lying directly in the library folder has one part and so no manufacturer; one lying
    // directly in a manufacturer's folder has two and so no line.
    e.fabricante = n < 2 ? textoIdioma(QStringLiteral("Geral"), QStringLiteral("General"))
                         : palavrasExibidas(nomes, limpar(partes.first()));
    e.linha = n < 3 ? textoIdioma(QStringLiteral("Sem linha"), QStringLiteral("No line"))
                    : palavrasExibidas(nomes, limpar(partes.mid(1, n - 2).join(QStringLiteral(" / "))));
    // completeBaseName cuts at the last dot only. baseName would cut "X-4.3x10.stl" at the first
    // one and lose the size.
    const QString base = arquivo.completeBaseName();
    e.nomeBase = limpar(base);
    // A name made only of separators, such as "__.stl", cleans to nothing, so the raw file name is
    // shown instead of a blank row.
    e.nome = e.nomeBase.isEmpty() ? arquivo.fileName() : palavrasExibidas(nomes, e.nomeBase);
    const QRegularExpressionMatch m = padraoTamanho().match(base);
    if (m.hasMatch()) {
        e.diametro = m.captured(1);
        e.comprimento = m.captured(2);
    }
    e.tamanhoBytes = arquivo.size();
    e.modificadoEm = arquivo.lastModified();
    // The entry keeps the path as walked; only this normalized form can be compared with the
    // stored lists.
    const QString normalizado = caminhoNormalizado(e.caminho);
    e.favorito = favoritos.contains(normalizado);
    // -1 means not recently used; 0 is the most recent.
    e.indiceRecente = recentes.value(normalizado, -1);
    return e;
}

}  // namespace

QString caminhoNormalizado(const QString& arquivo) {
    if (arquivo.isEmpty()) return QString();
    const QFileInfo info(arquivo);
    QString c = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist; the absolute path still gives
    // such a file a usable key.
    if (c.isEmpty()) c = info.absoluteFilePath();
    return QDir::fromNativeSeparators(c);
}

QString lerUltimaPasta() {
    QSettings ini(caminhoIniPrincipal(), QSettings::IniFormat);
    return ini.value(kUltimaPasta).toString();
}

QStringList lerFavoritos() {
    return lerLista(kFavoritos);
}

QStringList lerRecentes() {
    return lerLista(kRecentes);
}

void carregarBiblioteca(const QString& pasta, CatalogoImplantes& catalogo) {
    if (!pasta.isEmpty()) gravar(kUltimaPasta, pasta);
    catalogo.clear();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) return;

    const QStringList favoritos = lerFavoritos();
    QHash<QString, int> recentes;
    const QStringList listaRecentes = lerRecentes();
    // Maps each path to its position, so the lookup for each file does not search the list again.
    for (int i = 0; i < listaRecentes.size(); ++i) recentes.insert(listaRecentes.at(i), i);
    const QHash<QString, QString> nomes = ozra::nomes::lerNomesExibidos(QStringLiteral("implantes/nomes.json"));

    // Depth first with a stack of our own: no depth limit, and no links
    // followed, so no cycle. Without QDir::Hidden and QDir::System, hidden
    // entries and anything but regular files and folders are left out.
    const QDir biblioteca(pasta);
    const QStringList filtro{QStringLiteral("*.stl")};
    QStringList pilha{biblioteca.path()};
    while (!pilha.isEmpty()) {
        // Taking from the end finishes a folder's subtree before its next sibling: with A (holding
        // A1) and B, the stack goes [B, A], then [B, A1], then [B].
        const QDir d(pilha.takeLast());
        const QFileInfoList arquivos = d.entryInfoList(filtro, QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
        for (const QFileInfo& a : arquivos) catalogo.push_back(entradaDe(a, biblioteca, favoritos, recentes, nomes));
        const QFileInfoList pastas =
            d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
        // Reversed onto the stack, so the folders are walked in the order listed.
        for (auto it = pastas.crbegin(); it != pastas.crend(); ++it) pilha << it->filePath();
    }
}

void registrarRecente(const QString& arquivo) {
    const QString p = caminhoNormalizado(arquivo);
    if (p.isEmpty()) return;
    QStringList lista = lerRecentes();
    // Removing before prepending moves a reused implant to the front instead of listing it twice.
    // Only a new path can push a full list to 25 and drop the oldest.
    lista.removeAll(p);
    lista.prepend(p);
    while (lista.size() > kMaxRecentes) lista.removeLast();
    gravar(kRecentes, lista);
}

void alternarFavoritoCatalogo(const ImplanteBiblioteca& implante, CatalogoImplantes& catalogo) {
    // Copied first: `implante` may be an entry of `catalogo`.
    const QString p = caminhoNormalizado(implante.caminho);
    QStringList lista = lerFavoritos();
    // The stored list, not the entry's own mark, decides the direction of the toggle, and the
    // entry is then set from the same value, so a stale mark in memory is corrected rather than
    // flipped.
    const bool era = lista.contains(p);
    lista.removeAll(p);
    if (!era) lista.prepend(p);
    gravar(kFavoritos, lista);
    for (ImplanteBiblioteca& e : catalogo)
        if (caminhoNormalizado(e.caminho) == p) {
            e.favorito = !era;
            break;
        }
}

bool aceitaFiltros(const ImplanteBiblioteca& implante, const QString& fabricante, const QString& linha,
                   bool somenteFavoritos, const QString& busca) {
    // These compare the displayed texts, which depend on the language and the display names, so
    // filter values must come from entries of the same load.
    if (!fabricante.isEmpty() && fabricante != implante.fabricante) return false;
    if (!linha.isEmpty() && linha != implante.linha) return false;
    if (somenteFavoritos && !implante.favorito) return false;
    const QString termo = busca.trimmed().toLower();
    if (termo.isEmpty()) return true;
    // The fields are joined with spaces and the parts contain none, so a part cannot match across
    // two fields. The base name is included beside the translated name, so the file's own wording
    // is still found.
    const QString texto = QStringList{implante.nome,     implante.fabricante,      implante.linha,
                                      implante.nomeBase, implante.caminhoRelativo, rotuloTamanho(implante)}
                              .join(QLatin1Char(' '))
                              .toLower();
    const QStringList partes = termo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Parts may occur in any order and in different fields: "10 marca" finds a 4.3 x 10 implant of
    // "Marca".
    for (const QString& parte : partes)
        if (!texto.contains(parte)) return false;
    return true;
}

bool compararImplantes(const ImplanteBiblioteca& a, const ImplanteBiblioteca& b) {
    if (a.favorito != b.favorito) return a.favorito;
    // Whether an entry is recent is settled before positions are compared; otherwise -1 would sort
    // ahead of 0 and put unused implants first.
    const bool ra = a.indiceRecente >= 0, rb = b.indiceRecente >= 0;
    if (ra != rb) return ra;
    if (ra && a.indiceRecente != b.indiceRecente) return a.indiceRecente < b.indiceRecente;
    // The path comes last to separate entries whose displayed texts are all the same.
    for (const auto campo : {&ImplanteBiblioteca::fabricante, &ImplanteBiblioteca::linha, &ImplanteBiblioteca::nome,
                             &ImplanteBiblioteca::caminho}) {
        const int c = QString::localeAwareCompare(a.*campo, b.*campo);
        if (c != 0) return c < 0;
    }
    // Equal entries must give false in both directions, as sorting algorithms require.
    return false;
}

QString rotuloTamanho(const ImplanteBiblioteca& implante) {
    // entradaDe fills both numbers or neither; the one-number captions serve entries filled in
    // some other way.
    const bool d = !implante.diametro.isEmpty(), c = !implante.comprimento.isEmpty();
    if (d && c) return QStringLiteral("Diam. %1 x %2 mm").arg(implante.diametro, implante.comprimento);
    if (d) return QStringLiteral("Diam. %1 mm").arg(implante.diametro);
    if (c) return QStringLiteral("%1 mm").arg(implante.comprimento);
    return QString();
}
