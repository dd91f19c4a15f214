// The appointment list's arithmetic and look-ups that need no table: the
// window of page numbers in the footer and the search for one appointment
// by its cloud uid.
#include "app/Traducao.h"
#include "cloud/PaginacaoAtendimentos.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "platform/JsonExterno.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The page size is also the test for more data: a page with fewer rows than this is the last one,
// while a full page leaves it open whether another follows.
constexpr int kLinhasPorPagina = PaginacaoAtendimentos::kLinhasPorPagina;
}  // namespace

CfrmProcessosWorkstation::JanelaPaginas CfrmProcessosWorkstation::calcularJanelaPaginas(int paginaAtual,
                                                                                        int maiorPaginaVista,
                                                                                        int totalPaginas,
                                                                                        bool paginaCheia) {
    return PaginacaoAtendimentos::calcularJanela(paginaAtual, maiorPaginaVista, totalPaginas, paginaCheia);
}

// The static local makes one cache for the whole process, shared by all windows of this class. The
// reference is writable, and buscarAtendimentoPorUid both reads and fills it.
QHash<QString, QJsonObject>& CfrmProcessosWorkstation::cacheAtendimentoPorUid() {
    static QHash<QString, QJsonObject> cache;
    return cache;
}

// Looks in the cache first and then pages through the server's list, searching by appointment
// number and after that by patient name. The output may be null and is written only on success. A
// search without a match is not cached, so the next call asks the server again.
bool CfrmProcessosWorkstation::buscarAtendimentoPorUid(const QString& uid, int seqAtend, const QString& paciente,
                                                       QJsonObject* atendimento) {
    if (!m_txtUsuario || !m_txtSenha || uid.isEmpty()) return false;
    // The key includes the account, so a row fetched under one login does not answer for another.
    // User "ANA " and uid "AB-1" give "ana|ab-1"; lower case matches the comparison of uids below,
    // which ignores case.
    const QString chave = m_txtUsuario->text().trimmed().toLower() + QLatin1Char('|') + uid.toLower();
    const auto guardado = cacheAtendimentoPorUid().constFind(chave);
    if (guardado != cacheAtendimentoPorUid().constEnd()) {
        if (atendimento) *atendimento = *guardado;
        return true;
    }
    QStringList termos;
    // Padded to at least two digits: 7 is searched as "07", 12 as "12" and 123 as "123". Zero or
    // less means that the number is unknown and adds no term.
    if (seqAtend > 0) termos << QStringLiteral("%1").arg(seqAtend, 2, 10, QLatin1Char('0'));
    // A name starting with a digit would be read by the server as a code.
    if (paciente.size() >= 2 && !paciente.at(0).isDigit()) termos << paciente;
    // Placed after the cache look-up, so a hit returns without marking the window as busy.
    GuardaOcupado guarda(this);
    for (const QString& termo : termos) {
        QString primeiroAnterior;
        // The bound applies to each term separately. A request that fails or a list that runs out
        // leaves this inner loop alone, so the patient's name is still tried after the number has
        // failed.
        for (int pagina = 0; pagina < temposNuvem().paginasBuscaUid; ++pagina) {
            // The fields are looked up again after every wait.
            if (!m_txtUsuario || !m_txtSenha) return false;
            const QJsonObject corpo{{QStringLiteral("email"), m_txtUsuario->text()},
                                    {QStringLiteral("senha"), m_txtSenha->text()},
                                    {QStringLiteral("pagina"), pagina},
                                    {QStringLiteral("clinica"), -1},
                                    {QStringLiteral("processo"), -1},
                                    {QStringLiteral("tipo"), -1},
                                    {QStringLiteral("nomePaciente"), termo}};
            QString resposta;
            QString erro;
            if (!postarNuvem(QStringLiteral("api/v1/Atendimento/PostListaProcesso"), corpo, &resposta, &erro)) break;
            // An answer that is not a JSON array gives an empty one here and ends the term just as
            // an empty page does.
            const QJsonArray linhas = ozra::plataforma::lerJson(resposta.toUtf8()).array();
            if (linhas.isEmpty()) break;
            const QString primeiro = linhas.first().toObject().value(QStringLiteral("Uid")).toString();
            // A server that answers the same page again would be scanned
            // to the bound for nothing.
            if (pagina > 0 && primeiro.compare(primeiroAnterior, Qt::CaseInsensitive) == 0) break;
            primeiroAnterior = primeiro;
            for (const QJsonValue& v : linhas) {
                const QJsonObject o = v.toObject();
                // The term is merely a filter that can match many appointments; the uid decides
                // which row is the right one.
                if (o.value(QStringLiteral("Uid")).toString().compare(uid, Qt::CaseInsensitive) != 0) continue;
                cacheAtendimentoPorUid().insert(chave, o);
                if (atendimento) *atendimento = o;
                return true;
            }
            // A short page is the last one, so asking for the next would be a wasted request.
            if (linhas.size() < kLinhasPorPagina) break;
        }
    }
    return false;
}

