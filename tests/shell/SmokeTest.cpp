/*
 * Builds a TestProgram and expects chord notation "C".
 */
#include "TestSupport.h"
#include <gtest/gtest.h>
TEST(Smoke, ProgramStarts) { TestProgram t; EXPECT_EQ(t.P->ChordNotation, "C"); }
