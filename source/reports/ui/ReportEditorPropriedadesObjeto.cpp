// The object properties dialog (F4) in its least form: it says that the
// dialog is not available and changes nothing. The dialog replaces this.

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "reports/ui/ReportEditorWindow.h"

void ReportEditorWindow::openPropertiesDialog() {
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 textoIdioma(QStringLiteral("Propriedades do objeto: funcao nao disponivel nesta versao."),
                             QStringLiteral("Object properties: function not available in this version.")),
                 textoIdioma(QStringLiteral("Propriedades"), QStringLiteral("Properties")));
}