// A table without columns has not been filled with a list yet, so its row count says nothing about
// the server and the page does not count as full.
bool CfrmProcessosWorkstation::paginaCheia() const {
    return m_grdProcessos && m_grdProcessos->columnCount() > 0 && m_grdProcessos->rowCount() >= kLinhasPorPagina;
}

// Puts the paging back to its start and finds the number of pages again. The total is asked of the
// server where that is possible; otherwise the pages are probed, either now or from the event
// loop, according to the second argument.
void CfrmProcessosWorkstation::resetarPaginaUI(bool manterTotalConhecido, bool descobrirTotalAgora) {
    if (m_paginacaoSuspensa) return;
    // The generation number identifies this restart. Code that waits on the network compares it
    // afterwards and drops its result if another restart has happened meanwhile.
    const int geracao = m_paginacao.reiniciar(manterTotalConhecido);
    // The total is asked for only when the volume filter is off. A negative value means off, as in
    // the "All" entry of the combo box, and a missing callback counts the same.
    const bool semFiltro = !m_retaguarda.filtroVolume || m_retaguarda.filtroVolume() < 0;
    // With a first page that is not full the request is skipped, since the rows on screen already
    // settle the total.
    if (m_retaguarda.formulario && semFiltro && m_retaguarda.consultarTotalProcessos && paginaCheia()) {
        // A page change may already be under way when this runs. Remembering it keeps this method
        // from releasing a lock that an outer caller still holds.
        const bool jaTrocando = m_paginacao.trocandoPagina();
        m_paginacao.definirTrocandoPagina(true);
        qint64 total = -1;
        bool ok = false;
        {
            // The inner block ends the busy state as soon as the count is in, before the bar is
            // rebuilt.
            GuardaOcupado guarda(this);
            ok = m_retaguarda.consultarTotalProcessos(&total);
        }
        if (!jaTrocando) m_paginacao.definirTrocandoPagina(false);
        if (geracao != m_paginacao.geracao()) return;
        // A count that is no count of appointments falls back to probing.
        if (ok && m_paginacao.aplicarContagem(total)) {
            atualizarTotalPelaPaginaAtual();
            return;
        }
    }
    atualizarTotalPelaPaginaAtual();
    // The queued variant returns to the event loop first, so the bar drawn above can appear before
    // the probing requests begin.
    if (descobrirTotalAgora)
        descobrirTotalPaginasAgora();
    else
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::descobrirTotalPaginas);
}

// Corrects the known total by the rows on screen and redraws the bar. Without columns the total is
// left alone, since an unfilled table would look like an empty page.
void CfrmProcessosWorkstation::atualizarTotalPelaPaginaAtual() {
    if (m_grdProcessos && m_grdProcessos->columnCount() > 0) m_paginacao.corrigirPelaPagina(m_grdProcessos->rowCount());
    montarBarraPaginas();
}

// Supplies the pager with a function that tells how many rows a page has; the pager picks the
// pages within the budget. The result tells the caller whether pages are left to probe.
bool CfrmProcessosWorkstation::sondarPaginas(int geracao, int orcamento) {
    return m_paginacao.sondar(geracao, orcamento, [this](int p) {
        // Checked for each page, because the back end may be detached while an earlier probe was
        // waiting.
        if (!m_retaguarda.formulario) return PaginacaoAtendimentos::kParar;
        // Starts at -1 so that an unknown count differs from an empty page: an empty JSON array
        // gives 0, while a failed request or an answer that is no array stays at -1.
        int linhas = -1;
        GuardaOcupado guarda(this);
        // With a volume filter on, the rows must be counted by the back end's own callback; the
        // plain list request below is for the unfiltered list.
        if (m_retaguarda.filtroVolume && m_retaguarda.filtroVolume() >= 0) {
            if (m_retaguarda.contarItensPagina) linhas = m_retaguarda.contarItensPagina(p);
        } else if (m_retaguarda.montarFiltroLista) {
            QString resposta;
            if (postarNuvem(QStringLiteral("api/v1/Atendimento/PostListaProcesso"), m_retaguarda.montarFiltroLista(p),
                            &resposta, nullptr)) {
                const QJsonDocument d = ozra::plataforma::lerJson(resposta.toUtf8());
                if (d.isArray()) linhas = d.array().size();
            }
        }
        return linhas;
    });
}

