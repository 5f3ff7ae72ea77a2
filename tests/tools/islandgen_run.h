// The inspector run as a program through the shell, as designers run it: what it printed on
// each stream and how it ended. Its error text goes through a scratch file of each call's own,
// since test cases run as parallel processes.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace tools_test {

struct ToolRun {
    int status = -1;  // the exit status; -1 when it did not exit
    std::string out;
    std::string err;
};

// `args` after the program's path; `assets`, when given, comes first among its asset roots.
inline ToolRun RunIslandgen(const std::string& args, const std::string& assets = "") {
    ToolRun r;
    twin_test::TempDir dir("islandgen-run");
    const std::string errFile = dir.File("err.txt");
    std::string command;
    if (!assets.empty()) command = "TWINISLES_ASSETS='" + assets + "' ";
    command += std::string(TWIN_ISLANDGEN) + " " + args + " 2>'" + errFile + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        r.out.append(buf, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(errFile, std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return r;
}

}  // namespace tools_test
