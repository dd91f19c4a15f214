/*
 * Builds widgets and text for dialogs that belong to its callers, and keeps no state between
 * calls. The button row comes back unconnected: the caller decides what each button does.
 */
#include "cloud/ui/DialogosEnvio.h"

#include "app/Traducao.h"
#include "cloud/ui/TemaWorkstation.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QVBoxLayout>

std::pair<QPushButton*, QPushButton*> adicionarBotoesDialogo(QVBoxLayout* layout, QWidget* dialogo,
                                                             const QString& textoPrincipal, const char* nomeCancelar,
                                                             const char* nomePrincipal) {
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    QPushButton* cancelar =
        criarBotao(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), dialogo, false);
    cancelar->setObjectName(QLatin1String(nomeCancelar));
    QPushButton* principal = criarBotao(textoPrincipal, dialogo, true);
    principal->setObjectName(QLatin1String(nomePrincipal));
    // With auto-default off, Enter in a field of the dialog presses neither button.
    for (QPushButton* b : {cancelar, principal}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        botoes->addWidget(b);
    }
    // Hands the row, created without a parent, over to the caller's layout.
    layout->addLayout(botoes);
    return {cancelar, principal};
}

void preencherClinicas(QComboBox* combo, const QJsonArray& clinicas) {
    for (const QJsonValue& c : clinicas) {
        const QJsonObject o = c.toObject();
        // An entry without "Nome" gets an empty text, and one without a numeric "Id" gets 0 as its
        // data.
        combo->addItem(o.value(QStringLiteral("Nome")).toString(), o.value(QStringLiteral("Id")).toInt());
    }
}

QString paragrafoRecusados(const QStringList& recusados) {
    if (recusados.isEmpty()) return QString();
    return QStringLiteral("\n\n") +
           textoIdioma(QString::fromUtf8("%0 arquivo(s) não enviado(s) por tipo de arquivo não permitido: %1"),
                       QStringLiteral("%0 file(s) not uploaded due to a disallowed file type: %1"))
               .replace(QLatin1String("%0"), QString::number(recusados.size()))
               .replace(QLatin1String("%1"), recusados.join(QStringLiteral(", ")));
}