bool CfrmProcessosWorkstation::descobertaPermitida() {
    // During a move or resize the requests would stall the window's own
    // loop; discovery runs once the move ends.
    if (m_suspenso) {
        // Remembered only for a move or resize. When paging itself is suspended the discovery is
        // refused without being marked for later.
        m_descobertaAdiada = true;
        return false;
    }
    return !m_paginacaoSuspensa;
}

// Probing makes sense only behind a full page. The fields are required because the window may have
// dropped them, as on leaving the list.
bool CfrmProcessosWorkstation::listaSondavel() const {
    return paginaCheia() && m_txtUsuario && m_txtSenha && m_cmbClinica && m_cmbProcessos && m_cmbSituacao &&
           m_txtNomePac;
}

void CfrmProcessosWorkstation::descobrirTotalPaginas() {
    if (!descobertaPermitida()) return;
    const int geracao = m_paginacao.geracao();
    if (listaSondavel()) {
        sondarPaginas(geracao, PaginacaoAtendimentos::kPaginasSondagem);
        // The probes wait on the network. If the list was restarted meanwhile, the newer run owns
        // the bar and this one must not redraw it.
        if (geracao != m_paginacao.geracao()) return;
    }
    atualizarTotalPelaPaginaAtual();
}

// Probes in two steps: up to three pages at once, so that the bar below already shows a better
// total, and the rest from the event loop if the pager says that some are left.
void CfrmProcessosWorkstation::descobrirTotalPaginasAgora() {
    if (!descobertaPermitida()) return;
    const int geracao = m_paginacao.geracao();
    if (listaSondavel()) {
        const bool falta = sondarPaginas(geracao, 3);
        if (geracao != m_paginacao.geracao()) return;
        if (falta) {
            QPointer<CfrmProcessosWorkstation> eu(this);
            // The queued step repeats the checks, since a move may have begun or the list may have
            // been restarted before it runs. With the window as context, Qt drops the call if the
            // window is destroyed first.
            QTimer::singleShot(0, this, [this, eu, geracao] {
                if (!eu) return;
                if (m_suspenso) {
                    m_descobertaAdiada = true;
                    return;
                }
                if (geracao != m_paginacao.geracao()) return;
                sondarPaginas(geracao, PaginacaoAtendimentos::kPaginasSondagem);
                // Compared again after the probing, which can itself let a restart happen.
                if (geracao == m_paginacao.geracao()) atualizarTotalPelaPaginaAtual();
            });
        }
    }
    atualizarTotalPelaPaginaAtual();
}

