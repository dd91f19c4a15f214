// The saved view states from outside: a single record (a case's
// "reload.dat", the ".ozpos" beside a captured picture, a report template's
// position file) through the reader for files from elsewhere, and a case's
// list file ("posicao.dat") as the case open reads it; the first byte picks
// which. A record read must keep its texts inside their fields and come
// back unchanged through the program's own writer; a list holds no more
// records than the file.
#include "NucleoFuzz.h"

#include "app/CPosicao.h"

#include <QFile>
#include <QList>
#include <QtGlobal>

#include <cstring>

namespace {

void verificarTextos(const CPosicao& p) {
    if (!std::memchr(p.filtro3d, 0, sizeof p.filtro3d) || !std::memchr(p.obliquo, 0, sizeof p.obliquo) ||
        !std::memchr(p.tags, 0, sizeof p.tags))
        ozra::fuzz::falha(QStringLiteral("a text field read runs past its field"));
}

/// The record as the program writes it, read back, written again: the same
/// bytes, and its JSON form walks every field.
void verificarIdaVolta(const CPosicao& p) {
    const QByteArray escrito = p.paraBytes();
    if (escrito.size() != static_cast<int>(CPosicao::TAMANHO))
        ozra::fuzz::falha(QStringLiteral("a record is written with %1 bytes").arg(escrito.size()));
    CPosicao lido;
    lido.deBytes(escrito.constData());
    if (lido.paraBytes() != escrito) ozra::fuzz::falha(QStringLiteral("a record written is not read back as it was"));
    (void)p.paraJson();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 1) return 0;
    const bool lista = dados[0] & 1;
    const QString caminho = ozra::fuzz::gravarEntrada(
        dados + 1, tamanho - 1, lista ? QStringLiteral("posicao.dat") : QStringLiteral("reload.dat"));
    if (!lista) {
        CPosicao p;
        QString erro;
        if (!carregarPosicao(caminho, &p, &erro))
            ozra::fuzz::falha(QStringLiteral("a file there not read: %1").arg(erro));
        verificarTextos(p);
        verificarIdaVolta(p);
        return 0;
    }
    QList<CPosicao*> lidos;
    carregarPosicoes(&lidos, caminho);
    const std::size_t cabem = tamanho - 1 >= 4 ? (tamanho - 5) / CPosicao::TAMANHO : 0;
    if (static_cast<std::size_t>(lidos.size()) > cabem)
        ozra::fuzz::falha(QStringLiteral("%1 records read from a file that holds %2").arg(lidos.size()).arg(cabem));
    for (const CPosicao* p : lidos) {
        if (!p) ozra::fuzz::falha(QStringLiteral("a list holds a null record"));
        verificarIdaVolta(*p);
    }
    qDeleteAll(lidos);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // A record with every kind of field set, alone and as a list of two;
    // an older record (no version marker) and a list whose count lies.
    CPosicao p;
    copiarTextoLatin1(p.filtro3d, sizeof p.filtro3d, QStringLiteral("Osso & <pele>"));
    copiarTextoLatin1(p.obliquo, sizeof p.obliquo, QStringLiteral("Mandibula"));
    copiarTextoLatin1(p.tags, sizeof p.tags, QStringLiteral("NOME=valor;OUTRO=2"));
    p.modo = 1;
    p.zoom3d = 1.5;
    p.corteAxial = 42.25;
    p.thickAxi = 2;
    p.disposicao = 3;
    p.pos3d = Ponto3d{1, 2, 3};
    const QByteArray registro = p.paraBytes();
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("reload.dat"), QByteArray(1, '\0') + registro);
    CPosicao antigo = p;
    std::memset(antigo.Ver1, 0, sizeof antigo.Ver1);
    QList<CPosicao*> dois{&p, &antigo};
    const QString arquivo = ozra::fuzz::pastaPrivada() + QStringLiteral("/posicao.dat");
    if (!salvarPosicoes(dois, arquivo)) ozra::fuzz::falha(QStringLiteral("cannot write the seed list"));
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) ozra::fuzz::falha(QStringLiteral("cannot read the seed list"));
    const QByteArray listaDois = f.readAll();
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("posicao.dat"), QByteArray(1, '\1') + listaDois);
    QByteArray mentira = listaDois;
    mentira[0] = '\x7f';
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("posicao-contagem.dat"), QByteArray(1, '\1') + mentira);
}
