// Sharing an appointment: the list row's context menu and the modal dialog
// that searches users, grants and revokes access and invites a person by
// e-mail. Every request posts the sign-in e-mail and password in its JSON
// body, never in the address. Server text is shown as plain text.
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "platform/JsonExterno.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Item data role under which both lists of the dialog keep a row's numeric id: the load and search
// code writes it with idJson(), the add and remove code reads it back with toLongLong(). The
// visible row text is never parsed to recover an id.
const int kPapelId = Qt::UserRole;

qint64 idJson(const QJsonValue& v) {
    const double d = std::trunc(v.toDouble());
    // Must come before the cast: converting a double outside the range of qint64 is undefined
    // behaviour. The bound of 9.0e18 lies a little under the type's maximum of about 9.22e18, so
    // whatever passes fits.
    if (!std::isfinite(d) || d < -9.0e18 || d > 9.0e18) return 0;
    return qint64(d);
}

// Turns an ISO date into day/month/year, for example "2024-03-05T10:20:00" into "05/03/2024". Text
// that does not parse comes back unchanged, so an unexpected format is still visible in the row
// and a missing date gives an empty string. No time zone conversion is made: the day shown is the
// one written in the text.
QString dataCurta(const QString& iso) {
    const QDateTime d = QDateTime::fromString(iso, Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : iso;
}

// The two tab styles are complete style sheets, because setStyleSheet() replaces the previous one
// instead of adding to it. `escolherAba` gives one to each tab button on every switch.
const char* const kEstiloAbaAtiva =
    "QPushButton { background: transparent; color: white; font: 600 9pt \"Segoe UI\"; border: none; border-bottom: "
    "2px solid #1FB5E5; padding: 6px 12px; }";
const char* const kEstiloAbaInativa =
    "QPushButton { background: rgba(255, 255, 255, 12); color: #8B95A0; font: 9pt \"Segoe UI\"; border: none; "
    "border-top-left-radius: 4px; border-top-right-radius: 4px; padding: 6px 12px; }";

}  // namespace

// Builds the two-line text of a granted access row: name and e-mail on the first line, then who
// granted it and when. The expiry and pending parts bring their own " · " separator and are empty
// strings when they do not apply, so a permanent, already used access ends right after its
// creation date with no dangling separator.
QString CfrmProcessosWorkstation::textoAcessoConcedido(const QJsonObject& a) {
    const QJsonValue validade = a.value(QLatin1String("DataValidade"));
    const QDateTime fim = QDateTime::fromString(validade.toString(), Qt::ISODate);
    // The expiry appears only if the field is a string holding a valid date. Null, missing or
    // unreadable values drop the whole part, unlike the creation date, which dataCurta() would
    // show as received.
    const QString parteValidade =
        validade.isString() && fim.isValid()
            ? QString::fromUtf8(" · %1 %2")
                  .arg(textoIdioma(QString::fromUtf8("válido até"), QStringLiteral("valid until")),
                       fim.toString(QStringLiteral("dd/MM/yyyy")))
            : QString();
    // toBool() gives false for anything but a JSON true, so a missing field, or a number such as
    // 1, counts as not pending.
    const QString partePendente =
        a.value(QLatin1String("Pendente")).toBool()
            ? QString::fromUtf8(" · %1").arg(textoIdioma(QString::fromUtf8("pendente (ainda não acessou)"),
                                                         QStringLiteral("pending (not accessed yet)")))
            : QString();
    // One pass over the placeholders: a "%1" inside a name stays as it is.
    return QString::fromUtf8("%1 (%2)\n%3 %4 · %5%6%7")
        .arg(a.value(QLatin1String("Nome")).toString(), a.value(QLatin1String("Email")).toString(),
             textoIdioma(QStringLiteral("Compartilhado por"), QStringLiteral("Shared by")),
             a.value(QLatin1String("NomeConcedeu")).toString(),
             dataCurta(a.value(QLatin1String("DataCriacao")).toString()), parteValidade, partePendente);
}