// Throws away the old buttons and builds the bar anew from the pager's window of pages, so a
// change of page, total or generation needs no other update of the bar.
void CfrmProcessosWorkstation::montarBarraPaginas() {
    if (!m_layoutPaginas) return;
    // takeAt hands over the layout item but not its widget, hence the two separate deletions. The
    // widget must go through deleteLater: this method also runs from the click of one of these
    // buttons, and deleting that button at once would destroy the sender during its own signal.
    while (QLayoutItem* item = m_layoutPaginas->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Until the deferred deletion runs, a look-up by name must find
            // the new button of a page, not the old one.
            w->setObjectName(QString());
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const JanelaPaginas j = m_paginacao.janela(paginaCheia());
    QWidget* dono = m_layoutPaginas->parentWidget();
    const QString simples = QStringLiteral(
        "QPushButton { background: transparent; color: #8B95A0; border: none; }QPushButton:hover { color: #E6E6E6; }");
    const QString normal = QStringLiteral(
        "QPushButton { background: #3a3a3a; color: #E6E6E6; border: 1px solid #3a3a3a; border-radius: 4px; }"
        "QPushButton:hover { border-color: #1FB5E5; }");
    const QString atual = QStringLiteral(
        "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1FB5E5, stop:1 #1188AD); color: "
        "#04121e; font-weight: bold; border: none; border-radius: 4px; }");
    // The destination is a page number counted from 1, as irParaPaginaNumerica expects. It is
    // copied into the handler, so the button keeps its target whatever the pager does later.
    auto botao = [&](const QString& texto, const QString& nome, int largura, const QString& estilo, int destino) {
        auto* b = new QPushButton(texto, dono);
        b->setObjectName(nome);
        b->setFixedSize(largura, 24);
        b->setStyleSheet(estilo);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, destino] { irParaPaginaNumerica(destino); });
        m_layoutPaginas->addWidget(b);
        return b;
    };
    // Jumps five pages back from the first page shown, but not below page 1: a window starting at
    // 8 leads to 3, one starting at 4 leads to 1. An empty window falls back to 1 as well.
    if (j.reticenciasAntes)
        botao(QStringLiteral("..."), QStringLiteral("btnPaginasAntes"), 24, simples,
              std::max(j.paginas.value(0, 1) - 5, 1));
    for (int p : j.paginas) {
        // The pager counts from 0 and the buttons from 1, so page 0 lights up button 1. The
        // current page's button is disabled, as a click on it would change nothing.
        const bool corrente = p == m_paginacao.paginaAtual() + 1;
        QPushButton* b =
            botao(QString::number(p), QStringLiteral("btnPagina%1").arg(p), 28, corrente ? atual : normal, p);
        b->setEnabled(!corrente);
    }
    // Goes to the page right after the last one shown: with pages 3 to 7 it leads to 8. The test
    // for an empty list must come first, because last() needs an element.
    if (j.reticenciasDepois && !j.paginas.isEmpty())
        botao(QStringLiteral("..."), QStringLiteral("btnPaginasDepois"), 24, simples, j.paginas.last() + 1);
}

// Takes a page counted from 1 and converts it for the back end and the pager, which both count
// from 0. Clicks during a page change are ignored, as are numbers below 1 and the page already
// shown.
void CfrmProcessosWorkstation::irParaPaginaNumerica(int pagina1based) {
    if (m_paginacao.trocandoPagina() || !m_retaguarda.formulario || !m_retaguarda.irParaPagina) return;
    if (pagina1based < 1 || pagina1based == m_paginacao.paginaAtual() + 1) return;
    m_paginacao.definirTrocandoPagina(true);
    QPointer<CfrmProcessosWorkstation> eu(this);
    {
        GuardaOcupado guarda(this);
        m_retaguarda.irParaPagina(pagina1based - 1);
    }
    // The back end's call may let events run, and the window can be gone when it returns. No
    // member may be touched before this test.
    if (!eu) return;
    // The pager moves after the back end has loaded the page, so the rows that correct the total
    // below belong to the page they are counted for. The lock is released last, once the bar is
    // redrawn.
    m_paginacao.irPara(pagina1based - 1);
    configurarColunasLista();
    atualizarTotalPelaPaginaAtual();
    m_paginacao.definirTrocandoPagina(false);
}

void CfrmProcessosWorkstation::irPaginaAnterior() {
    m_paginacao.anterior();
    segurarTrocaPagina();
}

void CfrmProcessosWorkstation::irProximaPagina() {
    m_paginacao.proxima();
    segurarTrocaPagina();
}

// Closes both ways of changing the page for a short time: the two arrow buttons are disabled, and
// the lock makes irParaPaginaNumerica ignore the numbered ones. The timer opens them again through
// liberarTrocaPaginaAtendimentos.
void CfrmProcessosWorkstation::segurarTrocaPagina() {
    configurarColunasLista();
    atualizarTotalPelaPaginaAtual();
    // A burst of clicks would ask the back end for pages faster than it
    // answers them.
    m_paginacao.definirTrocandoPagina(true);
    for (QPushButton* b : {m_btnPageUp, m_btnPageDown})
        if (b) b->setEnabled(false);
    QTimer::singleShot(temposNuvem().esperaTrocaPaginaMs, this,
                       &CfrmProcessosWorkstation::liberarTrocaPaginaAtendimentos);
}

void CfrmProcessosWorkstation::liberarTrocaPaginaAtendimentos() {
    m_paginacao.definirTrocandoPagina(false);
    // The arrows come back only where there is somewhere to go: the first page has no previous
    // one, and a page that is not full has no next one.
    if (m_btnPageUp) m_btnPageUp->setEnabled(m_paginacao.paginaAtual() > 0);
    if (m_btnPageDown) m_btnPageDown->setEnabled(m_grdProcessos && m_grdProcessos->rowCount() >= kLinhasPorPagina);
}

