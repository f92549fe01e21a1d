// Figures for the Vorn Code command bodies against the plain tools that do the same work: a listing of 10,000
// entries against ls -f, a 10 MiB read against cat, and a command writing 200 MiB against bash -c into
// /dev/null, with the peak memory the run adds. Prints figures; asserts nothing.
//
//   code_bench [runs]     (median of `runs` timed runs after one warm-up; 9 when not given)

#include "bench_measure.hpp"
#include "code/code_commands.hpp"
#include "code/code_state.hpp"
#include "core/json.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vv::bench::Output;

constexpr int kEntries = 10'000;
constexpr std::size_t kFileBytes = 10u << 20;
constexpr unsigned long long kOutputBytes = 200ull << 20;

// A folder of its own for the whole run: the project, and the data folder that the approval is saved in.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "vv-code-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = fs::canonical(pattern);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

template <class T>
T checked(vv::Result<T> answer) {
    if (!answer.ok()) {
        throw std::runtime_error(answer.error());
    }
    return std::move(answer).value();
}

// One way of reaching a command body. The shell's bridge (page call, dispatch, reply) becomes a further way
// here once a benchmark can drive it.
struct Way {
    std::string name;
    std::function<void()> run;
};

struct Comparison {
    std::string title;
    std::string floor_name;
    std::function<void()> floor;
    std::vector<Way> ways;
};

void report(const Comparison& c, int runs) {
    std::printf("\n%s\n", c.title.c_str());
    std::printf("  %-40s %12s %12s %8s\n", "", "median", "fastest", "ratio");
    const vv::bench::Timing floor = vv::bench::time_runs(runs, c.floor);
    std::printf("  %-40s %9.2f ms %9.2f ms %8s\n", ("floor: " + c.floor_name).c_str(), floor.median_ms,
                floor.fastest_ms, "1.00");
    for (const Way& way : c.ways) {
        const vv::bench::Timing t = vv::bench::time_runs(runs, way.run);
        std::printf("  %-40s %9.2f ms %9.2f ms %8.2f\n", way.name.c_str(), t.median_ms, t.fastest_ms,
                    t.median_ms / floor.median_ms);
    }
}

void make_listing_folder(const fs::path& folder) {
    fs::create_directories(folder);
    // Mostly files, some folders, as in a source tree.
    for (int i = 0; i < kEntries; ++i) {
        char name[32];
        if (i % 10 == 0) {
            std::snprintf(name, sizeof name, "pasta-%05d", i);
            fs::create_directory(folder / name);
        } else {
            std::snprintf(name, sizeof name, "ficheiro-%05d.txt", i);
            std::ofstream(folder / name).put('x');
        }
    }
}

void make_text_file(const fs::path& file) {
    const std::string line = "const descrição = \"ação número 42 — café, pão, açúcar\"; // ünïcödé €\n";
    std::string text;
    while (text.size() + line.size() <= kFileBytes) {
        text += line;
    }
    text.append(kFileBytes - text.size() - 1, 'x');
    text += '\n';
    std::ofstream(file, std::ios::binary) << text;
}

// Growth of the peak resident memory over `runs` runs of `call`: the first one, made before anything else
// has grown the heap, and the median.
void report_memory(int runs, const std::function<void()>& call) {
    if (!vv::bench::reset_peak_memory()) {
        std::printf("  peak memory growth: not measured (this system cannot reset the peak)\n");
        return;
    }
    std::vector<double> growth_mib;
    for (int i = 0; i < runs; ++i) {
        vv::bench::reset_peak_memory();
        const long before = vv::bench::peak_memory_kib();
        call();
        growth_mib.push_back(static_cast<double>(vv::bench::peak_memory_kib() - before) / 1024);
    }
    const double first = growth_mib.front();
    std::sort(growth_mib.begin(), growth_mib.end());
    std::printf("  %-40s %9.2f MiB first run, %.2f MiB median, %.2f MiB largest\n",
                "peak memory growth of the process", first, growth_mib[growth_mib.size() / 2],
                growth_mib.back());
}

int run(int runs) {
    Scratch scratch;
    const fs::path project = scratch.path() / "projeto";
    // The approval goes to a code-roots.json of our own, and bash -l reads no one's profile.
    ::setenv("XDG_DATA_HOME", (scratch.path() / "data").c_str(), 1);
    ::setenv("HOME", scratch.path().c_str(), 1);

    fs::create_directories(project);
    vv::code::CodeState state;
    const auto picked = checked(vv::code::code_pick_project(
        state, vv::code::kMainWindowLabel, std::nullopt,
        [&](const vv::code::FolderDialogRequest&) { return vv::Result<std::optional<fs::path>>(project); }));
    const std::string root = picked.get<std::string>();

    std::printf("Vorn Code command bodies: times are the median of %d runs after one warm-up.\n", runs);
    std::printf("The bodies are called directly: the shell's bridge cannot be driven from here yet, so the\n"
                "page's call and the reply's way back are not in these figures (\"+ reply text\" adds the\n"
                "JSON text the reply would carry). A floor is the plain program, its start included, with\n"
                "its output read to the end by this process; the runner's floor writes to /dev/null.\n");

    const std::string command =
        "yes 'uma linha de saída do comando, com acentuação' | head -c " + std::to_string(kOutputBytes);
    const auto run_command = [&] {
        const auto output = checked(vv::code::code_run_command(state, root, command, std::nullopt, 600'000));
        if (output["code"] != 0) {
            throw std::runtime_error("the command failed: " + vv::dump_json(output));
        }
    };
    // Memory first, while the heap holds nothing from the other figures.
    std::printf("\ncode_run_command, 200 MiB of output\n");
    report_memory(runs, run_command);
    report({"code_run_command, 200 MiB of output: time",
            "bash -c into /dev/null",
            [&] {
                vv::bench::run_program({"bash", "-c", command}, Output::Discarded);
            },
            {{"body (bash -lc, last 256 KiB kept)", run_command}}},
           runs);

    make_listing_folder(project / "muitas");
    make_text_file(project / "grande.txt");
    const std::string listing = (project / "muitas").string();
    report({"code_list_dir, a folder of 10,000 entries",
            "ls -f",
            [&] {
                vv::bench::run_program({"ls", "-f", listing}, Output::Drained);
            },
            {
                {"body",
                 [&] {
                     checked(vv::code::code_list_dir(state, root, "muitas"));
                 }},
                {"body + reply text",
                 [&] {
                     (void)vv::dump_json(checked(vv::code::code_list_dir(state, root, "muitas")));
                 }},
            }},
           runs);

    const std::string big = (project / "grande.txt").string();
    report({"code_read_file, a 10 MiB text file",
            "cat",
            [&] {
                vv::bench::run_program({"cat", big}, Output::Drained);
            },
            {
                {"body",
                 [&] {
                     checked(vv::code::code_read_file(state, root, "grande.txt"));
                 }},
                {"body + reply text",
                 [&] {
                     (void)vv::dump_json(checked(vv::code::code_read_file(state, root, "grande.txt")));
                 }},
            }},
           runs);

    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    if (argc > 2 || runs < 1) {
        std::fprintf(stderr, "usage: code_bench [runs]\n");
        return 2;
    }
    try {
        return run(runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "code_bench: %s\n", e.what());
        return 1;
    }
}
