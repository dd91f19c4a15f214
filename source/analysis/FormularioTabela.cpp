/*
 * Holds free functions that the table editors call to fill lists, convert typed text, keep a
 * button's colour and report results. They keep no state between calls except the colour, which is
 * stored on the button itself. Values go out through preencherListaRegistros, selecionarPorDado
 * and textoNumero and come back through dadoInteiro, lerNumero and lerInteiro, where unreadable
 * input becomes 0 instead of an error. An editor that must tell a typed 0 from bad text has to
 * check the text itself.
 */
#include "analysis/FormularioTabela.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "portas/IEventListener.h"
#include "stores/IConsultaEstudo.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace ozra::analise {

namespace {
// Dynamic property that links definirCorBotao, which writes it, with corBotao, which reads it;
// both must use the same key.
const char* const kPropriedadeCor = "ozraCorBotao";
}

QComboBox* novaLista(QWidget* pai, const char* nome) {
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QLineEdit* novaCaixa(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// Works on its own copy of the list. The comparison goes by character code, so "Zona" comes before
// "alfa", and records with equal names keep the order they came in. Example: (b, 7) and (a, 3)
// with a non-null `vazio` give the data 0, 3, 7.
void preencherListaRegistros(QComboBox* combo, QList<ItemRegistro> itens, const QString& vazio) {
    std::stable_sort(itens.begin(), itens.end(),
                     [](const ItemRegistro& a, const ItemRegistro& b) { return a.first < b.first; });
    // Clearing and refilling would otherwise emit index changes for half-filled states. The final
    // selection is silent too, so a caller that depends on it must update itself.
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    // Tests null, not empty: an empty but non-null text still adds the item with data 0.
    if (!vazio.isNull()) combo->addItem(vazio, 0);
    for (const ItemRegistro& i : itens) combo->addItem(i.first, i.second);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// The first match wins, and 0 finds the empty item when there is one. Signals are not blocked
// here, unlike during the filling.
void selecionarPorDado(QComboBox* combo, int valor) {
    int achado = -1;
    for (int i = 0; i < combo->count() && achado < 0; ++i) {
        const QVariant d = combo->itemData(i);
        bool ok = false;
        const int n = d.toInt(&ok);
        // Text data is refused even when it converts, so an item holding the string "5" does not
        // match 5.
        if (ok && d.type() != QVariant::String && n == valor) achado = i;
    }
    combo->setCurrentIndex(achado);
}

int dadoInteiro(const QComboBox* combo) {
    if (combo->currentIndex() < 0) return 0;
    bool ok = false;
    const int n = combo->currentData().toInt(&ok);
    return ok ? n : 0;
}

// Six significant digits are kept: 1234.5678 shows as 1234.57, and 1234567 as 1.23457e+06 before
// the separator is applied.
QString textoNumero(double valor) {
    return comSeparadorDecimal(QString::number(valor, 'g', 6));
}

// Conversion is in the C locale, hence the point. "2,75" gives 2.75, but "1.234,5" turns into
// "1.234.5", which is no number and gives 0.
double lerNumero(const QString& texto) {
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

// Base 10 is fixed, so "010" is 10 and "0x10" is 0. "12.5" and values beyond the int range, such
// as "3000000000", also give 0.
int lerInteiro(const QString& texto) {
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

// The colour is stored as a property as well, so corBotao need not parse the style sheet. A sheet
// set directly on the button would leave corBotao returning the earlier colour.
void definirCorBotao(QPushButton* botao, const QColor& cor) {
    botao->setProperty(kPropriedadeCor, cor);
    botao->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3)").arg(cor.red()).arg(cor.green()).arg(cor.blue()));
    botao->setAutoFillBackground(true);
}

QColor corBotao(const QPushButton* botao) {
    const QColor c = botao->property(kPropriedadeCor).value<QColor>();
    return c.isValid() ? c : QColor(Qt::black);
}

bool escolherCorBotao(QPushButton* botao, QWidget* pai) {
    const QColor c = escolherCorUsuario(Qt::white, pai);
    if (!c.isValid()) return false;
    definirCorBotao(botao, c);
    return true;
}

void informarSalvo(const QString& titulo, AvisoSalvo modo) {
    const QString texto = QStringLiteral("Registro salvo com sucesso!");
    IEventListener* ouvinte = configuracaoGlobal()->ouvinte;
    if (modo == AvisoSalvo::Bandeja && ouvinte) {
        ouvinte->mensagemTrayIcon(titulo, texto, QStringLiteral("ltr.registroSalvo"));
        return;
    }
    mostrarAviso(CInteracaoUsuario::Icone::Informacao, texto, titulo);
}

void informarFalhaGravacao(const QString& caminho) {
    mostrarAviso(CInteracaoUsuario::Icone::Critico,
                 textoIdioma(QStringLiteral("O arquivo \"%1\" não foi gravado. O registro não foi salvo."),
                             QStringLiteral("The file \"%1\" was not written. The record was not saved."))
                     .arg(QDir::toNativeSeparators(caminho)));
}

void informarFalhaExclusao(const QString& caminho) {
    mostrarAviso(CInteracaoUsuario::Icone::Critico, textoIdioma(QStringLiteral("O arquivo \"%1\" não foi excluído."),
                                                                QStringLiteral("The file \"%1\" was not deleted."))
                                                        .arg(QDir::toNativeSeparators(caminho)));
}

bool removerArquivoRegistro(const QString& caminho) {
    if (caminho.isEmpty()) return false;
    if (!QFileInfo::exists(caminho)) return true;
    // A false result makes an editor such as CfrmVariavel stop before it reloads its list.
    return QFile::remove(caminho);
}

bool escolherExcluir(QWidget* pai, QTableView* tabela, const QPoint& ponto) {
    if (!tabela->currentIndex().isValid()) return false;
    QMenu menu(pai);
    QAction* excluir = menu.addAction(QStringLiteral("Excluir"));
    // Dismissing the menu gives something other than `excluir`, so it counts as no. The comparison
    // happens while the local menu and its action still exist.
    return escolherMenuUsuario(&menu, tabela->viewport()->mapToGlobal(ponto)) == excluir;
}

CBuildPST* dadosDoEstudoAberto() {
    IConsultaEstudo* estudo = estudoConsultado();
    return estudo ? estudo->dadosConsulta() : nullptr;
}

void informarFalhasGravacao(const QStringList& caminhos) {
    if (caminhos.isEmpty()) return;
    QStringList nativos;
    for (const QString& c : caminhos) nativos << QDir::toNativeSeparators(c);
    mostrarAviso(CInteracaoUsuario::Icone::Critico,
                 textoIdioma(QString::fromUtf8("Estes arquivos não foram gravados:\n%1"),
                             QStringLiteral("These files were not written:\n%1"))
                     .arg(nativos.join(QLatin1Char('\n'))));
}

QLabel* rotuloDoCampo(const QWidget* campo) {
    if (!campo || !campo->parentWidget()) return nullptr;
    for (QLabel* l : campo->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->buddy() == campo) return l;
    return nullptr;
}

void informarFalhaCopia(const QString& caminho, const QStringList& gravados) {
    QStringList nomes;
    for (const QString& g : gravados) nomes << QDir::toNativeSeparators(g);
    const QString lista = nomes.isEmpty() ? textoIdioma(QStringLiteral("nenhum"), QStringLiteral("none"))
                                          : nomes.join(QStringLiteral("\n"));
    // Both values go through one arg call: with chained calls, a "%2" inside the path would be
    // taken for the placeholder of the list.
    mostrarAviso(CInteracaoUsuario::Icone::Critico,
                 textoIdioma(QString::fromUtf8("O arquivo \"%1\" não foi gravado; as cópias pararam nele.\n"
                                               "Arquivos já gravados:\n%2"),
                             QStringLiteral("The file \"%1\" was not written; the copies stopped there.\n"
                                            "Files already written:\n%2"))
                     .arg(QDir::toNativeSeparators(caminho), lista));
}

QLabel* novoRotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

}  // namespace ozra::analise