// Builds the toolbar from left to right in the order of the addWidget calls. The stretch in the
// middle pushes the transfer area, the notifications and the log out button to the right edge.
void CfrmProcessosWorkstation::montarBarraFerramentasLista(QWidget* tela, QVBoxLayout* layout) {
    auto* barra = new QFrame(tela);
    barra->setObjectName(QStringLiteral("barraFerramentasLista"));
    barra->setFixedHeight(40);
    barra->setStyleSheet(QStringLiteral(
        "QFrame#barraFerramentasLista { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2d4150, stop:1 "
        "#1b2830); border-bottom: 1px solid rgba(255, 255, 255, 20); }"));
    auto* l = new QHBoxLayout(barra);
    l->setContentsMargins(12, 6, 12, 6);
    l->setSpacing(6);
    auto* titulo =
        new QLabel(textoIdioma(QStringLiteral("Lista de Atendimentos"), QStringLiteral("Appointment list")), barra);
    titulo->setStyleSheet(QStringLiteral("QLabel { color: white; font: bold 10pt; background: transparent; }"));
    l->addWidget(titulo);
    auto* separador = new QFrame(barra);
    separador->setFixedSize(1, 24);
    separador->setStyleSheet(QStringLiteral("background: #4a4a4a;"));
    l->addWidget(separador);
    QPushButton* atualizar =
        criarBotao(textoIdioma(QStringLiteral("Atualizar"), QStringLiteral("Refresh")), barra, false);
    atualizar->setObjectName(QStringLiteral("btnAtualizarLista"));
    connect(atualizar, &QPushButton::clicked, this, &CfrmProcessosWorkstation::btnAtualizarClick);
    l->addWidget(atualizar);
    l->addWidget(criarBotaoNovoAtendimento(barra));
    l->addStretch(1);
    montarTransferenciaToolbar(barra, l);
    m_btnNotificacoes =
        criarBotao(textoIdioma(QString::fromUtf8("Notificações"), QStringLiteral("Notifications")), barra, false);
    m_btnNotificacoes->setObjectName(QStringLiteral("btnNotificacoes"));
    m_btnNotificacoes->setIcon(iconeBalaoChat(QColor(QStringLiteral("#E6E6E6"))));
    m_btnNotificacoes->installEventFilter(this);
    connect(m_btnNotificacoes, &QPushButton::clicked, this, &CfrmProcessosWorkstation::abrirMenuNotificacoes);
    l->addWidget(m_btnNotificacoes);
    // A child of the bar but in no layout, so it can lie over the notifications button without
    // moving its neighbours. It starts hidden.
    m_badgeNotificacoes = new QLabel(barra);
    m_badgeNotificacoes->setObjectName(QStringLiteral("badgeNotificacoes"));
    m_badgeNotificacoes->setAlignment(Qt::AlignCenter);
    m_badgeNotificacoes->setFixedHeight(18);
    m_badgeNotificacoes->setMinimumWidth(18);
    m_badgeNotificacoes->setStyleSheet(
        QStringLiteral("QLabel { background: #E53935; color: white; font: bold 8pt; border-radius: 9px; padding: 0px "
                       "4px; }"));
    // Lets a click on the badge reach the button beneath it.
    m_badgeNotificacoes->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badgeNotificacoes->hide();
    QPushButton* sair = criarBotao(textoIdioma(QStringLiteral("Sair"), QStringLiteral("Log out")), barra, false);
    sair->setObjectName(QStringLiteral("btnSairLista"));
    connect(sair, &QPushButton::clicked, this, &CfrmProcessosWorkstation::deslogar);
    l->addWidget(sair);
    layout->addWidget(barra);
}

