/*
 * Converts templates to and from their .tpt files and adds items in memory. Loading tells the
 * current form from the older one by the marker, reads the item count, then shifts each item tied
 * to a landmark by that landmark's position in the open study, so the result depends on the study
 * open at that moment. Saving writes the current form with the coordinates as they stand. Each
 * paraBytes must keep the same offsets as its lerBytes.
 */
#include "stores/Template.h"

#include "stores/ArquivosRegistro.h"
#include "stores/ConsultaPontosEstudo.h"
#include "stores/ListagemPastas.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace ozra::binario;

namespace {
const QString kPasta = QStringLiteral("templates/");
constexpr std::size_t kTamanhoMarcador = sizeof(ozra::templates::kMarcador);
/// The older form holds only the record's first 16 bytes before the count.
constexpr std::size_t kRegistroAntigo = 16;
}  // namespace

QByteArray ItemTemplate::paraBytes() const {
    char b[TAMANHO] = {};
    gravarI32(b, 0, idPonto);
    gravarF64(b, 8, x);
    gravarF64(b, 16, y);
    gravarF64(b, 24, z);
    return QByteArray(b, static_cast<int>(TAMANHO));
}

// Starts from the present fields, so a short image changes just the bytes it covers: n = 16
// replaces idPonto and x and keeps y and z.
void ItemTemplate::lerBytes(const char* dados, std::size_t n) {
    char b[TAMANHO];
    const QByteArray atual = paraBytes();
    std::memcpy(b, atual.constData(), TAMANHO);
    std::memcpy(b, dados, std::min(n, TAMANHO));
    idPonto = lerI32(b, 0);
    x = lerF64(b, 8);
    y = lerF64(b, 16);
    z = lerF64(b, 24);
}

void Template::adicionarItem(std::int32_t idPonto) {
    itens.append(ItemTemplate(idPonto, 0, 0, 0));
}

void Template::adicionarPonto(std::int32_t idPonto, double x, double y, double z) {
    itens.append(ItemTemplate(idPonto, x, y, z));
}

QByteArray Template::paraBytes() const {
    char b[TAMANHO] = {};
    gravarI32(b, 0, valorInicial);
    b[4] = fechada ? 1 : 0;
    gravarF64(b, 16, deslocamentoX);
    gravarF64(b, 24, deslocamentoY);
    gravarF64(b, 32, giro);
    return QByteArray(b, static_cast<int>(TAMANHO));
}

void Template::lerBytes(const char* dados, std::size_t n) {
    QByteArray b = paraBytes();
    std::memcpy(b.data(), dados, std::min(n, TAMANHO));
    valorInicial = lerI32(b.constData(), 0);
    fechada = b.at(4) != 0;
    deslocamentoX = lerF64(b.constData(), 16);
    deslocamentoY = lerF64(b.constData(), 24);
    giro = lerF64(b.constData(), 32);
}

Template* carregarTemplate(const QString& nome, bool relativo) {
    auto t = std::make_unique<Template>();
    const QByteArray dados =
        ozra::registros::lerArquivoInteiro(ozra::registros::caminhoRegistro(kPasta, nome, relativo));
    const char* p = dados.constData();
    const auto tam = static_cast<std::size_t>(dados.size());
    std::size_t pos = 0;
    // The size test comes first so that memcmp stays inside a short file. In this form the count
    // stands at 5 + 232 = 237 and the items at 241; in the older one they stand at 16 and 20.
    if (tam >= kTamanhoMarcador && std::memcmp(p, ozra::templates::kMarcador, kTamanhoMarcador) == 0) {
        pos = kTamanhoMarcador;
        t->lerBytes(p + pos, std::min(tam - pos, Template::TAMANHO));
        pos += Template::TAMANHO;
    } else {
        t->lerBytes(p, std::min(tam, kRegistroAntigo));
        t->deslocamentoX = t->deslocamentoY = t->giro = 0;
        pos = kRegistroAntigo;
    }
    // For a truncated file pos may already lie past tam. This test must stay ahead of tam - pos,
    // which is unsigned and would wrap to a huge size.
    if (pos + 4 > tam) return t.release();
    const std::int32_t contagem = lerI32(p, pos);
    pos += 4;
    const std::size_t n = registrosPresentes(contagem, static_cast<std::int64_t>(tam - pos), ItemTemplate::TAMANHO);
    t->itens.reserve(static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i, pos += ItemTemplate::TAMANHO) {
        ItemTemplate item;
        item.lerBytes(p + pos, ItemTemplate::TAMANHO);
        // With id 0 the coordinates are used as read. Otherwise they are offsets: a stored (1, 2,
        // 3) with its landmark at (10, 0, 5) becomes (11, 2, 8).
        if (item.idPonto != 0) {
            double posicao[3] = {0, 0, 0};
            if (ozra::estudo::buscarPontoEstudo(item.idPonto, posicao)) {
                item.x += posicao[0];
                item.y += posicao[1];
                item.z += posicao[2];
            }
        }
        t->itens.append(item);
    }
    return t.release();
}

bool salvarTemplate(const QString& nome, const Template& modelo, bool relativo) {
    CConfiguracaoGlobal::criarPasta(caminhoDados(kPasta));
    const QString caminho = ozra::registros::caminhoRegistro(kPasta, nome, relativo);
    // The explicit length keeps the marker's closing NUL, which the loader compares as well.
    QByteArray dados(ozra::templates::kMarcador, static_cast<int>(kTamanhoMarcador));
    dados += modelo.paraBytes();
    char n[4];
    gravarI32(n, 0, static_cast<std::int32_t>(modelo.itens.size()));
    dados.append(n, 4);
    for (const ItemTemplate& i : modelo.itens) dados += i.paraBytes();
    return ozra::registros::gravarArquivoRegistro(caminho, dados, false);
}

// Joins the folder to each name and so passes whole paths, hence the false flag. Entries already
// in the list stay, and the new pointers belong to the caller.
void carregarTemplates(QList<Template*>& lista, const QString& pasta) {
    const QDir d(pasta);
    for (const QString& n : listarArquivos(pasta, QStringLiteral("*.tpt")))
        lista << carregarTemplate(d.filePath(n), false);
}

QList<Template*> listaTemplates() {
    QList<Template*> l;
    carregarTemplates(l, caminhoDados(kPasta));
    return l;
}
