// The inference runtime the segmentation models run on: it loads, answers
// for the API table version the segmentation code is written against, and
// can create an environment and session options.
#include <onnxruntime_c_api.h>

#include <gtest/gtest.h>

#include <string>

TEST(OnnxRuntime, LoadsAndAnswersApiVersion17) {
    const OrtApiBase* base = OrtGetApiBase();
    ASSERT_NE(base, nullptr);
    const std::string versao = base->GetVersionString();
    EXPECT_FALSE(versao.empty());
    const OrtApi* api = base->GetApi(17);
    ASSERT_NE(api, nullptr) << "runtime " << versao << " has no API table 17";

    OrtEnv* env = nullptr;
    OrtStatus* st = api->CreateEnv(ORT_LOGGING_LEVEL_WARNING, "ozra-teste", &env);
    ASSERT_EQ(st, nullptr) << api->GetErrorMessage(st);
    OrtSessionOptions* opcoes = nullptr;
    st = api->CreateSessionOptions(&opcoes);
    ASSERT_EQ(st, nullptr) << api->GetErrorMessage(st);
    EXPECT_EQ(api->SetIntraOpNumThreads(opcoes, 1), nullptr);
    // A model that does not exist is reported as an error, not a crash.
    OrtSession* sessao = nullptr;
    st = api->CreateSession(env, "/nao/existe/modelo.onnx", opcoes, &sessao);
    ASSERT_NE(st, nullptr);
    EXPECT_NE(api->GetErrorCode(st), ORT_OK);
    api->ReleaseStatus(st);
    api->ReleaseSessionOptions(opcoes);
    api->ReleaseEnv(env);
}