namespace {

/// The answer as a JSON array; false (with a message) for anything else.
bool lerListaResposta(const QString& resposta, QJsonArray* saida, QString* erro) {
    const QJsonDocument doc = ozra::plataforma::lerJson(resposta.toUtf8());
    if (!doc.isArray()) {
        // The text is emptied rather than filled: `falha` in the dialog shows the caller's own
        // default message when it receives an empty error.
        if (erro) *erro = QString();
        return false;
    }
    // An empty array is a success. Callers depend on this to tell "nothing found" from a failed
    // request.
    if (saida) *saida = doc.array();
    return true;
}

}  // namespace

// Posts the search term and hands back the parsed array. There are three ways to return false: the
// sign-in fields do not exist (`erro` untouched), the request fails (`erro` as postarNuvem left
// it), or the answer is not an array (`erro` emptied). The caller therefore needs a default
// message for an empty `erro`. The credentials are read from the fields on each call, so an edit
// there applies to the next request.
bool CfrmProcessosWorkstation::buscarUsuariosNuvem(const QString& termo, QJsonArray* usuarios, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    QString resposta;
    if (!postarNuvem(QStringLiteral("api/v1/Compartilhamento/BuscarUsuario"),
                     QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                 {QStringLiteral("senha"), m_txtSenha->text()},
                                 {QStringLiteral("termo"), termo}},
                     &resposta, erro))
        return false;
    return lerListaResposta(resposta, usuarios, erro);
}

// Grants the user access to the appointment. No place for a reply is passed, so the outcome is
// just the returned bool and `erro`; the dialog reloads the granted list afterwards to see the new
// state. The id travels as a JSON number made from a double, which keeps integers exact up to
// 9007199254740992 (2^53).
bool CfrmProcessosWorkstation::compartilharAcessoNuvem(const QString& uid, qint64 idUsuario, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    return postarNuvem(QStringLiteral("api/v1/Compartilhamento/PostCompartilhar"),
                       QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                   {QStringLiteral("senha"), m_txtSenha->text()},
                                   {QStringLiteral("uid"), uid},
                                   {QStringLiteral("idAcessoDestino"), double(idUsuario)}},
                       nullptr, erro);
}

// Sends name and address as given: trimming and the basic field checks are done by `enviarConvite`
// before this call. As with granting, success is known only from the returned bool.
bool CfrmProcessosWorkstation::convidarPorEmailNuvem(const QString& uid, const QString& nome, const QString& email,
                                                     QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    return postarNuvem(QStringLiteral("api/v1/Compartilhamento/PostConvidar"),
                       QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                   {QStringLiteral("senha"), m_txtSenha->text()},
                                   {QStringLiteral("uid"), uid},
                                   {QStringLiteral("nomeConvidado"), nome},
                                   {QStringLiteral("emailConvidado"), email}},
                       nullptr, erro);
}

// Fetches the accesses already granted for one appointment. It has the same failure paths as
// buscarUsuariosNuvem(), and an appointment nobody shares gives true with an empty array.
bool CfrmProcessosWorkstation::listarCompartilhamentosNuvem(const QString& uid, QJsonArray* acessos, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    QString resposta;
    if (!postarNuvem(QStringLiteral("api/v1/Compartilhamento/ListaCompartilhamentos"),
                     QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                 {QStringLiteral("senha"), m_txtSenha->text()},
                                 {QStringLiteral("uid"), uid}},
                     &resposta, erro))
        return false;
    return lerListaResposta(resposta, acessos, erro);
}

// Withdraws one access. The id is the "IdAcesso" of a granted row, yet it is posted under the same
// key, "idAcessoDestino", that compartilharAcessoNuvem() fills with the "Id" of a found user.
bool CfrmProcessosWorkstation::revogarAcessoNuvem(const QString& uid, qint64 idAcesso, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    return postarNuvem(QStringLiteral("api/v1/Compartilhamento/PostRevogar"),
                       QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                   {QStringLiteral("senha"), m_txtSenha->text()},
                                   {QStringLiteral("uid"), uid},
                                   {QStringLiteral("idAcessoDestino"), double(idAcesso)}},
                       nullptr, erro);
}

