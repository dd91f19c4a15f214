#pragma once
// The generated-document road as a user walks it in a test: the models
// dialog answered through the dialog seam (a card clicked and taken), the
// open document editor's body text, and the editor closed without saving.

#include "app/CInteracaoUsuarioRoteiro.h"
#include "htmleditor/ui/DocxTemplateGalleryWidget.h"
#include "htmleditor/ui/GeneratedDocumentWindow.h"
#include "htmleditor/ui/HtmlEditorWidget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QTest>
#include <QTextDocument>

#include <functional>

namespace ozra::teste {

/// Answers the models dialog: shown, the card named `cartao` clicked and
/// taken with Enter in the gallery; the dialog's size and title kept for
/// the test; `aoMostrar`, when set, sees the shown dialog first (a
/// screenshot).
struct EscolhaModelo {
    explicit EscolhaModelo(const QString& c) : cartao(c) {}
    QString cartao;
    QString titulo;
    QSize tamanho;
    bool visto = false;
    int vezes = 0;
    std::function<void(QDialog*)> aoMostrar;
    void instalar(CInteracaoUsuarioRoteiro& r) {
        r.responderDialogo([this](QDialog* d) {
            visto = true;
            ++vezes;
            titulo = d->windowTitle();
            tamanho = d->size();
            d->show();
            QCoreApplication::processEvents();
            if (aoMostrar) aoMostrar(d);
            auto* galeria = d->findChild<DocxTemplateGalleryWidget*>();
            EXPECT_TRUE(galeria);
            for (QListWidget* lista : d->findChildren<QListWidget*>()) {
                if (!lista->isVisible()) continue;
                for (int i = 0; i < lista->count(); ++i) {
                    QListWidgetItem* item = lista->item(i);
                    if (item->text() != cartao) continue;
                    // Clicked, then Enter: the gallery's activation.
                    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(item).center());
                    QTest::keyClick(lista, Qt::Key_Return);
                    QCoreApplication::processEvents();
                    const int r = d->result();
                    d->hide();
                    return r;
                }
            }
            ADD_FAILURE() << "no card " << cartao.toStdString();
            d->hide();
            return int(QDialog::Rejected);
        });
    }
};

/// The body pages' text of the open document editor, empty without one.
inline QString textoDoDocumento() {
    auto* janela = qobject_cast<QMainWindow*>(htmleditor::currentGeneratedDocumentWindow());
    auto* editor = janela ? janela->findChild<htmleditor::HtmlEditorWidget*>() : nullptr;
    if (!editor) return QString();
    QStringList textos;
    for (const QString& p : htmleditor::HtmlEditorWidget::parseDocument(editor->documentHtml()).pages) {
        QTextDocument d;
        d.setHtml(p);
        textos << d.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
    }
    return textos.join(QLatin1Char('\n'));
}

inline void fecharDocumento(CInteracaoUsuarioRoteiro& r) {
    if (QWidget* w = htmleditor::currentGeneratedDocumentWindow()) {
        r.responder(CInteracaoUsuario::Nao);
        w->close();
        QTest::qWait(20);
    }
}

}  // namespace ozra::teste
