// The folder cards' menu: open or download a folder's case, choosing the
// resolution where its processed volume comes in several.
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"

#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// Puts a three-dot button on a folder card and, when it is clicked, builds a menu from that
// folder's files, shows it and acts on the entry chosen. Building the menu fills an
// EntradasMenuPasta, which ties the actions to the files they stand for, so the choice is resolved
// by comparing action pointers and not menu texts. The menu lives on the handler's stack, so those
// pointers mean something only until the handler returns.
const QString kEstiloMenu = QStringLiteral(
    "QMenu { background: #232323; border: 1px solid #1E1E1E; color: #E6E6E6; font: 9pt \"Segoe UI\"; padding: 4px; }"
    "QMenu::item { padding: 6px 24px 6px 12px; border-radius: 3px; }"
    "QMenu::item:selected { background: #1FB5E5; color: #06212E; }"
    "QMenu::item:disabled { color: #5a5a5a; }"
    "QMenu::separator { height: 1px; background: #1E1E1E; margin: 4px 8px; }");

QString textoAbrir() {
    return textoIdioma(QStringLiteral("Abrir"), QStringLiteral("Open"));
}

QString textoBaixar() {
    return textoIdioma(QStringLiteral("Baixar"), QStringLiteral("Download"));
}

// The parent menu owns the submenu it returns, so the pointer is good only while that menu lives.
QMenu* submenu(QMenu* menu, const QString& titulo) {
    QMenu* s = menu->addMenu(titulo);
    s->setStyleSheet(kEstiloMenu);
    return s;
}

}  // namespace

// The button sits 6 pixels from the card's top and right edges: a large button on a card 200 wide
// starts at x = 200 - 32 - 6 = 162. Its dots fall at y = 4, 13 and 22, the small button's at 4, 11
// and 18, so changing the side means changing x, ponto and passo with it.
void CfrmProcessosWorkstation::adicionarBotaoMenuCard(QFrame* card, const QString& pasta, int larguraCard,
                                                      bool grande) {
    const int lado = grande ? 32 : 26;
    const int x = grande ? 13 : 11;
    const int ponto = grande ? 5 : 4;
    const int passo = grande ? 9 : 7;
    auto* botao = new QPushButton(card);
    botao->setObjectName(QStringLiteral("btnMenuCardArquivo"));
    botao->setCursor(Qt::ArrowCursor);
    botao->setGeometry(larguraCard - lado - 6, 6, lado, lado);
    botao->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 4px; }"
                       "QPushButton:hover { background: rgba(31,181,229,70); }"));
    for (int i = 0; i < 3; ++i) {
        auto* p = new QLabel(botao);
        // The dots let the mouse through, so the button reacts as one area, hover included.
        p->setAttribute(Qt::WA_TransparentForMouseEvents);
        p->setGeometry(x, 4 + i * passo, ponto, ponto);
        p->setStyleSheet(QStringLiteral("QLabel { background: #E6E6E6; border-radius: 2px; }"));
    }
    // Stacks the button above the widgets the card already has; one added to the card later would
    // cover it again.
    botao->raise();
    connect(botao, &QPushButton::clicked, this, [this, pasta] { mostrarMenuPastaArquivos(pasta); });
}