// Opens the row menu at `pt`, which must be in viewport coordinates: indexAt() expects them, and
// the same point is mapped to the screen through the viewport. A click below the last row gives an
// invalid index and no menu.
void CfrmProcessosWorkstation::mostrarMenuContextoAtendimento(const QPoint& pt) {
    QTableWidget* g = m_grdProcessos;
    if (!g) return;
    const QModelIndex i = g->indexAt(pt);
    if (!i.isValid()) return;
    const int linha = i.row();
    const QTableWidgetItem* nome = g->item(linha, 1);
    const QTableWidgetItem* data = g->item(linha, 3);
    // Column 1 supplies the name, and the item in column 3 carries the appointment's uid under
    // StatusTipRole. A row lacking either of these cells, or the one in column 6, gets no menu.
    if (!nome || !data || !g->item(linha, 6)) return;
    // Both texts are copied out before the menu opens, so the later call does not depend on table
    // items that a refresh could delete or reorder in the meantime.
    const QString uid = data->data(Qt::StatusTipRole).toString();
    const QString paciente = nome->text();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menuContextoAtendimento"));
    menu.setStyleSheet(QLatin1String(tema_nuvem::kEstiloMenuEscuro));
    QAction* compartilhar =
        menu.addAction(textoIdioma(QStringLiteral("Compartilhar acesso..."), QStringLiteral("Share access...")));
    compartilhar->setObjectName(QStringLiteral("actionCompartilharAcesso"));
    QPointer<CfrmProcessosWorkstation> eu(this);
    // The operands run left to right: first the menu waits for a choice, then `eu` is tested, as
    // it becomes null if the window is destroyed meanwhile. Dismissing the menu does not match the
    // action, so nothing opens.
    if (escolherMenuUsuario(&menu, g->viewport()->mapToGlobal(pt)) == compartilhar && eu)
        abrirDialogoCompartilhamento(uid, paciente);
}