// The clinic combo box and the name field already exist and are moved into this bar, which becomes
// their parent; either may be null and is then left out. The volume state combo box is created
// here.
void CfrmProcessosWorkstation::montarBarraFiltros(QWidget* tela, QVBoxLayout* layout) {
    auto* barra = new QFrame(tela);
    barra->setObjectName(QStringLiteral("barraFiltrosLista"));
    barra->setFixedHeight(72);
    barra->setStyleSheet(
        QStringLiteral("QFrame#barraFiltrosLista { background: rgba(20, 30, 38, 160); "
                       "border-bottom: 1px solid rgba(255, 255, 255, 25); }"));
    auto* l = new QHBoxLayout(barra);
    l->setContentsMargins(12, 10, 12, 22);
    l->setSpacing(22);
    if (m_cmbClinica) {
        m_cmbClinica->setParent(barra);
        l->addLayout(
            criarCampoRotulado(textoIdioma(QStringLiteral("Clínica"), QStringLiteral("Clinic")), m_cmbClinica, barra));
        // The back end reloads page 0 on its own; the paging follows it.
        connect(m_cmbClinica, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { resetarPaginaUI(); });
    }
    m_cmbEstadoVolume = new QComboBox(barra);
    m_cmbEstadoVolume->setObjectName(QStringLiteral("cmbEstadoVolume"));
    m_cmbEstadoVolume->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The number beside each text is the filter value, which differs from the position in the
    // list: the second entry stands for 0 and the third for 2. The value -1 switches the filter
    // off.
    m_cmbEstadoVolume->addItem(textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")), -1);
    m_cmbEstadoVolume->addItem(textoIdioma(QStringLiteral("Sem volume"), QStringLiteral("No volume")), 0);
    m_cmbEstadoVolume->addItem(
        textoIdioma(QStringLiteral("Volume no servidor"), QStringLiteral("Volume on the server")), 2);
    m_cmbEstadoVolume->addItem(textoIdioma(QStringLiteral("Volume baixado"), QStringLiteral("Volume downloaded")), 3);
    // Connected after the entries are added. The first addItem moves the index from -1 to 0, which
    // would otherwise start a reload while the bar is still being built.
    connect(m_cmbEstadoVolume, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CfrmProcessosWorkstation::filtroEstadoVolumeMudou);
    l->addLayout(
        criarCampoRotulado(textoIdioma(QStringLiteral("Estado"), QStringLiteral("State")), m_cmbEstadoVolume, barra));
    if (m_txtNomePac) {
        m_txtNomePac->setParent(barra);
        m_txtNomePac->setPlaceholderText(
            textoIdioma(QStringLiteral("Buscar por nome..."), QStringLiteral("Search by name...")));
        l->addLayout(criarCampoRotulado(textoIdioma(QStringLiteral("Paciente"), QStringLiteral("Patient")),
                                        m_txtNomePac, barra));
    }
    l->addStretch(1);
    layout->addWidget(barra);
}

void CfrmProcessosWorkstation::filtroEstadoVolumeMudou(int indice) {
    if (!m_cmbEstadoVolume || !m_retaguarda.formulario) return;
    if (m_retaguarda.definirFiltroVolume) m_retaguarda.definirFiltroVolume(m_cmbEstadoVolume->itemData(indice).toInt());
    // The known total is dropped, because it belonged to the previous filter. The refresh button
    // passes true instead, since its list is the same one.
    recarregarPaginaZero(false);
}

void CfrmProcessosWorkstation::btnAtualizarClick() {
    if (m_retaguarda.formulario) recarregarPaginaZero(true);
}

// The back end reloads first and the paging restarts afterwards, because resetarPaginaUI judges by
// the rows in the table. Probing is left to the event loop, so the reloaded list can be painted
// before it.
void CfrmProcessosWorkstation::recarregarPaginaZero(bool manterTotalConhecido) {
    QPointer<CfrmProcessosWorkstation> eu(this);
    if (m_retaguarda.recarregarLista) {
        GuardaOcupado guarda(this);
        m_retaguarda.recarregarLista();
    }
    if (!eu) return;
    resetarPaginaUI(manterTotalConhecido, false);
    configurarColunasLista();
}

namespace {
/// The speech bubble of the chat buttons, 15 x 15 in "#C7C7C7".
QIcon iconeConversa() {
    QPixmap p(15, 15);
    p.fill(Qt::transparent);
    QPainter q(&p);
    q.setRenderHint(QPainter::Antialiasing);
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(QStringLiteral("#C7C7C7")));
    q.drawRoundedRect(QRectF(1, 1, 13, 9), 3, 3);
    // The tail starts at y 9, inside the body that reaches down to y 10, so the two shapes join
    // without a gap.
    const QPointF cauda[] = {{4, 9}, {8, 9}, {3, 14}};
    q.drawPolygon(cauda, 3);
    return QIcon(p);
}
}  // namespace

