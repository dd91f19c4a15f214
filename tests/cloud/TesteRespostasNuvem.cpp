// The account replies as they may arrive: only a string "Status" is a
// status, and a server text is its "Message" or the trimmed body.
#include "cloud/RespostasNuvem.h"

#include <gtest/gtest.h>

TEST(RespostasNuvem, StatusAndServerTextOfEveryShapeOfReply) {
    const struct {
        const char* resposta;
        const char* status;
        const char* mensagem;
    } casos[] = {
        {R"({"Status": "P"})", "P", R"({"Status": "P"})"},
        {R"({"Status": 1})", "", R"({"Status": 1})"},
        {R"({"Message": "<b>x</b>"})", "", "<b>x</b>"},
        {R"({"Message": 5})", "", R"({"Message": 5})"},
        {R"(["P"])", "", R"(["P"])"},
        {"  fora do ar \n", "", "fora do ar"},
        // A repeated container key is refused whole: no status, the text.
        {R"({"Status": {"a": 1}, "Status": "P"})", "", R"({"Status": {"a": 1}, "Status": "P"})"},
        {"", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(lerStatusAcessoNuvem(c.resposta), QString::fromUtf8(c.status)) << c.resposta;
        EXPECT_EQ(mensagemErroRespostaNuvem(c.resposta), QString::fromUtf8(c.mensagem)) << c.resposta;
    }
}