// Builds the dialog, wires it and runs it before returning. The dialog lives on the stack and owns
// its widgets, so they all go when this function ends. The lambdas share those widgets through
// copied pointers, and each change of access ends by reloading the granted list from the server
// instead of editing rows locally.
void CfrmProcessosWorkstation::abrirDialogoCompartilhamento(const QString& uid, const QString& paciente) {
    QDialog d(this);
    d.setObjectName(QStringLiteral("dlgCompartilhamento"));
    d.setWindowTitle(textoIdioma(QStringLiteral("Compartilhar acesso"), QStringLiteral("Share access")));
    d.resize(620, 780);
    d.setStyleSheet(QStringLiteral(
        "QDialog { background: #1c1c1c; }QLineEdit { background: #2e2e2e; border: 1px solid #3a3a3a; color: "
        "#E6E6E6; padding: 5px; border-radius: 3px; }QListWidget { background: #232323; color: #E6E6E6; border: 1px "
        "solid #3a3a3a; }QListWidget::item { padding: 6px; }QListWidget::item:selected { background: #1FB5E5; "
        "color: #06212E; }"));
    auto* l = new QVBoxLayout(&d);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(8);

    auto* titulo = new QLabel(&d);
    titulo->setObjectName(QStringLiteral("tituloCompartilhamento"));
    // Without this, QLabel guesses the format and could render markup contained in a patient's
    // name.
    titulo->setTextFormat(Qt::PlainText);
    // Both values go through one arg() call, so a "%2" inside the name is not taken for the second
    // placeholder.
    titulo->setText(QString::fromUtf8("%1  ·  #%2").arg(paciente, uid));
    titulo->setWordWrap(true);
    titulo->setStyleSheet(QStringLiteral("QLabel { color: #E6E6E6; font: bold 11pt; background: transparent; }"));
    l->addWidget(titulo);

    auto* abas = new QHBoxLayout;
    abas->setSpacing(2);
    auto* abaUsuario =
        new QPushButton(textoIdioma(QString::fromUtf8("Usuário existente"), QStringLiteral("Existing user")), &d);
    abaUsuario->setObjectName(QStringLiteral("btnAbaUsuarioExistente"));
    auto* abaConvite =
        new QPushButton(textoIdioma(QStringLiteral("Convidar por e-mail"), QStringLiteral("Invite by email")), &d);
    abaConvite->setObjectName(QStringLiteral("btnAbaConvidar"));
    abas->addWidget(abaUsuario);
    abas->addWidget(abaConvite);
    abas->addStretch(1);
    l->addLayout(abas);

    // The order of the addWidget() calls below fixes the page numbers `escolherAba` uses: 0 for an
    // existing user, 1 for an invitation.
    auto* paginas = new QStackedWidget(&d);
    paginas->setObjectName(QStringLiteral("paginasCompartilhamento"));
    auto* pagUsuario = new QWidget(paginas);
    auto* lu = new QVBoxLayout(pagUsuario);
    lu->setContentsMargins(0, 0, 0, 0);
    auto* linhaBusca = new QHBoxLayout;
    auto* busca = new QLineEdit(pagUsuario);
    busca->setObjectName(QStringLiteral("txtBuscaUsuario"));
    busca->setPlaceholderText(textoIdioma(QStringLiteral("Buscar por id, e-mail ou nome..."),
                                          QStringLiteral("Search by id, email or name...")));
    QPushButton* btnBuscar =
        criarBotao(textoIdioma(QStringLiteral("Buscar"), QStringLiteral("Search")), pagUsuario, false);
    btnBuscar->setObjectName(QStringLiteral("btnBuscarUsuario"));
    linhaBusca->addWidget(busca, 1);
    linhaBusca->addWidget(btnBuscar);
    lu->addLayout(linhaBusca);
    auto* resultados = new QListWidget(pagUsuario);
    resultados->setObjectName(QStringLiteral("listaUsuariosEncontrados"));
    // The fixed height leaves the spare space of the dialog to the granted list, which is added
    // with stretch 1.
    resultados->setFixedHeight(240);
    lu->addWidget(resultados);
    QPushButton* btnAdicionar =
        criarBotao(textoIdioma(QStringLiteral("Adicionar"), QStringLiteral("Add")), pagUsuario, true);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionarAcesso"));
    // Starts disabled because there is no result to add yet; the selection handler near the end
    // enables it.
    btnAdicionar->setEnabled(false);
    lu->addWidget(btnAdicionar, 0, Qt::AlignLeft);
    paginas->addWidget(pagUsuario);

    auto* pagConvite = new QWidget(paginas);
    auto* lc = new QVBoxLayout(pagConvite);
    lc->setContentsMargins(0, 0, 0, 0);
    auto* nomeConvidado = new QLineEdit(pagConvite);
    nomeConvidado->setObjectName(QStringLiteral("txtNomeConvidado"));
    nomeConvidado->setPlaceholderText(
        textoIdioma(QStringLiteral("Nome do convidado"), QStringLiteral("Invited person's name")));
    auto* emailConvidado = new QLineEdit(pagConvite);
    emailConvidado->setObjectName(QStringLiteral("txtEmailConvidado"));
    emailConvidado->setPlaceholderText(
        textoIdioma(QStringLiteral("E-mail do convidado"), QStringLiteral("Invited person's email")));
    QPushButton* btnConvidar =
        criarBotao(textoIdioma(QStringLiteral("Enviar convite"), QStringLiteral("Send invite")), pagConvite, true);
    btnConvidar->setObjectName(QStringLiteral("btnEnviarConvite"));
    lc->addWidget(nomeConvidado);
    lc->addWidget(emailConvidado);
    lc->addWidget(btnConvidar, 0, Qt::AlignLeft);
    // The stack is as tall as its taller page, so this stretch keeps the few invitation fields
    // together at the top.
    lc->addStretch(1);
    paginas->addWidget(pagConvite);
    l->addWidget(paginas);

    auto* legenda = new QLabel(textoIdioma(QStringLiteral("Acessos concedidos"), QStringLiteral("Granted access")), &d);
    legenda->setStyleSheet(
        QStringLiteral("QLabel { color: #8B95A0; font: bold 9pt; margin-top: 10px; background: transparent; }"));
    l->addWidget(legenda);
    auto* concedidos = new QListWidget(&d);
    concedidos->setObjectName(QStringLiteral("listaAcessosConcedidos"));
    l->addWidget(concedidos, 1);
    QPushButton* btnRemover =
        criarBotao(textoIdioma(QStringLiteral("Remover acesso"), QStringLiteral("Remove access")), &d, false);
    btnRemover->setObjectName(QStringLiteral("btnRemoverAcesso"));
    btnRemover->setEnabled(false);
    l->addWidget(btnRemover, 0, Qt::AlignLeft);
    auto* mensagem = new QLabel(&d);
    mensagem->setObjectName(QStringLiteral("mensagemCompartilhamento"));
    mensagem->setTextFormat(Qt::PlainText);
    mensagem->setWordWrap(true);
    mensagem->setStyleSheet(QStringLiteral("QLabel { color: #E67E22; font: 9pt; background: transparent; }"));
    // Hidden until `mostrar` is called, so it takes no room in the layout while there is nothing
    // to say.
    mensagem->hide();
    l->addWidget(mensagem);
    QPushButton* btnFechar = criarBotao(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")), &d, false);
    btnFechar->setObjectName(QStringLiteral("btnFecharCompartilhamento"));
    l->addWidget(btnFechar, 0, Qt::AlignRight);
    // Push buttons inside a QDialog are auto-default, so Enter in a text field would also click
    // one of them. Turning that off leaves Enter to the returnPressed handlers alone. The loop has
    // to run after the last button is created, since it covers only those that exist by then.
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    const auto mostrar = [mensagem](const QString& t) {
        mensagem->setText(t);
        mensagem->show();
    };
    // Shows the error text if there is one, otherwise the caller's default. It holds `mostrar` by
    // reference, so that local must stay alive as long as this can be called.
    const auto falha = [&mostrar](const QString& erro, const QString& padrao) {
        mostrar(!erro.isEmpty() ? erro : padrao);
    };
    // Switches page and restyles both tabs together, so the highlighted tab matches the visible
    // page. Only 0 and 1 are meaningful; another index would leave both tabs inactive.
    const auto escolherAba = [=](int i) {
        paginas->setCurrentIndex(i);
        abaUsuario->setStyleSheet(QLatin1String(i == 0 ? kEstiloAbaAtiva : kEstiloAbaInativa));
        abaConvite->setStyleSheet(QLatin1String(i == 1 ? kEstiloAbaAtiva : kEstiloAbaInativa));
    };
    escolherAba(0);
    // Passing the dialog as context object ties the connection to its lifetime.
    connect(abaUsuario, &QPushButton::clicked, &d, [=] { escolherAba(0); });
    connect(abaConvite, &QPushButton::clicked, &d, [=] { escolherAba(1); });

    QPointer<CfrmProcessosWorkstation> eu(this);
    // Refills the granted list from the server. The list is cleared before the request, so a
    // failure leaves it empty beside the error message rather than showing accesses that may no
    // longer be true.
    const auto carregarAcessosConcedidos = [=, &falha] {
        concedidos->clear();
        QJsonArray acessos;
        QString erro;
        if (!listarCompartilhamentosNuvem(uid, &acessos, &erro)) {
            falha(erro, textoIdioma(QStringLiteral("Falha ao carregar os acessos compartilhados."),
                                    QStringLiteral("Failed to load shared access.")));
            return;
        }
        mensagem->hide();
        for (const QJsonValue& v : acessos) {
            const QJsonObject a = v.toObject();
            // Constructing the item with the list as parent appends it and gives the list
            // ownership. An array element that is not an object becomes an empty one and still
            // adds a row, with blank fields and id 0.
            auto* item = new QListWidgetItem(textoAcessoConcedido(a), concedidos);
            item->setData(kPapelId, idJson(a.value(QLatin1String("IdAcesso"))));
        }
    };
    // Runs a search and fills the result list. Old results are dropped and the add button is
    // disabled before any check, so on every early return the user cannot add someone from a
    // previous search. Callers pass the term already trimmed.
    const auto pesquisarUsuarios = [=, &mostrar, &falha](const QString& termo) {
        resultados->clear();
        btnAdicionar->setEnabled(false);
        // Counted after the callers' trimming: " a " arrives as "a", has size 1 and is refused
        // without a request. The limit covers ids as well, so "7" cannot be searched but "42" can.
        if (termo.size() < 2) {
            mostrar(textoIdioma(QStringLiteral("Digite pelo menos 2 caracteres para buscar."),
                                QStringLiteral("Type at least 2 characters to search.")));
            return;
        }
        QJsonArray usuarios;
        QString erro;
        if (!buscarUsuariosNuvem(termo, &usuarios, &erro)) {
            falha(erro, textoIdioma(QString::fromUtf8("Falha ao buscar usuários."),
                                    QStringLiteral("Failed to search users.")));
            return;
        }
        // A successful search with no match gets its own message, apart from the failure text
        // above.
        if (usuarios.isEmpty()) {
            mostrar(textoIdioma(QString::fromUtf8("Nenhum usuário encontrado."), QStringLiteral("No user found.")));
            return;
        }
        mensagem->hide();
        for (const QJsonValue& v : usuarios) {
            const QJsonObject u = v.toObject();
            auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(u.value(QLatin1String("Nome")).toString(),
                                                                           u.value(QLatin1String("Email")).toString()),
                                             resultados);
            item->setData(kPapelId, idJson(u.value(QLatin1String("Id"))));
        }
    };
    // Grants access to the current result. After success the search is reset for the next person;
    // after a failure results and selection stay, so the user can try again.
    const auto adicionarAcessoSelecionado = [=, &falha] {
        QListWidgetItem* item = resultados->currentItem();
        if (!item) return;
        QString erro;
        if (!compartilharAcessoNuvem(uid, item->data(kPapelId).toLongLong(), &erro)) {
            falha(erro, textoIdioma(QStringLiteral("Falha ao compartilhar o acesso."),
                                    QStringLiteral("Failed to share access.")));
            return;
        }
        // The old message is hidden before the reload, not after it, so that an error raised by
        // the reload stays on screen.
        mensagem->hide();
        resultados->clear();
        busca->clear();
        // Done by hand because clearing a list resets its model, and a selection lost in a reset
        // emits no signal that would disable the button.
        btnAdicionar->setEnabled(false);
        carregarAcessosConcedidos();
    };
    // Checks the fields, locks the form during the request and unlocks it on either outcome. The
    // typed text is cleared only on success, so a failed invitation can be sent again without
    // retyping.
    const auto enviarConvite = [=, &mostrar, &falha] {
        const QString nome = nomeConvidado->text().trimmed();
        const QString email = emailConvidado->text().trimmed();
        // Both values are trimmed first, so a name made of spaces counts as empty. The address
        // test looks only for an '@': "abc" stops here, while "a@b" goes on to the request.
        if (nome.isEmpty() || !email.contains(QLatin1Char('@'))) {
            mostrar(textoIdioma(QString::fromUtf8("Informe o nome e um e-mail válido do convidado."),
                                QStringLiteral("Enter the invited person's name and a valid email.")));
            return;
        }
        // The controls are disabled before events are processed below. In the opposite order, a
        // second click or Enter waiting in the queue could start another invitation inside this
        // one.
        btnConvidar->setEnabled(false);
        btnConvidar->setText(textoIdioma(QStringLiteral("Enviando..."), QStringLiteral("Sending...")));
        nomeConvidado->setEnabled(false);
        emailConvidado->setEnabled(false);
        // Lets the "sending" label and the disabled look be painted before the request holds this
        // function up; otherwise the change might not be seen until it is over.
        QCoreApplication::processEvents();
        QString erro;
        const bool ok = convidarPorEmailNuvem(uid, nome, email, &erro);
        // Restored before the result is examined, so the failure return below cannot leave the
        // form locked.
        btnConvidar->setEnabled(true);
        btnConvidar->setText(textoIdioma(QStringLiteral("Enviar convite"), QStringLiteral("Send invite")));
        nomeConvidado->setEnabled(true);
        emailConvidado->setEnabled(true);
        if (!ok) {
            falha(erro, textoIdioma(QStringLiteral("Falha ao enviar o convite."),
                                    QStringLiteral("Failed to send the invite.")));
            return;
        }
        nomeConvidado->clear();
        emailConvidado->clear();
        mostrar(
            textoIdioma(QStringLiteral("Convite enviado com sucesso."), QStringLiteral("Invite sent successfully.")));
        carregarAcessosConcedidos();
    };
    // Revokes the current granted row and reloads the list. On failure the row stays selected and
    // the button enabled for another attempt.
    const auto removerAcessoSelecionado = [=, &falha] {
        QListWidgetItem* item = concedidos->currentItem();
        // There is no current row after a reload, so a click arriving then ends here instead of
        // using a null item.
        if (!item) return;
        QString erro;
        if (!revogarAcessoNuvem(uid, item->data(kPapelId).toLongLong(), &erro)) {
            falha(erro, textoIdioma(QStringLiteral("Falha ao remover o acesso."),
                                    QStringLiteral("Failed to remove access.")));
            return;
        }
        mensagem->hide();
        btnRemover->setEnabled(false);
        carregarAcessosConcedidos();
    };
    // Every action waits on its request: the dialog, its widgets and this
    // window outlive it (the dialog is modal and the close waits for
    // `ocupado`), and nothing is touched after the dialog has returned.
    connect(busca, &QLineEdit::returnPressed, &d, [=] { pesquisarUsuarios(busca->text().trimmed()); });
    connect(btnBuscar, &QPushButton::clicked, &d, [=] { pesquisarUsuarios(busca->text().trimmed()); });
    // The button follows the selection made by the user; the code that empties the list sets the
    // button itself.
    connect(resultados, &QListWidget::itemSelectionChanged, &d,
            [=] { btnAdicionar->setEnabled(!resultados->selectedItems().isEmpty()); });
    connect(concedidos, &QListWidget::itemSelectionChanged, &d,
            [=] { btnRemover->setEnabled(!concedidos->selectedItems().isEmpty()); });
    // connect() stores copies of these lambdas, but their reference captures still point to
    // `mostrar` and `falha` in this function. They may therefore run only while this function has
    // not returned.
    connect(btnAdicionar, &QPushButton::clicked, &d, adicionarAcessoSelecionado);
    connect(btnRemover, &QPushButton::clicked, &d, removerAcessoSelecionado);
    connect(btnConvidar, &QPushButton::clicked, &d, enviarConvite);
    connect(nomeConvidado, &QLineEdit::returnPressed, &d, enviarConvite);
    connect(emailConvidado, &QLineEdit::returnPressed, &d, enviarConvite);
    connect(btnFechar, &QPushButton::clicked, &d, &QDialog::reject);
    // The first load happens before the dialog is run, so it opens with the list, or the error
    // message, already in place.
    carregarAcessosConcedidos();
    // Has to block until the dialog is closed: on return the lambdas' referenced locals and the
    // dialog itself are destroyed.
    executarDialogo(&d);
}
