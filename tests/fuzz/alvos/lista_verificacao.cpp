// The installation's check list ("CheckList.xml"): every item read has its
// id, reading the same bytes again gives the same items, and the arranged
// tree never makes an item its own ancestor.
#include "NucleoFuzz.h"

#include "findings/ListaVerificacao.h"

#include <QFile>

namespace {

bool iguais(const ChecklistItem& a, const ChecklistItem& b) {
    return a.id == b.id && a.description == b.description && a.help == b.help && a.annotation == b.annotation &&
           a.parentId == b.parentId && a.order == b.order && a.overallOrder == b.overallOrder &&
           a.initiallyTicked == b.initiallyTicked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("CheckList.xml"));
    const QList<ChecklistItem> itens = readChecklist(caminho);
    const QList<ChecklistItem> outra = readChecklist(caminho);
    if (outra.size() != itens.size()) ozra::fuzz::falha(QStringLiteral("the same list read twice differs"));
    for (int i = 0; i < itens.size(); ++i) {
        if (itens[i].id.isEmpty()) ozra::fuzz::falha(QStringLiteral("an item without its id"));
        if (!iguais(itens[i], outra[i])) ozra::fuzz::falha(QStringLiteral("the same list read twice differs"));
    }
    const QList<ChecklistNode> nos = arrangeChecklist(itens);
    for (int i = 0; i < nos.size(); ++i) {
        int p = nos[i].parent, passos = 0;
        while (p >= 0 && passos <= nos.size()) {
            if (p >= nos.size()) ozra::fuzz::falha(QStringLiteral("a parent outside the list"));
            p = nos[p].parent;
            ++passos;
        }
        if (passos > nos.size()) ozra::fuzz::falha(QStringLiteral("an item is its own ancestor"));
    }
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // Items in file order other than sorted order, a child before its
    // parent, a duplicate id, a cycle and a self-parent.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfFase>"
        "<Fase><Id>2</Id><Descricao>Filho</Descricao><Pai>1</Pai><Ordem>2</Ordem><OrdemGeral>1</OrdemGeral>"
        "<Mostrar>true</Mostrar><Anotacao>Anotado</Anotacao><Ajuda>Ajuda</Ajuda></Fase>"
        "<Fase><Id>1</Id><Descricao>Pai</Descricao><Pai>0</Pai><Ordem>1</Ordem><OrdemGeral>1</OrdemGeral></Fase>"
        "<Fase><Id>1</Id><Descricao>De novo</Descricao><Pai>0</Pai><Ordem>3</Ordem><OrdemGeral>10</OrdemGeral></Fase>"
        "<Fase><Id>a</Id><Pai>b</Pai></Fase><Fase><Id>b</Id><Pai>a</Pai></Fase><Fase><Id>s</Id><Pai>s</Pai></Fase>"
        "</ArrayOfFase>\n";
    QFile f(pasta + QStringLiteral("/CheckList.xml"));
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
        ozra::fuzz::falha(QStringLiteral("cannot write the seed check list"));
}