// Fills the action column with a chat button and an unread badge for each row. It needs at least
// 12 columns, as the cells go into index 11, and starts by clearing the cells of the previous run.
void CfrmProcessosWorkstation::montarCelulasAcoes() {
    QTableWidget* g = m_grdProcessos;
    if (!g || g->columnCount() <= 11) return;
    for (int r = 0; r < g->rowCount(); ++r) g->removeCellWidget(r, 11);
    // Old cells can remain children of the viewport until their deferred deletion. Taking their
    // name away keeps a look-up by name from finding them beside the new ones.
    for (QWidget* w :
         g->viewport()->findChildren<QWidget*>(QStringLiteral("celulaAcoesGrid"), Qt::FindDirectChildrenOnly)) {
        w->setObjectName(QString());
        w->deleteLater();
    }
    const QIcon icone = iconeConversa();
    for (int r = 0; r < g->rowCount(); ++r) {
        const QTableWidgetItem* data = g->item(r, 3);
        // The appointment's uid travels in the status tip role of the item in column 3. A row
        // without that item gets an empty uid and still receives its cell.
        const QString uid = data ? data->data(Qt::StatusTipRole).toString() : QString();
        auto* celula = new QWidget;
        celula->setObjectName(QStringLiteral("celulaAcoesGrid"));
        celula->setAttribute(Qt::WA_StyledBackground);
        celula->setStyleSheet(
            QStringLiteral("background: %1;").arg(r % 2 ? QStringLiteral("#212f3a") : QStringLiteral("#1b2830")));
        const int altura = g->rowHeight(r);
        auto* chat = new QPushButton(celula);
        chat->setObjectName(QStringLiteral("btnChatAtendimento"));
        chat->setFlat(true);
        // Centres the 24-pixel button in the row: a height of 40 gives y 8. The badge sits 7
        // pixels higher, at y 1, and is held at 0 in low rows so that it is not cut off.
        chat->setGeometry(23, (altura - 24) / 2, 24, 24);
        chat->setIcon(icone);
        chat->setIconSize(QSize(15, 15));
        chat->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 4px; }"
                           "QPushButton:hover { background: rgba(255, 255, 255, 30); }"));
        chat->setToolTip(textoIdioma(QStringLiteral("Abrir conversa deste atendimento"),
                                     QStringLiteral("Open this treatment's chat")));
        // The row is found again at the click: the table may have been
        // sorted or reloaded since.
        QPointer<QWidget> dono(celula);
        connect(chat, &QPushButton::clicked, this, [this, dono] {
            if (!dono || !m_grdProcessos) return;
            // A point one pixel inside the cell is translated to the viewport and asked for its
            // row, so the answer follows the cell's present place and not the row number it was
            // built with.
            const QModelIndex i = m_grdProcessos->indexAt(dono->mapTo(m_grdProcessos->viewport(), QPoint(1, 1)));
            if (i.isValid()) abrirTelaPacientePorLinha(i.row(), true);
        });
        auto* badge = new QLabel(celula);
        badge->setObjectName(QStringLiteral("badgeNaoLidasAtendimento"));
        badge->setGeometry(40, std::max((altura - 24) / 2 - 7, 0), 14, 14);
        badge->setAlignment(Qt::AlignCenter);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setStyleSheet(
            QStringLiteral("QLabel { background: #E53935; color: white; font: bold 7pt; border-radius: 7px; }"));
        badge->hide();
        const int naoLidas = m_notificacoes.naoLidasPorUid().value(uid, 0);
        if (naoLidas > 0) {
            // Shortened to fit the small badge: 99 is shown as "99" and 100 as "99+".
            badge->setText(naoLidas >= 100 ? QStringLiteral("99+") : QString::number(naoLidas));
            badge->show();
            badge->raise();
        }
        // The table takes ownership of the cell, which was created without a parent, and deletes
        // it when it is replaced or removed.
        g->setCellWidget(r, 11, celula);
    }
}

// Records a width only while the left mouse button is down, which tells a drag by the user from
// widths set by the program. Without that test the program's own layout would be stored as the
// user's choice.
void CfrmProcessosWorkstation::colunaRedimensionadaPeloUsuario(int indice, int, int larguraNova) {
    if (indice < 0 || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    while (m_largurasColunas.size() <= indice) m_largurasColunas.append(0);
    // The loop above has made sure that this index exists, filling the gap with 0: with two
    // entries and index 4 it adds three zeros, and the last is then overwritten.
    m_largurasColunas[indice] = larguraNova;
}
