// The intro's one sequence, from start-up to exit.
#pragma once

// The files the intro reads from the current directory: its picture is
// appended to its own executable, its music beside it.
constexpr char ExecutableFileName[] = "dorvane.exe";
constexpr char ModuleFileName[] = "tolvu.mod";

[[noreturn]] void RunIntro();
