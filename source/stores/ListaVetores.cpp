/*
 * Loads, seeds and saves the curve presets of one extension. Loading reads each matching file into
 * a CVetor, numbers those without an order, falls back to a built-in table when the list is still
 * empty, and sorts at the end. Reads and writes by relative name first check that the path stays
 * inside the presets folder, then share the same two file helpers as loading.
 */
#include "stores/ListaVetores.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"
#include "stores/ArquivosRegistro.h"
#include "stores/LeituraJson.h"
#include "stores/ListagemPastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qint32 kVermelho = 0xFF0000;
constexpr qint32 kVerde = 0x00FF00;
constexpr qint32 kAzul = 0x0000FF;

struct Predefinido {
    const char* nome;
    qint32 cor;
    double espessura;
};

// These carry no order of their own, so all keep the one a new CVetor has, and the stable sort
// leaves them in table order.
const Predefinido kVec[] = {
    {"1 Canal Mandibular", kVermelho, 1.0},
    {"2 Canal Mandibular D", kVermelho, 1.0},
    {"3 Canal Mandibular E", kVermelho, 1.0},
    {"4 Canal Principal", kVermelho, 0.2},
    {"5 Canal Colateral", kAzul, 0.2},
    {"6 Canal Recorrente", kAzul, 0.2},
    {"7 Canal Cavo Inter-radicular", kAzul, 0.2},
    {"8 Canal Acessorio", kAzul, 0.2},
    {"9 Canal Lateral", kAzul, 0.2},
    {"A Canal Secundario", kAzul, 0.2},
    {"B Canal Reticular", kAzul, 0.2},
    {"C Canal Interconduto", kAzul, 0.2},
    {"D Delta Apical", kAzul, 0.2},
};

const char* const kVen[] = {
    "CANAIS - DENTES SUPERIORES",
    "Canal",
    "Canal vestibular",
    "Canal palatino",
    "Canal mesiovestibular",
    "Canal distovestibular",
    "Canal mesiopalatino",
    "Canal palatino",
    "Canal mesial",
    "Canal distal",
    "CANAIS - DENTES INFERIORES",
    "Canal",
    "Canal vestibular",
    "Canal lingual",
    "Canal mesiovestibular",
    "Canal mesiolingual",
    "Canal distovestibular",
    "Canal distolingual",
    "Canal mesial",
    "Canal distal",
};

// Reads at most one record's bytes, so anything after them in a longer file is ignored. A file
// that cannot be opened gives a default preset, not an error.
CVetor lerVetorDe(const QString& caminho) {
    CVetor v;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return v;
    const QByteArray b = f.read(static_cast<qint64>(CVetor::tamanhoArquivo));
    v.lerBytes(b.constData(), static_cast<std::size_t>(b.size()));
    return v;
}

bool gravarEm(const QString& caminho, const CVetor& v) {
    return ozra::registros::gravarArquivoRegistro(caminho, v.paraBytes(), true);
}

}  // namespace

ListaVetores::ListaVetores(const QString& ext) : extensao(ext) {
    carregarVetores(*this, pastaVetores(), extensao);
}

QString pastaVetores() {
    // The trailing slash matters: callers join a file name straight onto this result.
    return ozra::json::comBarraFinal(ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("Vetores/"))));
}

void carregarVetores(ListaVetores& lista, const QString& pasta, const QString& extensao) {
    const QString base = ozra::json::comBarraFinal(pasta);
    // Only presets with order 0 use up a number: stored orders 0, 5, 0 become 1, 5, 2. A number
    // given here may equal one stored in another file; the stable sort settles such ties.
    qint32 proximo = 1;
    for (const QString& nome : listarArquivosFiltro(base, QStringLiteral("*.") + extensao, true)) {
        CVetor v = lerVetorDe(base + nome);
        if (v.ordem == 0) v.ordem = proximo++;
        lista.vetores.push_back(v);
    }
    // The test is on the list, not the folder: a list that already held presets gets no built-in
    // set. A preset whose file cannot be written still stays in the list.
    if (lista.vetores.empty() && extensao == QLatin1String("vec")) {
        for (const Predefinido& p : kVec) {
            CVetor v;
            v.setNome(QString::fromLatin1(p.nome));
            v.cor = p.cor;
            v.espessura = p.espessura;
            lista.vetores.push_back(v);
            gravarEm(base + nomeArquivoVetor(v.nome, extensao), v);
        }
    }
    if (lista.vetores.empty() && extensao == QLatin1String("ven")) {
        const qint32 cores[] = {kVermelho, kVerde, kAzul};
        qint32 n = 1;
        for (const char* nome : kVen) {
            CVetor v;
            v.setNome(QString::fromLatin1(nome));
            v.ordem = n;
            v.espessura = 0.2;
            // The colours repeat in threes: n = 1 is red, 2 green, 3 blue, and 4 gives index 0,
            // red again.
            v.cor = cores[(n - 1) % 3];
            lista.vetores.push_back(v);
            // Numbered file names are needed because the table repeats names: "Canal" and "Canal
            // palatino" occur twice, and a file named after the second would replace the first.
            gravarEm(base + QString::number(n) + QStringLiteral(".ven"), v);
            ++n;
        }
    }
    std::stable_sort(lista.vetores.begin(), lista.vetores.end(), compararOrdemVetor);
}

CVetor lerArquivoVetor(const QString& nomeArquivo) {
    const QString pasta = pastaVetores();
    const QString caminho = pasta + nomeArquivo;
    // The check comes before the file is opened; a name that leads out of the folder gives the
    // same default preset as a missing file.
    if (!ozra::plataforma::caminhoDentroDe(pasta, caminho)) return CVetor();
    return lerVetorDe(caminho);
}

bool gravarArquivoVetor(const QString& caminho, const CVetor& vetor, bool relativo) {
    QString destino = caminho;
    if (relativo) {
        const QString pasta = pastaVetores();
        CConfiguracaoGlobal::criarPasta(pasta);
        destino = pasta + caminho;
        if (!ozra::plataforma::caminhoDentroDe(pasta, destino)) return false;
    }
    return gravarEm(destino, vetor);
}

QString nomeArquivoVetor(const QString& nome, const QString& extensao) {
    // The extension is joined before the replacement, so the complete file name is checked, not
    // just the preset's part.
    return ozra::plataforma::nomeArquivoSeguro(nome + QLatin1Char('.') + extensao);
}

bool salvarVetor(ListaVetores& lista, const CVetor& vetor) {
    const bool gravado = gravarArquivoVetor(nomeArquivoVetor(vetor.nome, lista.extensao), vetor, true);
    // Appended without sorting, so the preset stands last, whatever its order, until the library
    // is loaded again.
    lista.vetores.push_back(vetor);
    return gravado;
}

QJsonArray vetoresParaJson(const ListaVetores& lista) {
    QJsonArray a;
    for (const CVetor& v : lista.vetores) a.append(v.paraJson());
    return a;
}
