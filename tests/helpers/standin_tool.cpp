// Stands in for ExifTool and other children in tests:
//   standin_tool [--sleep-ms N] [--exit N] [--print TEXT] [--touch FILE] [--] [ignored args...]
// Prints TEXT (with \n escapes turned into line ends) on standard output, creates FILE, sleeps,
// then exits with N.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    int exitCode = 0;
    long sleepMs = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0)
            break;
        if (i + 1 >= argc)
            break;
        if (std::strcmp(a, "--sleep-ms") == 0) {
            sleepMs = std::atol(argv[++i]);
        } else if (std::strcmp(a, "--exit") == 0) {
            exitCode = std::atoi(argv[++i]);
        } else if (std::strcmp(a, "--print") == 0) {
            std::string text = argv[++i];
            for (size_t p = 0; (p = text.find("\\n", p)) != std::string::npos;)
                text.replace(p, 2, "\n");
            std::fputs(text.c_str(), stdout);
            std::fflush(stdout);
        } else if (std::strcmp(a, "--touch") == 0) {
            if (FILE* f = std::fopen(argv[++i], "w"))
                std::fclose(f);
        }
    }
    if (sleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    return exitCode;
}