// Builds one of two menus. When the folder holds resolution variants, opening and downloading are
// offered per resolution; otherwise a single Open stands for one local case file and a single
// Download for the whole folder.
CfrmProcessosWorkstation::EntradasMenuPasta CfrmProcessosWorkstation::montarMenuResolucoes(
    QMenu* menu, const QVector<SArquivoNuvem>& arquivos) const {
    EntradasMenuPasta e;
    const SResolucoesArquivo r = separarResolucoes(arquivos);
    e.companheiros = r.outros;
    if (r.algumaVariante()) {
        // Holds zero-based indexes, while nomeResolucao counts from one: with the first and third
        // present the list is 0, 2 and the labels are those of 1 and 3.
        QList<int> presentes;
        for (int i = 0; i < 3; ++i)
            if (r.presente[i]) presentes << i;
        if (presentes.size() == 1) {
            e.abrir.insert(menu->addAction(textoAbrir()), r.variantes[presentes.first()]);
        } else {
            QMenu* abrir = submenu(menu, textoAbrir());
            for (int i : presentes) {
                const SArquivoNuvem& v = r.variantes[i];
                // A local copy only changes the label; the entry is added either way, so a
                // resolution not yet on disk can still be chosen.
                const bool local = !localizarArquivoLocal(v, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty();
                e.abrir.insert(abrir->addAction(QStringLiteral("%1 (%2)%3")
                                                    .arg(nomeResolucao(i + 1), textoTamanhoArquivo(v.tamanho),
                                                         local ? textoIdioma(QStringLiteral(" - disponível"),
                                                                             QStringLiteral(" - available"))
                                                               : QString())),
                               v);
            }
        }
        QMenu* baixar = submenu(menu, textoBaixar());
        for (int i : presentes) {
            const SArquivoNuvem& v = r.variantes[i];
            e.baixar.insert(
                baixar->addAction(QStringLiteral("%1 (%2)").arg(nomeResolucao(i + 1), textoTamanhoArquivo(v.tamanho))),
                v);
        }
        return e;
    }
    // Open stays disabled unless the loop finds a .dfx or .dquz file with a local copy. The first
    // such file wins, and the rest of the folder becomes its companions.
    QAction* abrir = menu->addAction(textoAbrir());
    abrir->setEnabled(false);
    for (int i = 0; i < arquivos.size(); ++i) {
        const SArquivoNuvem& a = arquivos[i];
        if (!a.nome.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive) &&
            !a.nome.endsWith(QLatin1String(".dquz"), Qt::CaseInsensitive))
            continue;
        if (localizarArquivoLocal(a, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty()) continue;
        abrir->setEnabled(true);
        e.abrir.insert(abrir, a);
        e.companheiros = arquivos;
        // The index is still right here because the companions were just copied from the same list
        // in the same order.
        e.companheiros.remove(i);
        break;
    }
    e.baixarTudo = menu->addAction(textoBaixar());
    return e;
}

void CfrmProcessosWorkstation::mostrarMenuPastaArquivos(const QString& pasta) {
    if (!m_retaguarda.formulario) return;
    // A separate list, so a refresh of m_arquivosPaciente while the menu is open does not change
    // what the chosen entry acts on.
    const QVector<SArquivoNuvem> arquivos = filtrarArquivosPorPasta(m_arquivosPaciente, pasta);
    if (arquivos.isEmpty()) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menuPastaArquivos"));
    menu.setStyleSheet(kEstiloMenu);
    QAction* abrirImagens = nullptr;
    EntradasMenuPasta e;
    // The picture folder opens as a whole, so its Open is kept apart from the map of files and is
    // enabled once at least one picture has a local copy.
    if (pasta == QLatin1String("img")) {
        abrirImagens = menu.addAction(textoAbrir());
        abrirImagens->setEnabled(!copiasLocais(arquivos).isEmpty());
        e.baixarTudo = menu.addAction(textoBaixar());
    } else {
        e = montarMenuResolucoes(&menu, arquivos);
    }
    QAction* escolhida = escolherMenuUsuario(&menu, QCursor::pos());
    // Null means the menu was dismissed. From here on the choice is not null, so it cannot match
    // abrirImagens by accident in folders where that pointer was never set.
    if (!escolhida || !escolhida->isEnabled()) return;
    if (e.abrir.contains(escolhida))
        abrirArquivoOuBaixar(e.abrir.value(escolhida), e.companheiros);
    else if (escolhida == abrirImagens)
        abrirPastaImagensLocal(pasta, arquivos);
    else if (escolhida == e.baixarTudo)
        baixarArquivosPaciente(arquivos);
    else if (e.baixar.contains(escolhida))
        garantirArquivosLocais(e.baixar.value(escolhida), e.companheiros);
}
