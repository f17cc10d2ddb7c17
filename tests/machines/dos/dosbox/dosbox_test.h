// Tests that run dorvane.exe in a DOSBox session of their own.
#pragma once

#include <filesystem>

#include "dosbox_session.h"

class DosBoxTest : public ::testing::Test {
protected:
    const std::filesystem::path dosProgram = DOS_PROGRAM;

    void SetUp() override {
        if (!dosbox::Installed()) GTEST_SKIP() << "dosbox is not installed";
        session.AddFile(dosProgram, "DORVANE.EXE");
    }

    dosbox::Session session;
};
